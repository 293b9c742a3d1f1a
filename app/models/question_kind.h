#pragma once

#include <QtGlobal>

#include <optional>

// The one rule of both sides for a question's kind: any "multi" other than 0 is multiple choice,
// 0 (or none) is right or wrong.
inline bool isMultipleChoice(std::optional<qint64> multi) {
    return multi.value_or(0) != 0;
}
