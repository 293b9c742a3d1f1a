#include "services/network_service/log_redaction.h"

#include <QStringList>
#include <QUrlQuery>

#include <utility>

bool isSecretKey(QStringView key) {
    static const QStringList fragments{QStringLiteral("token"),  QStringLiteral("password"),
                                       QStringLiteral("code"),   QStringLiteral("stream"),
                                       QStringLiteral("rtmp"),   QStringLiteral("authorization"),
                                       QStringLiteral("secret"), QStringLiteral("payment_link")};
    if (key.compare(u"guest", Qt::CaseInsensitive) == 0)
        return true;
    for (const QString& fragment : fragments)
        if (key.contains(fragment, Qt::CaseInsensitive))
            return true;
    return false;
}

namespace {
models::JsonValue masked(const models::JsonValue& value) {
    if (value.isArray()) {
        models::JsonValue::Array items;
        items.reserve(value.array().size());
        for (const models::JsonValue& item : value.array())
            items.append(masked(item));
        return models::JsonValue(std::move(items));
    }
    if (value.isObject()) {
        models::JsonValue::Object members;
        members.reserve(value.object().size());
        for (const auto& [key, member] : value.object())
            members.append({key, isSecretKey(key) ? models::JsonValue(maskedValue) : masked(member)});
        return models::JsonValue(std::move(members));
    }
    return value;
}

// Compact JSON of `value`, secrets masked, written until `out` holds more than `limit` bytes: a
// long body costs only the part that is shown.
void writeStart(QByteArray& out, const models::JsonValue& value, qsizetype limit) {
    if (out.size() > limit)
        return;
    if (value.isArray()) {
        out += '[';
        bool first = true;
        for (const models::JsonValue& item : value.array()) {
            if (out.size() > limit)
                return;
            if (!std::exchange(first, false))
                out += ',';
            writeStart(out, item, limit);
        }
        out += ']';
    } else if (value.isObject()) {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : value.object()) {
            if (out.size() > limit)
                return;
            if (!std::exchange(first, false))
                out += ',';
            out += models::JsonValue(key.left(limit + 1 - out.size())).toJson() + ':';
            if (isSecretKey(key))
                out += models::JsonValue(maskedValue).toJson();
            else
                writeStart(out, member, limit);
        }
        out += '}';
    } else if (value.isText()) {
        // A long text is cut before it is written.
        out += models::JsonValue(value.text().left(limit + 1 - out.size())).toJson();
    } else {
        out += value.toJson();
    }
}

} // namespace

QString redacted(const models::JsonValue& value) {
    return QString::fromUtf8(masked(value).toJson());
}

QString redactedBody(const QByteArray& body) {
    if (const auto json = models::JsonValue::parse(body))
        return redacted(*json);
    return QStringLiteral("(%1 bytes, not JSON)").arg(body.size());
}

QString redactedStart(const models::JsonValue& value, qsizetype bodyBytes) {
    QByteArray out;
    writeStart(out, value, shownBodyChars);
    // Only whole values and names were written, so the text is valid UTF-8 wherever it stopped.
    const QString text = QString::fromUtf8(out);
    if (out.size() <= shownBodyChars)
        return text;
    return text.left(shownBodyChars) + QStringLiteral("… (%1 bytes)").arg(bodyBytes);
}

QString redactedHeaders(const HeaderSet& headers) {
    QStringList entries;
    for (const auto& [name, value] : headers) {
        const QString key = QString::fromLatin1(name);
        entries << key + QStringLiteral(": ") + (isSecretKey(key) ? maskedValue : QString::fromUtf8(value));
    }
    return u'{' + entries.join(QStringLiteral(", ")) + u'}';
}

QString redactedFields(const QList<std::pair<QString, QString>>& fields) {
    QStringList entries;
    for (const auto& [key, value] : fields)
        entries << key + QStringLiteral(": ") + (isSecretKey(key) ? maskedValue : value);
    return u'{' + entries.join(QStringLiteral(", ")) + u'}';
}

QString redactedUrl(const QUrl& url) {
    if (!url.hasQuery())
        return url.toString();
    QUrlQuery query(url);
    auto items = query.queryItems(QUrl::FullyEncoded);
    for (auto& [key, value] : items)
        if (isSecretKey(QUrl::fromPercentEncoding(key.toUtf8())))
            value = maskedValue;
    query.setQueryItems(items);
    QUrl shown = url;
    shown.setQuery(query);
    return shown.toString();
}
