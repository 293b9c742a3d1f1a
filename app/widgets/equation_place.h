#pragma once

#include "utils/math_expression.h"

#include <QString>

#include <functional>

// One place of the quiz editor that takes an equation: the math input's state the equation sheet
// edits in place, and the equation field it writes into. The functions reach the state's owner (the
// quiz editor's controller, or the answer sheet), so the sheet holds no pointer into it.
struct EquationPlace {
    std::function<MathExpression()> readState;
    std::function<void(const MathExpression&)> writeState;
    std::function<QString()> readField;
    std::function<void(const QString&)> writeField;
};
