#pragma once

#include "models/json_value.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <concepts>
#include <optional>

// Writers turn a record back into a JSON object whose members stand in the order of its table.
// An empty field is written as null; a nested record or list through its own writer.
namespace models {

inline JsonValue writeValue(const JsonValue& v) {
    return v;
}
inline JsonValue writeValue(bool v) {
    return JsonValue(v);
}
inline JsonValue writeValue(int v) {
    return JsonValue(v);
}
inline JsonValue writeValue(qint64 v) {
    return JsonValue(v);
}
inline JsonValue writeValue(double v) {
    return JsonValue(v);
}
inline JsonValue writeValue(const QString& v) {
    return JsonValue(v);
}
inline JsonValue writeValue(const QDateTime& v) {
    return JsonValue(v.toString(Qt::ISODateWithMs));
}
inline JsonValue writeValue(const QStringList& v) {
    JsonValue::Array a;
    for (const QString& s : v)
        a.append(JsonValue(s));
    return JsonValue(std::move(a));
}
template <class T> JsonValue writeValue(const std::optional<T>& v);
template <class T> JsonValue writeValue(const QList<T>& v);
template <class T>
requires requires(const T& t) {
    { t.toJson() } -> std::convertible_to<JsonValue>;
}
JsonValue writeValue(const T& record) {
    return record.toJson();
}
template <class T> JsonValue writeValue(const std::optional<T>& v) {
    return v ? writeValue(*v) : JsonValue();
}
template <class T> JsonValue writeValue(const QList<T>& v) {
    JsonValue::Array a;
    a.reserve(v.size());
    for (const T& e : v)
        a.append(writeValue(e));
    return JsonValue(std::move(a));
}

class ObjectWriter {
public:
    template <class T> ObjectWriter& add(const QString& key, const T& value) {
        members_.append({key, writeValue(value)});
        return *this;
    }
    JsonValue done() const { return JsonValue(members_); }

private:
    JsonValue::Object members_;
};

} // namespace models
