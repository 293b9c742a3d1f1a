#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace models {

namespace tape {
class Document;
struct Access;
} // namespace tape

// A decoded JSON value that keeps what Qt's own decoder loses: an integer numeral ("3") and a real
// one ("3.0", "3e0") stay different kinds, and object members keep the order of the text.
// A value that parse() gave refers to its place in the decoded text (held by every copy), so reading a
// reply builds no tree; texts, arrays and objects built in code are implicitly shared Qt containers.
class JsonValue {
public:
    enum class Kind { Null, Bool, Integer, Real, Text, Array, Object };
    using Array = QList<JsonValue>;
    using Member = std::pair<QString, JsonValue>;
    using Object = QList<Member>;

    JsonValue()
        : integer_(0) {}
    JsonValue(std::nullptr_t)
        : JsonValue() {}
    JsonValue(bool b)
        : kind_(Kind::Bool)
        , bool_(b) {}
    JsonValue(int i)
        : kind_(Kind::Integer)
        , integer_(i) {}
    JsonValue(qint64 i)
        : kind_(Kind::Integer)
        , integer_(i) {}
    JsonValue(double d)
        : kind_(Kind::Real)
        , real_(d) {}
    JsonValue(const char* text)
        : JsonValue(QString::fromUtf8(text)) {}
    JsonValue(QString text)
        : kind_(Kind::Text)
        , text_(std::move(text)) {}
    JsonValue(Array array)
        : kind_(Kind::Array)
        , array_(std::move(array)) {}
    JsonValue(Object object)
        : kind_(Kind::Object)
        , object_(std::move(object)) {}

    JsonValue(const JsonValue& other);
    JsonValue(JsonValue&& other) noexcept;
    JsonValue& operator=(const JsonValue& other);
    JsonValue& operator=(JsonValue&& other) noexcept;
    ~JsonValue() { destroy(); }

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isInteger() const { return kind_ == Kind::Integer; }
    bool isReal() const { return kind_ == Kind::Real; }
    bool isNumber() const { return isInteger() || isReal(); }
    bool isText() const { return kind_ == Kind::Text; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }

    // Each accessor gives a neutral value (false, 0, empty) for a value of another kind.
    bool toBool() const { return kind_ == Kind::Bool && bool_; }
    qint64 toInteger() const { return kind_ == Kind::Integer ? integer_ : 0; }
    // An integer or a real as a real.
    double toReal() const;
    // Of a decoded text these are made on first use and kept with it; readers take the text's own
    // values instead (models/json_tape.h).
    const QString& text() const;
    const Array& array() const;
    const Object& object() const;

    // The member under `key` of an object (the last one when the text repeated the key), or nullptr
    // when there is none or this is no object.
    const JsonValue* member(QStringView key) const;

    // Compact JSON text. Reals that JSON cannot carry (infinite, NaN) are written as null.
    QByteArray toJson() const;

    // Decodes one JSON text (RFC 8259, UTF-8). Nesting deeper than kMaxDepth is refused, so that no
    // input can exhaust the stack. On failure gives nothing and, when asked, a reason with its offset.
    // Invalid UTF-8 inside a text becomes replacement characters.
    static constexpr int kMaxDepth = 256;
    static std::optional<JsonValue> parse(QByteArrayView text, QString* error = nullptr);

    // For values that went through Qt's decoder: a number without fraction becomes an integer, as Qt
    // can no longer tell "3.0" from "3". Prefer parse() on the reply's text.
    static JsonValue fromQJsonValue(const QJsonValue& value);

    friend bool operator==(const JsonValue& a, const JsonValue& b);

private:
    friend struct tape::Access;
    friend class tape::Document;
    // A value inside a decoded text. A borrowed place (what readers hand down while they read)
    // does not hold the document; a copy or a move of it does.
    struct Place {
        const tape::Document* doc;
        quint32 index;
        bool owning;
    };
    JsonValue(Kind kind, const tape::Document* doc, quint32 index, bool owning);

    void destroy() noexcept;
    void copyFrom(const JsonValue& other);
    void moveFrom(JsonValue& other) noexcept;

    Kind kind_ = Kind::Null;
    // Then place_ is the live member, whatever the kind.
    bool placed_ = false;
    // The member that kind_ names is the live one.
    union {
        Place place_;
        bool bool_;
        qint64 integer_;
        double real_;
        QString text_;
        Array array_;
        Object object_;
    };
};

} // namespace models

// Qt's containers move their elements with memmove: every member of the union allows it.
Q_DECLARE_TYPEINFO(models::JsonValue, Q_RELOCATABLE_TYPE);
