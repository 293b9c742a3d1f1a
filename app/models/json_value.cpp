#include "models/json_value.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <limits>

namespace models {

namespace {

const QString& emptyText() {
    static const QString empty;
    return empty;
}

class Parser {
public:
    explicit Parser(QByteArrayView text)
        : text_(text) {}

    std::optional<JsonValue> run(QString* error) {
        skipSpace();
        std::optional<JsonValue> value = parseValue(0);
        if (value) {
            skipSpace();
            if (pos_ != text_.size())
                fail("unexpected text after the value");
        }
        if (!error_.isEmpty()) {
            if (error)
                *error = QStringLiteral("%1 at offset %2").arg(error_).arg(errorPos_);
            return std::nullopt;
        }
        return value;
    }

private:
    QByteArrayView text_;
    qsizetype pos_ = 0;
    QString error_;
    qsizetype errorPos_ = 0;

    std::nullopt_t fail(const char* reason) {
        if (error_.isEmpty()) {
            error_ = QString::fromLatin1(reason);
            errorPos_ = pos_;
        }
        return std::nullopt;
    }

    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }

    void skipSpace() {
        while (!atEnd()) {
            const char c = text_[pos_];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++pos_;
        }
    }

    bool literal(const char* word) {
        const QByteArrayView w(word);
        if (text_.sliced(pos_).startsWith(w)) {
            pos_ += w.size();
            return true;
        }
        return false;
    }

    std::optional<JsonValue> parseValue(int depth) {
        if (atEnd())
            return fail("unexpected end of text");
        switch (peek()) {
        case '{':
            return parseObject(depth + 1);
        case '[':
            return parseArray(depth + 1);
        case '"': {
            std::optional<QString> s = parseString();
            if (!s)
                return std::nullopt;
            return JsonValue(std::move(*s));
        }
        case 't':
            if (literal("true"))
                return JsonValue(true);
            break;
        case 'f':
            if (literal("false"))
                return JsonValue(false);
            break;
        case 'n':
            if (literal("null"))
                return JsonValue(nullptr);
            break;
        default:
            if (peek() == '-' || (peek() >= '0' && peek() <= '9'))
                return parseNumber();
        }
        return fail("unexpected character");
    }

    std::optional<JsonValue> parseObject(int depth) {
        if (depth > JsonValue::kMaxDepth)
            return fail("nesting too deep");
        ++pos_; // '{'
        JsonValue::Object members;
        QHash<QString, qsizetype> index;
        skipSpace();
        if (peek() == '}') {
            ++pos_;
            return JsonValue(std::move(members));
        }
        for (;;) {
            skipSpace();
            if (peek() != '"')
                return fail("expected a member name");
            std::optional<QString> key = parseString();
            if (!key)
                return std::nullopt;
            skipSpace();
            if (peek() != ':')
                return fail("expected ':'");
            ++pos_;
            skipSpace();
            std::optional<JsonValue> value = parseValue(depth);
            if (!value)
                return std::nullopt;
            // A repeated key keeps its first place and takes the last value.
            const auto found = index.constFind(*key);
            if (found != index.constEnd()) {
                members[*found].second = std::move(*value);
            } else {
                index.insert(*key, members.size());
                members.append({std::move(*key), std::move(*value)});
            }
            skipSpace();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == '}') {
                ++pos_;
                return JsonValue(std::move(members));
            }
            return fail("expected ',' or '}'");
        }
    }

    std::optional<JsonValue> parseArray(int depth) {
        if (depth > JsonValue::kMaxDepth)
            return fail("nesting too deep");
        ++pos_; // '['
        JsonValue::Array elements;
        skipSpace();
        if (peek() == ']') {
            ++pos_;
            return JsonValue(std::move(elements));
        }
        for (;;) {
            skipSpace();
            std::optional<JsonValue> value = parseValue(depth);
            if (!value)
                return std::nullopt;
            elements.append(std::move(*value));
            skipSpace();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == ']') {
                ++pos_;
                return JsonValue(std::move(elements));
            }
            return fail("expected ',' or ']'");
        }
    }

    std::optional<JsonValue> parseNumber() {
        const qsizetype start = pos_;
        bool isReal = false;
        if (peek() == '-')
            ++pos_;
        if (peek() == '0') {
            ++pos_;
        } else if (peek() >= '1' && peek() <= '9') {
            while (peek() >= '0' && peek() <= '9')
                ++pos_;
        } else {
            return fail("malformed number");
        }
        if (peek() == '.') {
            isReal = true;
            ++pos_;
            if (!(peek() >= '0' && peek() <= '9'))
                return fail("malformed number");
            while (peek() >= '0' && peek() <= '9')
                ++pos_;
        }
        if (peek() == 'e' || peek() == 'E') {
            isReal = true;
            ++pos_;
            if (peek() == '+' || peek() == '-')
                ++pos_;
            if (!(peek() >= '0' && peek() <= '9'))
                return fail("malformed number");
            while (peek() >= '0' && peek() <= '9')
                ++pos_;
        }
        const QByteArray numeral = text_.sliced(start, pos_ - start).toByteArray();
        if (!isReal) {
            bool ok = false;
            const qint64 n = numeral.toLongLong(&ok);
            if (ok)
                return JsonValue(n);
            // Beyond 64 bits: only a real can hold it.
        }
        bool ok = false;
        double d = numeral.toDouble(&ok);
        if (!ok) {
            // Out of range: Qt gives 0 for both ends, so tell underflow from overflow by the exponent.
            const qsizetype e = std::max(numeral.indexOf('e'), numeral.indexOf('E'));
            const bool underflow = e >= 0 && e + 1 < numeral.size() && numeral[e + 1] == '-';
            const double magnitude = underflow ? 0.0 : std::numeric_limits<double>::infinity();
            d = numeral.startsWith('-') ? -magnitude : magnitude;
        }
        return JsonValue(d);
    }

    static void appendUtf8(QByteArray& out, char32_t cp) {
        if (cp < 0x80) {
            out.append(char(cp));
        } else if (cp < 0x800) {
            out.append(char(0xC0 | (cp >> 6)));
            out.append(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.append(char(0xE0 | (cp >> 12)));
            out.append(char(0x80 | ((cp >> 6) & 0x3F)));
            out.append(char(0x80 | (cp & 0x3F)));
        } else {
            out.append(char(0xF0 | (cp >> 18)));
            out.append(char(0x80 | ((cp >> 12) & 0x3F)));
            out.append(char(0x80 | ((cp >> 6) & 0x3F)));
            out.append(char(0x80 | (cp & 0x3F)));
        }
    }

    std::optional<char32_t> parseHex4() {
        if (pos_ + 4 > text_.size())
            return fail("malformed \\u escape");
        char32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= char32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= char32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= char32_t(c - 'A' + 10);
            else
                return fail("malformed \\u escape");
        }
        return v;
    }

    std::optional<QString> parseString() {
        ++pos_; // '"'
        QByteArray out;
        for (;;) {
            if (atEnd())
                return fail("unterminated text");
            const char c = text_[pos_];
            if (c == '"') {
                ++pos_;
                // Invalid UTF-8 becomes replacement characters.
                return QString::fromUtf8(out);
            }
            if (static_cast<unsigned char>(c) < 0x20)
                return fail("control character in text");
            if (c != '\\') {
                out.append(c);
                ++pos_;
                continue;
            }
            ++pos_;
            if (atEnd())
                return fail("unterminated text");
            const char e = text_[pos_++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out.append(e);
                break;
            case 'b':
                out.append('\b');
                break;
            case 'f':
                out.append('\f');
                break;
            case 'n':
                out.append('\n');
                break;
            case 'r':
                out.append('\r');
                break;
            case 't':
                out.append('\t');
                break;
            case 'u': {
                std::optional<char32_t> cp = parseHex4();
                if (!cp)
                    return std::nullopt;
                if (*cp >= 0xD800 && *cp <= 0xDBFF && text_.sliced(pos_).startsWith("\\u")) {
                    const qsizetype back = pos_;
                    pos_ += 2;
                    std::optional<char32_t> low = parseHex4();
                    if (!low)
                        return std::nullopt;
                    if (*low >= 0xDC00 && *low <= 0xDFFF) {
                        *cp = 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00);
                    } else {
                        pos_ = back; // the next escape stands on its own
                        *cp = 0xFFFD;
                    }
                } else if (*cp >= 0xD800 && *cp <= 0xDFFF) {
                    *cp = 0xFFFD; // a lone surrogate
                }
                appendUtf8(out, *cp);
                break;
            }
            default:
                return fail("unknown escape");
            }
        }
    }
};

void writeText(QByteArray& out, const QString& s) {
    QString escaped;
    escaped.reserve(s.size() + 2);
    escaped.append(QLatin1Char('"'));
    for (const QChar ch : s) {
        const char16_t c = ch.unicode();
        switch (c) {
        case '"':
            escaped.append(QLatin1String("\\\""));
            break;
        case '\\':
            escaped.append(QLatin1String("\\\\"));
            break;
        case '\b':
            escaped.append(QLatin1String("\\b"));
            break;
        case '\f':
            escaped.append(QLatin1String("\\f"));
            break;
        case '\n':
            escaped.append(QLatin1String("\\n"));
            break;
        case '\r':
            escaped.append(QLatin1String("\\r"));
            break;
        case '\t':
            escaped.append(QLatin1String("\\t"));
            break;
        default:
            if (c < 0x20)
                escaped.append(QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0')));
            else
                escaped.append(ch);
        }
    }
    escaped.append(QLatin1Char('"'));
    out.append(escaped.toUtf8());
}

void write(QByteArray& out, const JsonValue& v) {
    switch (v.kind()) {
    case JsonValue::Kind::Null:
        out.append("null");
        break;
    case JsonValue::Kind::Bool:
        out.append(v.toBool() ? "true" : "false");
        break;
    case JsonValue::Kind::Integer:
        out.append(QByteArray::number(v.toInteger()));
        break;
    case JsonValue::Kind::Real:
        if (!std::isfinite(v.toReal())) {
            out.append("null");
        } else {
            QByteArray n = QByteArray::number(v.toReal(), 'g', QLocale::FloatingPointShortest);
            // Keep a real a real when it is read back.
            if (!n.contains('.') && !n.contains('e'))
                n.append(".0");
            out.append(n);
        }
        break;
    case JsonValue::Kind::Text:
        writeText(out, v.text());
        break;
    case JsonValue::Kind::Array: {
        out.append('[');
        bool first = true;
        for (const JsonValue& e : v.array()) {
            if (!first)
                out.append(',');
            first = false;
            write(out, e);
        }
        out.append(']');
        break;
    }
    case JsonValue::Kind::Object: {
        out.append('{');
        bool first = true;
        for (const JsonValue::Member& m : v.object()) {
            if (!first)
                out.append(',');
            first = false;
            writeText(out, m.first);
            out.append(':');
            write(out, m.second);
        }
        out.append('}');
        break;
    }
    }
}

} // namespace

JsonValue::JsonValue(Array array)
    : kind_(Kind::Array)
    , array_(std::make_shared<const Array>(std::move(array))) {}

JsonValue::JsonValue(Object object)
    : kind_(Kind::Object)
    , object_(std::make_shared<const Object>(std::move(object))) {}

double JsonValue::toReal() const {
    if (kind_ == Kind::Real)
        return real_;
    if (kind_ == Kind::Integer)
        return double(integer_);
    return 0;
}

const QString& JsonValue::text() const {
    return kind_ == Kind::Text ? text_ : emptyText();
}

const JsonValue::Array& JsonValue::array() const {
    static const Array empty;
    return array_ ? *array_ : empty;
}

const JsonValue::Object& JsonValue::object() const {
    static const Object empty;
    return object_ ? *object_ : empty;
}

const JsonValue* JsonValue::member(QStringView key) const {
    if (!object_)
        return nullptr;
    for (const Member& m : *object_) {
        if (m.first == key)
            return &m.second;
    }
    return nullptr;
}

QByteArray JsonValue::toJson() const {
    QByteArray out;
    write(out, *this);
    return out;
}

std::optional<JsonValue> JsonValue::parse(QByteArrayView text, QString* error) {
    return Parser(text).run(error);
}

JsonValue JsonValue::fromQJsonValue(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Bool:
        return JsonValue(value.toBool());
    case QJsonValue::Double: {
        const QVariant v = value.toVariant();
        if (v.typeId() == QMetaType::LongLong)
            return JsonValue(v.toLongLong());
        return JsonValue(value.toDouble());
    }
    case QJsonValue::String:
        return JsonValue(value.toString());
    case QJsonValue::Array: {
        Array a;
        for (const QJsonValue& e : value.toArray())
            a.append(fromQJsonValue(e));
        return JsonValue(std::move(a));
    }
    case QJsonValue::Object: {
        Object o;
        const QJsonObject obj = value.toObject();
        for (auto it = obj.begin(); it != obj.end(); ++it)
            o.append({it.key(), fromQJsonValue(it.value())});
        return JsonValue(std::move(o));
    }
    default:
        return JsonValue();
    }
}

bool operator==(const JsonValue& a, const JsonValue& b) {
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
    case JsonValue::Kind::Null:
        return true;
    case JsonValue::Kind::Bool:
        return a.toBool() == b.toBool();
    case JsonValue::Kind::Integer:
        return a.toInteger() == b.toInteger();
    case JsonValue::Kind::Real:
        return a.toReal() == b.toReal();
    case JsonValue::Kind::Text:
        return a.text() == b.text();
    case JsonValue::Kind::Array:
        return a.array() == b.array();
    case JsonValue::Kind::Object:
        return a.object() == b.object();
    }
    return false;
}

} // namespace models
