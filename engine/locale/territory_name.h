#pragma once

#include <QString>

namespace engine {

// The name of the territory `iso` (two letters, e.g. "KW") in `language` (e.g. "ar"), from ICU's
// locale data; empty when ICU has none. Qt only names territories in English.
QString territoryName(const char* iso, const QString& language);

} // namespace engine
