#include "services/network_service/log_redaction.h"

#include "models/json_tape.h"

#include <QStringList>
#include <QUrlQuery>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace {

constexpr std::string_view secretFragments[]{"token", "password",      "code",   "stream",
                                             "rtmp",  "authorization", "secret", "payment_link"};

// The rule on a lower-case ASCII key. The fragments are all ASCII, so a key is secret only through
// its ASCII: every request asks this of each header and each member it logs, so a key is folded
// once and searched plainly.
bool secretFolded(std::string_view key) {
    if (key == "guest")
        return true;
    // One pass over the key: a fragment is compared only where a letter it starts with stands.
    for (size_t i = 0; i + 4 <= key.size(); ++i) {
        const char c = key[i];
        if (c != 't' && c != 'p' && c != 'c' && c != 's' && c != 'r' && c != 'a')
            continue;
        const std::string_view rest = key.substr(i);
        for (const std::string_view fragment : secretFragments)
            if (fragment.front() == c && rest.substr(0, fragment.size()) == fragment)
                return true;
    }
    return false;
}

template <class Char> std::optional<bool> secretIfAscii(const Char* key, qsizetype size) {
    char folded[64];
    if (size > qsizetype(sizeof folded))
        return std::nullopt;
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = static_cast<std::make_unsigned_t<Char>>(key[i]);
        if (c >= 0x80)
            return std::nullopt;
        folded[i] = c >= 'A' && c <= 'Z' ? char(c + 32) : char(c);
    }
    return secretFolded(std::string_view(folded, size_t(size)));
}

} // namespace

bool isSecretKey(QLatin1StringView key) {
    if (const std::optional<bool> secret = secretIfAscii(key.data(), key.size()))
        return *secret;
    return isSecretKey(QString(key));
}

bool isSecretKey(QStringView key) {
    if (const std::optional<bool> secret = secretIfAscii(key.utf16(), key.size()))
        return *secret;
    if (key.compare(u"guest", Qt::CaseInsensitive) == 0)
        return true;
    for (const std::string_view fragment : secretFragments)
        if (key.contains(QLatin1StringView(fragment.data(), qsizetype(fragment.size())), Qt::CaseInsensitive))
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

// `utf8` as a JSON text, escaped as JsonValue::toJson escapes a text.
void appendJsonText(QByteArray& out, QByteArrayView utf8) {
    out += '"';
    const char* run = utf8.data();
    const char* const end = run + utf8.size();
    for (const char* p = run; p < end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(run, p - run);
        run = p + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default: {
            static const char hex[] = "0123456789abcdef";
            const char escaped[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            out.append(escaped, sizeof escaped);
        }
        }
    }
    out.append(run, end - run);
    out += '"';
}

// The start of `utf8` that QString::left(units) keeps of the same text: at most `units` UTF-16 code
// units, cut between characters; all of it for a negative count.
QByteArrayView leftUnits(QByteArrayView utf8, qsizetype units) {
    if (units < 0)
        return utf8;
    qsizetype i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const qsizetype bytes = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        const qsizetype width = bytes == 4 ? 2 : 1;
        if (width > units)
            break;
        units -= width;
        i += bytes;
    }
    return utf8.first(std::min(i, utf8.size()));
}

bool isSecretName(const models::tape::MemberName& name) {
    if (name.text)
        return isSecretKey(*name.text);
    // An ASCII name needs no QString; any other is made one.
    if (const std::optional<bool> secret = secretIfAscii(name.utf8.data(), name.utf8.size()))
        return *secret;
    return isSecretKey(QString::fromUtf8(name.utf8));
}

// Compact JSON of `value`, secrets masked, written until `out` holds more than `limit` bytes: a
// long body costs only the part that is shown. A decoded reply is walked on its own tape, and its
// names and texts are written from their UTF-8 there.
void writeStart(QByteArray& out, const models::JsonValue& value, qsizetype limit) {
    if (out.size() > limit)
        return;
    if (value.isArray()) {
        out += '[';
        bool first = true;
        bool cut = false;
        models::tape::forEachElementWhile(value, [&](qsizetype, const models::JsonValue& item) {
            if (out.size() > limit)
                return !(cut = true);
            if (!std::exchange(first, false))
                out += ',';
            writeStart(out, item, limit);
            return true;
        });
        if (cut)
            return;
        out += ']';
    } else if (value.isObject()) {
        out += '{';
        bool first = true;
        bool cut = false;
        models::tape::forEachMemberWhile(
            value, [&](const models::tape::MemberName& name, const models::JsonValue& member) {
                if (out.size() > limit)
                    return !(cut = true);
                if (!std::exchange(first, false))
                    out += ',';
                const qsizetype room = limit + 1 - out.size();
                if (name.text)
                    out += models::JsonValue(name.text->left(room)).toJson();
                else
                    appendJsonText(out, leftUnits(name.utf8, room));
                out += ':';
                if (isSecretName(name))
                    out += models::JsonValue(maskedValue).toJson();
                else
                    writeStart(out, member, limit);
                return true;
            });
        if (cut)
            return;
        out += '}';
    } else if (const std::optional<QByteArrayView> text = models::tape::tapeText(value)) {
        // A long text is cut before it is written.
        appendJsonText(out, leftUnits(*text, limit + 1 - out.size()));
    } else if (value.isText()) {
        out += models::JsonValue(value.text().left(limit + 1 - out.size())).toJson();
    } else if (value.isInteger()) {
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, value.toInteger());
        out.append(digits, written.ptr - digits);
    } else if (value.isBool()) {
        out += value.toBool() ? "true" : "false";
    } else if (value.isNull()) {
        out += "null";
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
    // Written once a request: one text, no list of parts.
    QString out;
    out.reserve(128);
    out += u'{';
    for (const auto& [name, value] : headers) {
        if (out.size() > 1)
            out += QLatin1StringView(", ");
        const QString key = QString::fromLatin1(name);
        out += key;
        out += QLatin1StringView(": ");
        if (isSecretKey(key))
            out += maskedValue;
        else
            out += QString::fromUtf8(value);
    }
    out += u'}';
    return out;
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
