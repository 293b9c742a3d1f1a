#pragma once

#include <QString>

// The three category levels of the home filter, in order.
enum class Levels { level1, level2, level3 };

// "Levels." followed by the member's name.
QString toString(Levels level);
