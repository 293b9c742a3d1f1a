#pragma once

#include "models/json_value.h"
#include "models/read_rules.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <optional>

// Fixture replies for the record suites, and edits of them that break one member.
namespace fixture {

using models::JsonValue;

inline JsonValue parse(const QByteArray& text) {
    std::optional<JsonValue> v = JsonValue::parse(text);
    if (!v)
        qFatal("fixture text is no JSON: %s", text.constData());
    return *v;
}

// The "data" of a stored reply envelope.
inline JsonValue data(const QString& file) {
    QFile f(QStringLiteral(VASK_TEST_DATA_DIR "/models2/") + file);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(file));
    const JsonValue reply = parse(f.readAll());
    const JsonValue* d = reply.member(u"data");
    if (!d)
        qFatal("fixture %s has no data", qPrintable(file));
    return *d;
}

namespace detail {
// Steps of a path such as "courses[1].media[0].url": member names, and indexes as "[1]".
inline QStringList steps(const QString& path) {
    QStringList out;
    QString current;
    for (QChar c : path) {
        if (c == u'.' || c == u'[') {
            if (!current.isEmpty())
                out.append(current);
            current = c == u'[' ? QStringLiteral("[") : QString();
        } else if (c == u']') {
            out.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        out.append(current);
    return out;
}

inline JsonValue edit(const JsonValue& v, QStringList steps, const std::optional<JsonValue>& replacement) {
    const QString step = steps.takeFirst();
    if (step.startsWith(u'[')) {
        JsonValue::Array a = v.array();
        const qsizetype i = step.mid(1).toLongLong();
        if (i >= a.size())
            qFatal("no element %s", qPrintable(step));
        a[i] = steps.isEmpty() ? *replacement : edit(a[i], steps, replacement);
        return JsonValue(std::move(a));
    }
    JsonValue::Object o = v.object();
    for (qsizetype i = 0; i < o.size(); ++i) {
        if (o[i].first != step)
            continue;
        if (!steps.isEmpty())
            o[i].second = edit(o[i].second, steps, replacement);
        else if (replacement)
            o[i].second = *replacement;
        else
            o.removeAt(i);
        return JsonValue(std::move(o));
    }
    if (!steps.isEmpty())
        qFatal("no member %s", qPrintable(step));
    if (replacement)
        o.append({step, *replacement});
    return JsonValue(std::move(o));
}
} // namespace detail

// `v` with the member at `path` set to the JSON text `json` (added when missing).
inline JsonValue with(const JsonValue& v, const QString& path, const QByteArray& json) {
    return detail::edit(v, detail::steps(path), parse(json));
}
// `v` without the member at `path`.
inline JsonValue without(const JsonValue& v, const QString& path) {
    return detail::edit(v, detail::steps(path), std::nullopt);
}

// Applies an edit written as "path=json" or "-path".
inline JsonValue edited(const JsonValue& v, const QString& change) {
    if (change.isEmpty())
        return v;
    if (change.startsWith(u'-'))
        return without(v, change.mid(1));
    const qsizetype eq = change.indexOf(u'=');
    return with(v, change.left(eq), change.mid(eq + 1).toUtf8());
}

// The keys of a written object, in order.
inline QStringList keys(const JsonValue& object) {
    QStringList out;
    for (const auto& m : object.object())
        out.append(m.first);
    return out;
}

// Runs a reader that must fail and gives where it says it failed; empty when it did not fail.
inline QString failure(const std::function<void()>& read) {
    try {
        read();
    } catch (const models::ReadError& e) {
        return e.where();
    }
    return QString();
}

} // namespace fixture
