#pragma once

#include "utils/translation.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

class LocalStorge {
public:
    // Writes `lang` under "lang" in the second store; completes when it is on disk.
    [[nodiscard]] static QCoro::Task<> saveLanguageToDisk(QString lang);
};
