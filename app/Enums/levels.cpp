/*
 * Gives each level a fixed text, and an empty string for a value outside the three.
 */
#include "Enums/levels.h"

QString toString(Levels level) {
    switch (level) {
    case Levels::level1:
        return QStringLiteral("Levels.level1");
    case Levels::level2:
        return QStringLiteral("Levels.level2");
    case Levels::level3:
        return QStringLiteral("Levels.level3");
    }
    return {};
}
