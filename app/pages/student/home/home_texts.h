#pragma once

#include <QString>

// The text of a key of the student home, its coupon strip and the see-all lists: the shared tables'
// entry when they have one, else the home's own Arabic wording in Arabic, else the key itself.
QString homeText(const QString& key);
