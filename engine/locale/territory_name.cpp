#include "engine/locale/territory_name.h"

#include <unicode/uloc.h>

#include <array>

namespace engine {

QString territoryName(const char* iso, const QString& language) {
    // ICU reads the territory from a locale id; "_KW" has no language of its own.
    const QByteArray locale = QByteArray("_") + iso;
    const QByteArray display = language.toLatin1();
    std::array<UChar, 128> name{};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        uloc_getDisplayCountry(locale.constData(), display.constData(), name.data(), name.size(), &status);
    // ICU falls back to the code itself when its data has no name in that language.
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || length <= 0 || length >= int(name.size()))
        return {};
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(name.data()), length);
    return text == QLatin1String(iso) ? QString() : text;
}

} // namespace engine
