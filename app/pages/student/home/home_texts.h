#pragma once

#include <QString>

// The text of a key of the student home, its coupon strip and the see-all lists (the shared tables,
// with their Arabic supplement).
QString homeText(const QString& key);
