#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace models {

// A decoded JSON value that keeps what Qt's own decoder loses: an integer numeral ("3") and a real
// one ("3.0", "3e0") stay different kinds, and object members keep the order of the text.
// Arrays and objects are shared and immutable, so copies are cheap.
class JsonValue {
public:
    enum class Kind { Null, Bool, Integer, Real, Text, Array, Object };
    using Array = QList<JsonValue>;
    using Member = std::pair<QString, JsonValue>;
    using Object = QList<Member>;

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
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
    JsonValue(Array array);
    JsonValue(Object object);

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
    static constexpr int kMaxDepth = 256;
    static std::optional<JsonValue> parse(QByteArrayView text, QString* error = nullptr);

    // For values that went through Qt's decoder: a number without fraction becomes an integer, as Qt
    // can no longer tell "3.0" from "3". Prefer parse() on the reply's text.
    static JsonValue fromQJsonValue(const QJsonValue& value);

    friend bool operator==(const JsonValue& a, const JsonValue& b);

private:
    Kind kind_ = Kind::Null;
    bool bool_ = false;
    qint64 integer_ = 0;
    double real_ = 0;
    QString text_;
    std::shared_ptr<const Array> array_;
    std::shared_ptr<const Object> object_;
};

} // namespace models
