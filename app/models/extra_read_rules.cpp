/*
 * Adds stricter and looser member reads on top of ObjectReader. Where a check fails, the code
 * relies on fail and failKind not returning, since the lines after use the value without another
 * test.
 */
#include "models/extra_read_rules.h"

#include <QRegularExpression>

#include <cmath>

namespace models {

double realFromTextForm(const ObjectReader& r, const QString& key) {
    // QString::toDouble alone would also take blanks, "inf" and "nan".
    static const QRegularExpression decimal(QStringLiteral(R"(^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$)"));
    const QString text = r.textForm(key);
    bool ok = false;
    const double d = decimal.match(text).hasMatch() ? text.toDouble(&ok) : 0.0;
    // "7.500" passes the pattern and gives 7.5, while "1e999" passes it too but overflows and is
    // caught here. The message quotes at most 40 characters of the text.
    if (!ok || !std::isfinite(d))
        r.fail(key, QStringLiteral("not a decimal number: \"%1\"").arg(text.left(40)));
    return d;
}

double realFromTextFormOrZero(const ObjectReader& r, const QString& key) {
    return r.value(key) ? realFromTextForm(r, key) : 0.0;
}

std::optional<QString> textFormOrNull(const ObjectReader& r, const QString& key) {
    const JsonValue* v = r.value(key);
    if (!v)
        return std::nullopt;
    return textFormOf(*v);
}

qint64 integerRequired(const ObjectReader& r, const QString& key) {
    if (!r.value(key))
        r.fail(key, QStringLiteral("missing"));
    return *r.integer(key);
}

QList<JsonValue> valueListOrEmpty(const ObjectReader& r, const QString& key) {
    const JsonValue* v = r.value(key);
    if (!v)
        return {};
    if (!v->isArray())
        r.failKind(key, "a list", *v);
    return v->array();
}

QString textRequired(const ObjectReader& r, const QString& key) {
    if (!r.value(key))
        r.fail(key, QStringLiteral("missing"));
    return *r.text(key);
}

// Takes the day in the date-time's own zone; an invalid one gives empty text.
QString dateText(const QDateTime& d) {
    return d.date().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace models
