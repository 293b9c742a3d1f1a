#include "models/read_rules.h"

#include <QRegularExpression>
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

std::optional<QDateTime> parseDateTime(QStringView text) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{4})-?(\d\d)-?(\d\d)(?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
                       R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QRegularExpressionMatch m = pattern.match(text.toString());
    if (!m.hasMatch())
        return std::nullopt;
    auto number = [&](int group) {
        return m.capturedView(group).isEmpty() ? 0 : m.capturedView(group).toInt();
    };
    const QDate date(number(1), number(2), number(3));
    if (!date.isValid())
        return std::nullopt;
    int ms = 0;
    if (const QStringView fraction = m.capturedView(7); !fraction.isEmpty())
        ms = fraction.left(3).toString().leftJustified(3, QLatin1Char('0')).toInt();
    const QTime time(number(4), number(5), number(6), ms);
    if (!time.isValid())
        return std::nullopt;
    if (m.capturedView(8).isEmpty())
        return QDateTime(date, time, Qt::LocalTime);
    int offsetSeconds = 0;
    if (!m.capturedView(9).isEmpty()) {
        const int hours = number(10);
        const int minutes = number(11);
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        offsetSeconds = (hours * 60 + minutes) * 60 * (m.capturedView(9) == u"-" ? -1 : 1);
    }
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
    : source_(source)
    , record_(std::move(record)) {
    if (!source_.isObject())
        throw ReadError(record_, QString(),
                        QStringLiteral("expected an object, found %1").arg(kindName(source_)));
}

const JsonValue* ObjectReader::value(QStringView key) const {
    const JsonValue* v = source_.member(key);
    return v && !v->isNull() ? v : nullptr;
}

void ObjectReader::fail(const QString& path, const QString& reason) const {
    throw ReadError(record_, path, reason);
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
