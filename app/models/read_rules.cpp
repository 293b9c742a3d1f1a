#include "models/read_rules.h"

#include <QTimeZone>

#include <cmath>

namespace models {

namespace {

QString joinPath(const QString& step, const QString& rest) {
    if (rest.isEmpty())
        return step;
    if (rest.startsWith(QLatin1Char('[')))
        return step + rest;
    return step + QLatin1Char('.') + rest;
}

QString realText(double d) {
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (d == 0)
        return std::signbit(d) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
    QString s = QString::number(d, 'g', QLocale::FloatingPointShortest);
    if (s.contains(QLatin1Char('.')))
        return s;
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    if (e < 0)
        return s + QStringLiteral(".0");
    return s.insert(e, QStringLiteral(".0"));
}

} // namespace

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
        return value.text();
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

bool skipChar(QStringView text, qsizetype& pos, char16_t c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

// Two digits, optionally after `separator`; pos stays put when they are not there.
bool readOptionalPair(QStringView text, qsizetype& pos, char16_t separator, int& value) {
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
        if (!skipChar(text, pos, u'T') && !skipChar(text, pos, u' '))
            return std::nullopt;
        if (!readDigits(text, pos, 2, hour))
            return std::nullopt;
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
            for (; digits < 3; ++digits)
                ms *= 10;
        }
        if (pos < text.size()) {
            zoned = true;
            skipChar(text, pos, u' ');
            if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
                const int sign = text[pos] == u'-' ? -1 : 1;
                ++pos;
                int hours = 0;
                int minutes = 0;
                if (!readDigits(text, pos, 2, hours))
                    return std::nullopt;
                readOptionalPair(text, pos, u':', minutes);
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
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    const QTime time(hour, minute, second, ms);
    if (!time.isValid())
        return std::nullopt;
    if (!zoned)
        return QDateTime(date, time, Qt::LocalTime);
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

JsonValue parseJsonOrFail(QByteArrayView text, const QString& record) {
    QString error;
    std::optional<JsonValue> v = JsonValue::parse(text, &error);
    if (!v)
        throw ReadError(record, QString(), QStringLiteral("not JSON: ") + error);
    return std::move(*v);
}

ObjectReader::ObjectReader(const JsonValue& source, QString record)
    : source_(&source)
    , record_(std::move(record)) {
    checkObject();
}

ObjectReader::ObjectReader(const JsonValue& source, const char* record)
    : source_(&source)
    , recordLiteral_(record) {
    checkObject();
}

ObjectReader::ObjectReader(JsonValue&& source, QString record)
    : kept_(std::move(source))
    , source_(&*kept_)
    , record_(std::move(record)) {
    checkObject();
}

ObjectReader::ObjectReader(JsonValue&& source, const char* record)
    : kept_(std::move(source))
    , source_(&*kept_)
    , recordLiteral_(record) {
    checkObject();
}

void ObjectReader::checkObject() const {
    if (!source_->isObject())
        throw ReadError(record(), QString(),
                        QStringLiteral("expected an object, found %1").arg(kindName(*source_)));
}

const QString& ObjectReader::record() const {
    if (recordLiteral_ && record_.isNull())
        record_ = QString::fromUtf8(recordLiteral_);
    return record_;
}

const JsonValue* ObjectReader::value(QStringView key) const {
    const JsonValue* v = source_->member(key);
    return v && !v->isNull() ? v : nullptr;
}

void ObjectReader::fail(const QString& path, const QString& reason) const {
    throw ReadError(record(), path, reason);
}

void ObjectReader::failKind(const QString& path, const char* expected, const JsonValue& found) const {
    fail(path, QStringLiteral("expected %1, found %2").arg(QLatin1String(expected), kindName(found)));
}

std::optional<qint64> ObjectReader::integer(const QString& key) const {
    const JsonValue* v = value(key);
    if (!v)
        return std::nullopt;
    if (!v->isInteger())
        failKind(key, "an integer", *v);
    return v->toInteger();
}

qint64 ObjectReader::integerOrZero(const QString& key) const {
    return integer(key).value_or(0);
}

std::optional<QString> ObjectReader::text(const QString& key) const {
    const JsonValue* v = value(key);
    if (!v)
        return std::nullopt;
    if (!v->isText())
        failKind(key, "a text", *v);
    return v->text();
}

QString ObjectReader::textOrEmpty(const QString& key) const {
    return text(key).value_or(QString());
}

std::optional<bool> ObjectReader::flag(const QString& key) const {
    const JsonValue* v = value(key);
    if (!v)
        return std::nullopt;
    if (!v->isBool())
        failKind(key, "a flag", *v);
    return v->toBool();
}

double ObjectReader::realFromNumber(const QString& key) const {
    const JsonValue* v = value(key);
    if (!v)
        fail(key, QStringLiteral("missing"));
    if (!v->isNumber())
        failKind(key, "a number", *v);
    return v->toReal();
}

QString ObjectReader::textForm(const QString& key) const {
    const JsonValue* v = value(key);
    return v ? textFormOf(*v) : QStringLiteral("null");
}

std::optional<JsonValue> ObjectReader::asIs(const QString& key) const {
    const JsonValue* v = value(key);
    if (!v)
        return std::nullopt;
    return *v;
}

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
    if (!value(key))
        fail(key, QStringLiteral("missing"));
    return *dateTimeOrNull(key);
}

std::optional<QDateTime> ObjectReader::dateTimeOrNull(const QString& key) const {
    const JsonValue* v = value(key);
    if (!v)
        return std::nullopt;
    if (!v->isText())
        failKind(key, "a date text", *v);
    std::optional<QDateTime> d = parseDateTime(v->text());
    if (!d)
        fail(key, QStringLiteral("not a date: \"%1\"").arg(v->text().left(40)));
    return d;
}

Name ObjectReader::name(const QString& key) const {
    return recordOrEmpty<Name>(key);
}

Name ObjectReader::nameRequired(const QString& key) const {
    return record<Name>(key);
}

QStringList ObjectReader::textList(const QString& key) const {
    const JsonValue* v = value(key);
    if (!v)
        fail(key, QStringLiteral("missing"));
    if (!v->isArray())
        failKind(key, "a list", *v);
    QStringList out;
    out.reserve(v->array().size());
    for (qsizetype i = 0; i < v->array().size(); ++i) {
        const JsonValue& e = v->array()[i];
        if (!e.isText())
            failKind(key + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'), "a text", e);
        out.append(e.text());
    }
    return out;
}

QList<qint64> ObjectReader::integerList(const QString& key) const {
    const JsonValue* v = value(key);
    if (!v)
        fail(key, QStringLiteral("missing"));
    if (!v->isArray())
        failKind(key, "a list", *v);
    QList<qint64> out;
    out.reserve(v->array().size());
    for (qsizetype i = 0; i < v->array().size(); ++i) {
        const JsonValue& e = v->array()[i];
        if (!e.isInteger())
            failKind(key + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'), "an integer", e);
        out.append(e.toInteger());
    }
    return out;
}

QList<qint64> ObjectReader::integerListOrEmpty(const QString& key) const {
    return value(key) ? integerList(key) : QList<qint64>();
}

} // namespace models
