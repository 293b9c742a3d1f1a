#pragma once

#include <QtGlobal>

#include <optional>

inline bool isMultipleChoice(std::optional<qint64> multi) {
    return multi.value_or(0) != 0;
}
