/*
 * Reads typed members out of JSON objects and reports what does not fit with a path that starts at
 * the outermost record. An ObjectReader first checks that its source is an object, then indexes
 * the member names if the value belongs to a parsed document, and then answers typed lookups
 * through at(). The indexes of nested readers share one table per thread and are stacked in it, so
 * readers must end in the reverse order of their construction. The typed readers treat missing and
 * null alike, and a kind that the chosen reader does not accept ends in a ReadError.
 */
#include "models/read_rules.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace models {

namespace {

// Puts a step before a path: "students[2]" and "image" give "students[2].image", while "rows" and
// "[2]" give "rows[2]" without a dot.
QString joinPath(const QString& step, const QString& rest) {
    if (rest.isEmpty())
        return step;
    if (rest.startsWith(QLatin1Char('[')))
        return step + rest;
    return step + QLatin1Char('.') + rest;
}

// Writes a real so that it still looks like one: 5.0 gives "5.0", where plain number formatting
// gives "5".
QString realText(double d) {
    // NaN and the infinities must be handled first, or the suffix step below would turn them into
    // texts such as "nan.0".
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Negative zero compares equal to 0, so the sign bit is needed to tell the two apart.
    if (d == 0)
        return std::signbit(d) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
    QString s = QString::number(d, 'g', QLocale::FloatingPointShortest);
    if (s.contains(QLatin1Char('.')))
        return s;
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    if (e < 0)
        return s + QStringLiteral(".0");
    // With an exponent the ".0" belongs before the e: "1e+21" becomes "1.0e+21".
    return s.insert(e, QStringLiteral(".0"));
}

} // namespace

// what_ is built by message(), which reads the other three members, so the class must declare
// what_ after them.
ReadError::ReadError(QString record, QString path, QString reason)
    : record_(std::move(record))
    , path_(std::move(path))
    , reason_(std::move(reason))
    , what_(message().toUtf8()) {}

QString ReadError::where() const {
    if (path_.isEmpty())
        return record_;
    if (path_.startsWith(QLatin1Char('[')))
        return record_ + path_;
    return record_ + QLatin1Char('.') + path_;
}

QString ReadError::message() const {
    return where() + QStringLiteral(": ") + reason_;
}

// Returns a new error seen from one level further out; the inner record's name gives way to the
// outer one. An error at "image" nested in FriendsCoupons under "students[2]" then reads
// "FriendsCoupons.students[2].image".
ReadError ReadError::nestedIn(const QString& record, const QString& step) const {
    return ReadError(record, joinPath(step, path_), reason_);
}

QString kindName(const JsonValue& value) {
    switch (value.kind()) {
    case JsonValue::Kind::Null:
        return QStringLiteral("null");
    case JsonValue::Kind::Bool:
        return QStringLiteral("a flag");
    case JsonValue::Kind::Integer:
        return QStringLiteral("an integer");
    case JsonValue::Kind::Real:
        return QStringLiteral("a real");
    case JsonValue::Kind::Text:
        return QStringLiteral("a text");
    case JsonValue::Kind::Array:
        return QStringLiteral("a list");
    case JsonValue::Kind::Object:
        return QStringLiteral("an object");
    }
    return QString();
}

// Accepts every kind: texts come back without quotes, and lists and objects as their JSON.
QString textFormOf(const JsonValue& value) {
    switch (value.kind()) {
    case JsonValue::Kind::Null:
        return QStringLiteral("null");
    case JsonValue::Kind::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case JsonValue::Kind::Integer:
        return QString::number(value.toInteger());
    case JsonValue::Kind::Real:
        return realText(value.toReal());
    case JsonValue::Kind::Text:
        return tape::Access::textOf(value);
    case JsonValue::Kind::Array:
    case JsonValue::Kind::Object:
        return QString::fromUtf8(value.toJson());
    }
    return QString();
}

namespace {

// `count` ASCII digits at `pos`, read into `value`; pos moves past them.
bool readDigits(QStringView text, qsizetype& pos, int count, int& value) {
    if (pos + count > text.size())
        return false;
    int v = 0;
    for (qsizetype i = pos; i < pos + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
    }
    pos += count;
    value = v;
    return true;
}

// Callers that ignore the result treat the character as optional.
bool skipChar(QStringView text, qsizetype& pos, char16_t c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

// Two digits, optionally after `separator`; pos stays put when they are not there.
bool readOptionalPair(QStringView text, qsizetype& pos, char16_t separator, int& value) {
    // Works on a copy of the position because the separator may be there without its digits. In
    // "12:3" the colon is skipped, the pair fails, and pos still points at the colon.
    qsizetype p = pos;
    skipChar(text, p, separator);
    if (!readDigits(text, p, 2, value))
        return false;
    pos = p;
    return true;
}

} // namespace

std::optional<QDateTime> parseDateTime(QStringView text) {
    // yyyy[-]MM[-]dd, then optionally [T or blank]HH[[:]mm[[:]ss[(. or ,)fraction]]] and a zone
    // ([blank]Z, or [blank]+HH[[:]mm] or -HH[[:]mm]). A line feed at the very end is taken as the end.
    if (text.endsWith(u'\n'))
        text.chop(1);
    qsizetype pos = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    // The year needs exactly four digits, and month and day two each, because the dashes are
    // optional and cannot mark where a part ends.
    if (!readDigits(text, pos, 4, year))
        return std::nullopt;
    skipChar(text, pos, u'-');
    if (!readDigits(text, pos, 2, month))
        return std::nullopt;
    skipChar(text, pos, u'-');
    if (!readDigits(text, pos, 2, day))
        return std::nullopt;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int ms = 0;
    bool zoned = false;
    int offsetSeconds = 0;
    if (pos < text.size()) {
        // A bare date skips this block and means midnight, local time.
        if (!skipChar(text, pos, u'T') && !skipChar(text, pos, u' '))
            return std::nullopt;
        if (!readDigits(text, pos, 2, hour))
            return std::nullopt;
        // The order of the tests matters: seconds are tried once minutes were read, and a fraction
        // once seconds were read and a digit follows its mark. Anything not consumed here is left
        // for the zone check, which refuses it.
        if (readOptionalPair(text, pos, u':', minute) && readOptionalPair(text, pos, u':', second) &&
            pos + 1 < text.size() && (text[pos] == u'.' || text[pos] == u',') && text[pos + 1] >= u'0' &&
            text[pos + 1] <= u'9') {
            // The first three digits are the milliseconds ("1" is 100); the rest is dropped.
            ++pos;
            int digits = 0;
            while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
                if (digits < 3)
                    ms = ms * 10 + (text[pos].unicode() - u'0');
                ++digits;
                ++pos;
            }
            // Pads a short fraction: ".25" leaves 25 after two digits, and one more step makes it
            // 250.
            for (; digits < 3; ++digits)
                ms *= 10;
        }
        if (pos < text.size()) {
            // Whatever remains must be a complete zone, so "12:3" fails here on its leftover ":3",
            // and so does a lone trailing blank.
            zoned = true;
            skipChar(text, pos, u' ');
            if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
                const int sign = text[pos] == u'-' ? -1 : 1;
                ++pos;
                int hours = 0;
                int minutes = 0;
                if (!readDigits(text, pos, 2, hours))
                    return std::nullopt;
                // The result is ignored because the minutes are optional: "+03" and "+03:00" both
                // give 10800 seconds.
                readOptionalPair(text, pos, u':', minutes);
                // readDigits checks digits, not ranges, and addSecs would accept any offset, so
                // the limits are set here.
                if (hours > 23 || minutes > 59)
                    return std::nullopt;
                offsetSeconds = (hours * 60 + minutes) * 60 * sign;
            } else if (!skipChar(text, pos, u'Z') && !skipChar(text, pos, u'z')) {
                return std::nullopt;
            }
            if (pos != text.size())
                return std::nullopt;
        }
    }
    // QDate and QTime check the ranges, so 2023-02-29 and an hour of 24 are refused.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    const QTime time(hour, minute, second, ms);
    if (!time.isValid())
        return std::nullopt;
    if (!zoned)
        return QDateTime(date, time, Qt::LocalTime);
    // The text gives wall time in its zone, so the offset is subtracted to reach UTC:
    // 2024-03-01T01:30+03:00 becomes 2024-02-29 22:30 UTC.
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

// The path is empty because the failure concerns the whole text, so the message begins with the
// record name alone.
JsonValue parseJsonOrFail(QByteArrayView text, const QString& record) {
    QString error;
    std::optional<JsonValue> v = JsonValue::parse(text, &error);
    if (!v)
        throw ReadError(record, QString(), QStringLiteral("not JSON: ") + error);
    return std::move(*v);
}

// Keeps a pointer to the source, which must outlive the reader. The object check comes before
// indexing, so a refused value leaves no entries in the shared table.
ObjectReader::ObjectReader(const JsonValue& source, QString record)
    : source_(&source)
    , record_(std::move(record)) {
    checkObject();
    index();
}

// Stores just the pointer to the name and converts it when an error needs it, so the characters
// must outlive the reader.
ObjectReader::ObjectReader(const JsonValue& source, const char* record)
    : source_(&source)
    , recordLiteral_(record) {
    checkObject();
    index();
}

// Takes over a temporary source. source_ points into kept_, so the class must declare kept_ before
// source_.
ObjectReader::ObjectReader(JsonValue&& source, QString record)
    : kept_(std::move(source))
    , source_(&*kept_)
    , record_(std::move(record)) {
    checkObject();
    index();
}

ObjectReader::ObjectReader(JsonValue&& source, const char* record)
    : kept_(std::move(source))
    , source_(&*kept_)
    , recordLiteral_(record) {
    checkObject();
    index();
}

namespace {

struct Entry {
    // The name's first eight bytes (zeros past its end), so that most names are told apart without
    // reading the text's own bytes.
    quint64 head;
    quint32 size;
    quint32 value;
    const char* name;
};

// The member tables of the readers of this thread, innermost last.
std::vector<Entry>& entries() {
    thread_local std::vector<Entry> table;
    return table;
}

// Both ways of building the head may differ in byte order, which does no harm because sizes are
// compared too and a name under eight bytes never matches a longer one. For "id" the loop gives
// 0x6469.
quint64 headOf(const char* p, qsizetype size) {
    quint64 head = 0;
    // A fixed-size copy is one load; a copy of a variable size would be a call per name.
    if (size >= 8) {
        std::memcpy(&head, p, 8);
        return head;
    }
    for (qsizetype i = 0; i < size; ++i)
        head |= quint64(uchar(p[i])) << (8 * i);
    return head;
}

// The UTF-8 of a member name; most are short ASCII and need no allocation.
QByteArrayView utf8Key(QStringView key, char (&small)[64], QByteArray& large) {
    if (key.size() <= qsizetype(sizeof small)) {
        char16_t any = 0;
        for (qsizetype i = 0; i < key.size(); ++i) {
            const char16_t c = key[i].unicode();
            // Combining all units lets a single test after the loop tell whether any was outside
            // ASCII.
            any |= c;
            small[i] = char(c);
        }
        if (any < 0x80)
            return {small, key.size()};
    }
    large = key.toUtf8();
    return large;
}

} // namespace

ObjectReader::~ObjectReader() {
    // Cuts the table back to where this reader began. If an outer reader ended before an inner
    // one, the inner one's entries would be lost. The capacity stays for later readers.
    if (doc_)
        entries().resize(first_);
}

// Builds this reader's slice of the shared table, one entry per member in document order, and
// notes whether a name occurs twice.
void ObjectReader::index() {
    doc_ = tape::Access::document(*source_);
    // A value without a parsed document gets no entries; lookups then ask the value itself.
    if (!doc_)
        return;
    const quint32 object = tape::Access::index(*source_);
    std::vector<Entry>& table = entries();
    // An offset rather than a pointer, because a nested reader's entries can make the vector
    // reallocate.
    first_ = table.size();
    table.reserve(first_ + size_t(doc_->countAt(object)));
    const quint32 end = doc_->after(object) - 1;
    // One bit per name by its length and head: a name whose bit is clear stands for the first time.
    quint64 seen = 0;
    // A name stands at j and its value at j + 1; after() then steps over the whole value, however
    // deeply nested, to the next name.
    for (quint32 j = object + 1; j < end; j = doc_->after(j + 1)) {
        const QByteArrayView name = doc_->textAt(j);
        const Entry entry{headOf(name.data(), name.size()), quint32(name.size()), j + 1, name.data()};
        // The shift by 58 leaves the top six bits, a number from 0 to 63 that selects one of the
        // 64 bits.
        const quint64 bit = quint64(1) << ((entry.head * 0x9E3779B97F4A7C15ull + entry.size) >> 58);
        // Different names can share a bit, so a set bit is only a hint and the entries are
        // compared in full. Once one repeat is found, further searching is pointless.
        if (!repeats_ && (seen & bit)) {
            for (size_t k = first_; k < table.size(); ++k) {
                const Entry& e = table[k];
                if (e.head == entry.head && e.size == entry.size &&
                    (entry.size <= 8 || std::memcmp(e.name, entry.name, entry.size) == 0)) {
                    repeats_ = true;
                    break;
                }
            }
        }
        seen |= bit;
        table.push_back(entry);
    }
    count_ = table.size() - first_;
}

// Returns the index of the member's value, or 0 when there is none. 0 is free for that because a
// value stands at least two places after its object.
quint32 ObjectReader::find(QStringView key) const {
    char small[64];
    QByteArray large;
    const QByteArrayView k = utf8Key(key, small, large);
    const quint64 head = headOf(k.data(), k.size());
    const quint32 size = quint32(k.size());
    const Entry* e = entries().data() + first_;
    const auto matches = [&](const Entry& entry) {
        return entry.head == head && entry.size == size &&
               (size <= 8 || std::memcmp(entry.name + 8, k.data() + 8, size - 8) == 0);
    };
    // With repeated names the last one wins, hence the backward scan: {"a":1,"a":2} gives 2. The
    // cursor is not used here, as it could stop at an earlier repeat.
    if (repeats_) {
        for (size_t i = count_; i-- > 0;) {
            if (matches(e[i]))
                return e[i].value;
        }
        return 0;
    }
    // Starts after the previous hit and wraps around once. Reading members in document order
    // therefore takes one comparison each, while a missing name costs a full round and leaves the
    // cursor in place.
    size_t i = cursor_;
    for (size_t n = 0; n < count_; ++n) {
        if (i >= count_)
            i = 0;
        if (matches(e[i])) {
            // The next lookup most often asks for the member after this one.
            cursor_ = i + 1;
            return e[i].value;
        }
        ++i;
    }
    return 0;
}

// A missing member comes back as a null value, which is why the typed readers need a single isNull
// test for both cases.
JsonValue ObjectReader::at(QStringView key) const {
    if (!doc_) {
        const JsonValue* v = source_->member(key);
        return v ? *v : JsonValue();
    }
    const quint32 i = find(key);
    return i ? tape::Access::borrowed(doc_, i) : JsonValue();
}

void ObjectReader::checkObject() const {
    if (!source_->isObject())
        throw ReadError(record(), QString(),
                        QStringLiteral("expected an object, found %1").arg(kindName(*source_)));
}

const QString& ObjectReader::record() const {
    // Converts the literal at the first request and keeps the result, so successful reads need not
    // build the name.
    if (recordLiteral_ && record_.isNull())
        record_ = QString::fromUtf8(recordLiteral_);
    return record_;
}

// Gives nullptr for both missing and null. The pointer refers to storage of the source, so it must
// not be kept beyond it.
const JsonValue* ObjectReader::value(QStringView key) const {
    if (doc_) {
        const quint32 i = find(key);
        return i && doc_->type(i) != 'n' ? &doc_->valueAt(i) : nullptr;
    }
    const JsonValue* v = source_->member(key);
    return v && !v->isNull() ? v : nullptr;
}

// Does not return; the typed readers rely on this when they use a value right after a failed
// check.
void ObjectReader::fail(const QString& path, const QString& reason) const {
    throw ReadError(record(), path, reason);
}

// For a text found under id in Coupons the message reads "Coupons.id: expected an integer, found a
// text".
void ObjectReader::failKind(const QString& path, const char* expected, const JsonValue& found) const {
    fail(path, QStringLiteral("expected %1, found %2").arg(QLatin1String(expected), kindName(found)));
}

// Unset for missing or null. Nothing is converted, so the text "5" is refused.
std::optional<qint64> ObjectReader::integer(const QString& key) const {
    const JsonValue v = at(key);
    if (v.isNull())
        return std::nullopt;
    if (!v.isInteger())
        failKind(key, "an integer", v);
    return v.toInteger();
}

qint64 ObjectReader::integerOrZero(const QString& key) const {
    return integer(key).value_or(0);
}

std::optional<QString> ObjectReader::text(const QString& key) const {
    const JsonValue v = at(key);
    if (v.isNull())
        return std::nullopt;
    if (!v.isText())
        failKind(key, "a text", v);
    return tape::Access::textOf(v);
}

QString ObjectReader::textOrEmpty(const QString& key) const {
    return text(key).value_or(QString());
}

std::optional<bool> ObjectReader::flag(const QString& key) const {
    const JsonValue v = at(key);
    if (v.isNull())
        return std::nullopt;
    if (!v.isBool())
        failKind(key, "a flag", v);
    return v.toBool();
}

double ObjectReader::realFromNumber(const QString& key) const {
    const JsonValue v = at(key);
    if (v.isNull())
        fail(key, QStringLiteral("missing"));
    if (!v.isNumber())
        failKind(key, "a number", v);
    return v.toReal();
}

// Never fails on the kind. A caller that wants another result than "null" for an absent member
// must test for it first, as Name and Mycoins do.
QString ObjectReader::textForm(const QString& key) const {
    const JsonValue v = at(key);
    return v.isNull() ? QStringLiteral("null") : textFormOf(v);
}

std::optional<JsonValue> ObjectReader::asIs(const QString& key) const {
    const JsonValue v = at(key);
    if (v.isNull())
        return std::nullopt;
    // Kept by the record: not tied to the decoded text.
    return tape::Access::detached(v);
}

// These three run the kind check for its exception alone and drop the value; missing and null
// pass.
void ObjectReader::testedInteger(const QString& key) const {
    (void)integer(key);
}
void ObjectReader::testedText(const QString& key) const {
    (void)text(key);
}
void ObjectReader::testedFlag(const QString& key) const {
    (void)flag(key);
}

QDateTime ObjectReader::dateTime(const QString& key) const {
    std::optional<QDateTime> d = dateTimeOrNull(key);
    if (!d)
        fail(key, QStringLiteral("missing"));
    return *d;
}

std::optional<QDateTime> ObjectReader::dateTimeOrNull(const QString& key) const {
    const JsonValue v = at(key);
    if (v.isNull())
        return std::nullopt;
    if (!v.isText())
        failKind(key, "a date text", v);
    const QString text = tape::Access::textOf(v);
    std::optional<QDateTime> d = parseDateTime(text);
    // A text that is present but unreadable throws instead of counting as missing; the message
    // quotes at most its first 40 characters.
    if (!d)
        fail(key, QStringLiteral("not a date: \"%1\"").arg(text.left(40)));
    return d;
}

Name ObjectReader::name(const QString& key) const {
    return recordOrEmpty<Name>(key);
}

Name ObjectReader::nameRequired(const QString& key) const {
    return record<Name>(key);
}

QStringList ObjectReader::textList(const QString& key) const {
    const JsonValue v = at(key);
    if (v.isNull())
        fail(key, QStringLiteral("missing"));
    if (!v.isArray())
        failKind(key, "a list", v);
    QStringList out;
    out.reserve(tape::elementCount(v));
    tape::forEachElement(v, [&](qsizetype i, const JsonValue& e) {
        if (!e.isText())
            failKind(key + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'), "a text", e);
        out.append(tape::Access::textOf(e));
    });
    return out;
}

// Follows textList for integers: the list itself is required, and one element of another kind
// fails the whole read.
QList<qint64> ObjectReader::integerList(const QString& key) const {
    const JsonValue v = at(key);
    if (v.isNull())
        fail(key, QStringLiteral("missing"));
    if (!v.isArray())
        failKind(key, "a list", v);
    QList<qint64> out;
    out.reserve(tape::elementCount(v));
    tape::forEachElement(v, [&](qsizetype i, const JsonValue& e) {
        if (!e.isInteger())
            failKind(key + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'), "an integer", e);
        out.append(e.toInteger());
    });
    return out;
}

QList<qint64> ObjectReader::integerListOrEmpty(const QString& key) const {
    // Absence alone gives the empty list; a member of the wrong kind still throws in integerList.
    return has(key) ? integerList(key) : QList<qint64>();
}

} // namespace models
