#pragma once

#include "models/json_tape.h"
#include "models/json_value.h"
#include "models/name_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <utility>

// The read rules every record reader is built from. A record reader is
//     static T fromJson(const JsonValue& json);   // throws ReadError
// and starts with `ObjectReader r(json, "T");`, then reads one field per member by the rule its table
// names. A failure anywhere throws, so no partly read record ever reaches the caller.
//
// Field types: a scalar is std::optional<T> (empty stands for null); a Name and a record under
// "record" or "record or empty" are held by value; a record under "record or null" is std::optional;
// a list is QList<T>, or std::optional<QList<T>> under "list or null"; "as is" is
// std::optional<JsonValue>. Records that share a class name live in the namespace of their file
// (models::sections::Media, models::cart::Media).
namespace models {

// A failed read: the outermost record, the member's path inside it and why.
// where() is e.g. "Home.courses[3].created_at".
class ReadError : public std::exception {
public:
    ReadError(QString record, QString path, QString reason);

    const QString& record() const { return record_; }
    const QString& path() const { return path_; }
    const QString& reason() const { return reason_; }
    QString where() const;
    // where() followed by ": " and the reason.
    QString message() const;
    const char* what() const noexcept override { return what_.constData(); }

    // The same failure seen from the record that holds this one under `step` ("courses[3]").
    ReadError nestedIn(const QString& record, const QString& step) const;

private:
    QString record_;
    QString path_;
    QString reason_;
    QByteArray what_;
};

// "an integer", "a real", "a text", … for error reasons.
QString kindName(const JsonValue& value);

// The text form of any value: a text unchanged, an integer in decimal, a real always with a decimal
// point ("3.0"), true and false as "true" and "false", null as "null", a structure as compact JSON.
QString textFormOf(const JsonValue& value);

// An ISO 8601 date, optionally followed by a time of day after "T" or a blank (minutes, seconds, a
// fraction and a zone designator optional). With a zone the moment is in UTC, else in local time; a
// date alone is local midnight. Gives nothing for any other text, and for impossible dates.
std::optional<QDateTime> parseDateTime(QStringView text);

// Decodes a JSON text for `record`'s reader; a text that is no JSON throws.
JsonValue parseJsonOrFail(QByteArrayView text, const QString& record);

// One JSON object being read. A member that is missing or null is treated alike by every rule.
class ObjectReader {
public:
    // Throws unless `source` is an object. The reader refers to a named source, which outlives it as
    // a record reader's argument does, and keeps a copy of a temporary one. A record named by a
    // literal gets its QString only when something asks for it (a failure): a reply holds thousands
    // of records.
    ObjectReader(const JsonValue& source, QString record);
    ObjectReader(const JsonValue& source, const char* record);
    ObjectReader(JsonValue&& source, QString record);
    ObjectReader(JsonValue&& source, const char* record);
    ObjectReader(const ObjectReader&) = delete;
    ObjectReader& operator=(const ObjectReader&) = delete;
    ~ObjectReader();

    const QString& record() const;
    const JsonValue& source() const { return *source_; }
    // The member's value, or nullptr when it is missing or null.
    const JsonValue* value(QStringView key) const;
    // The member is there and not null.
    bool has(QStringView key) const { return !at(key).isNull(); }

    std::optional<qint64> integer(const QString& key) const;
    qint64 integerOrZero(const QString& key) const;
    std::optional<QString> text(const QString& key) const;
    QString textOrEmpty(const QString& key) const;
    // true or false only; 0 and 1 are refused.
    std::optional<bool> flag(const QString& key) const;
    // Required; an integer or a real, kept as a real.
    double realFromNumber(const QString& key) const;
    QString textForm(const QString& key) const;
    std::optional<JsonValue> asIs(const QString& key) const;
    // Checked for kind (when present) and not kept.
    void testedInteger(const QString& key) const;
    void testedText(const QString& key) const;
    void testedFlag(const QString& key) const;
    QDateTime dateTime(const QString& key) const;
    std::optional<QDateTime> dateTimeOrNull(const QString& key) const;
    // An empty Name when missing.
    Name name(const QString& key) const;
    Name nameRequired(const QString& key) const;
    QStringList textList(const QString& key) const;
    // A JSON array of integers, in order; every element must be an integer.
    QList<qint64> integerList(const QString& key) const;
    // As integerList, but an empty list for a missing or null member.
    QList<qint64> integerListOrEmpty(const QString& key) const;

    template <class T> T record(const QString& key) const {
        const JsonValue v = at(key);
        if (v.isNull())
            fail(key, QStringLiteral("missing"));
        return within(key, [&] { return T::fromJson(v); });
    }
    template <class T> std::optional<T> recordOrNull(const QString& key) const {
        const JsonValue v = at(key);
        if (v.isNull())
            return std::nullopt;
        return within(key, [&] { return T::fromJson(v); });
    }
    template <class T> T recordOrEmpty(const QString& key) const {
        const JsonValue v = at(key);
        if (v.isNull())
            return T{};
        return within(key, [&] { return T::fromJson(v); });
    }
    template <class T> QList<T> list(const QString& key) const {
        const JsonValue v = at(key);
        if (v.isNull())
            fail(key, QStringLiteral("missing"));
        return readElements<T>(key, v);
    }
    template <class T> QList<T> listOrEmpty(const QString& key) const {
        const JsonValue v = at(key);
        if (v.isNull())
            return {};
        return readElements<T>(key, v);
    }
    template <class T> std::optional<QList<T>> listOrNull(const QString& key) const {
        const JsonValue v = at(key);
        if (v.isNull())
            return std::nullopt;
        return readElements<T>(key, v);
    }

    // Runs `read` (a nested reader) so that its failure names this record and the path through `step`.
    template <class F> auto within(const QString& step, F&& read) const -> decltype(read()) {
        try {
            return read();
        } catch (const ReadError& e) {
            throw e.nestedIn(record(), step);
        }
    }

    [[noreturn]] void fail(const QString& path, const QString& reason) const;
    [[noreturn]] void failKind(const QString& path, const char* expected, const JsonValue& found) const;

private:
    template <class T> QList<T> readElements(const QString& key, const JsonValue& v) const {
        if (!v.isArray())
            failKind(key, "a list", v);
        QList<T> out;
        out.reserve(tape::elementCount(v));
        tape::forEachElement(v, [&](qsizetype i, const JsonValue& element) {
            // The step ("media[3]") is spelled out only for a failure.
            try {
                out.append(T::fromJson(element));
            } catch (const ReadError& e) {
                throw e.nestedIn(record(), key + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'));
            }
        });
        return out;
    }

    // The member's value, null when it is missing; of a decoded text, a view into it.
    JsonValue at(QStringView key) const;
    // The member's place on the tape, or 0.
    quint32 find(QStringView key) const;
    void index();

    void checkObject() const;

    std::optional<JsonValue> kept_;
    const JsonValue* source_ = nullptr;
    const char* recordLiteral_ = nullptr;
    mutable QString record_;
    // Of a decoded text: the members' names and places, in a table of the thread that nested
    // readers stack onto, from first_ on.
    const tape::Document* doc_ = nullptr;
    size_t first_ = 0;
    size_t count_ = 0;
    // Where the next lookup starts, just after the last one found: readers ask in about the order of
    // the text.
    mutable size_t cursor_ = 0;
    // A name stands twice: lookups then take the last one.
    bool repeats_ = false;
};

// A top-level array of records, such as a reply's "data"; failures read "Sections[3].name".
template <class T> QList<T> readList(const JsonValue& array, const QString& record) {
    if (!array.isArray())
        throw ReadError(record, QString(), QStringLiteral("expected a list, found %1").arg(kindName(array)));
    QList<T> out;
    out.reserve(tape::elementCount(array));
    tape::forEachElement(array, [&](qsizetype i, const JsonValue& element) {
        try {
            out.append(T::fromJson(element));
        } catch (const ReadError& e) {
            throw e.nestedIn(record, QLatin1Char('[') + QString::number(i) + QLatin1Char(']'));
        }
    });
    return out;
}

} // namespace models
