#pragma once

#include <QString>

// The state of the equation sheet's math input: the TeX text being written and the place of the
// cursor in it (a position in `tex`, 0 to its length). Held by the quiz editor for each equation
// place, so an expression typed earlier is there when the sheet opens again.
struct MathExpression {
    QString tex;
    int cursor = 0;

    bool isEmpty() const { return tex.isEmpty(); }
    // The TeX the preview draws: the placeholder box for an empty expression.
    QString texOrBox() const { return tex.isEmpty() ? QStringLiteral("\\Box") : tex; }
    void clear() {
        tex.clear();
        cursor = 0;
    }
    bool operator==(const MathExpression&) const = default;
};
