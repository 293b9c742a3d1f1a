#pragma once

#include "models/json_value.h"

#include <QAtomicInt>
#include <QByteArrayView>
#include <QMutex>

#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>

// A decoded text as simdjson leaves it: its tape (one 64-bit word a value, a type character in the
// top byte) and its unescaped UTF-8 texts. A value read from a reply refers to its place on the tape,
// so that records read straight from it and each text becomes a QString once, in its record.
namespace models::tape {

class Document {
public:
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    virtual ~Document();

    char type(quint32 i) const { return char(words_[i] >> 56); }
    // The index just past the value at i.
    quint32 after(quint32 i) const {
        switch (type(i)) {
        case '[':
        case '{':
            return quint32(words_[i]);
        case 'l':
        case 'u':
        case 'd':
            return i + 2;
        default:
            return i + 1;
        }
    }
    QByteArrayView textAt(quint32 i) const {
        const quint8* p = strings_ + (words_[i] & 0x00FFFFFFFFFFFFFFull);
        quint32 length = 0;
        std::memcpy(&length, p, sizeof length);
        return {reinterpret_cast<const char*>(p + sizeof length), qsizetype(length)};
    }
    qint64 integerAt(quint32 i) const {
        qint64 v = 0;
        std::memcpy(&v, &words_[i + 1], sizeof v);
        return v;
    }
    double realAt(quint32 i) const;
    // The elements or members of the array or object at i (simdjson stops counting at 2^24 - 1).
    qsizetype countAt(quint32 i) const {
        const quint32 n = quint32((words_[i] >> 32) & 0xFFFFFF);
        if (n < 0xFFFFFF)
            return n;
        qsizetype counted = 0;
        const quint32 end = after(i) - 1;
        for (quint32 j = i + 1; j < end; j = after(type(i) == '{' ? j + 1 : j))
            ++counted;
        return counted;
    }

    // The object at `object` names some member twice.
    bool repeatsAt(quint32 object) const;

    // The value under `key` (UTF-8) of the object at `object`, the last one when the text repeats
    // it, or 0 when there is none.
    quint32 memberAt(quint32 object, QByteArrayView key) const;

    // What JsonValue's own accessors hand out by reference, made once and kept with the document.
    const JsonValue& valueAt(quint32 i) const;
    const QString& textCached(quint32 i) const;
    // Arrays and objects as values of their own, so that a copy of the list outlives the document.
    const JsonValue& detachedAt(quint32 i) const;

    void ref() const { refs_.ref(); }
    // Drops a holder's reference; the last one gives the document back (to be reused by the next
    // parse of this thread, or freed).
    void deref() const {
        if (!refs_.deref())
            dispose();
    }

protected:
    virtual void dispose() const = 0;
    void forgetMade() const;

    const quint64* words_ = nullptr;
    const quint8* strings_ = nullptr;

private:
    mutable QAtomicInt refs_{0};
    mutable QMutex mutex_;
    mutable std::unordered_map<quint32, std::unique_ptr<JsonValue>> values_;
    mutable std::unordered_map<quint32, QString> texts_;
    mutable std::unordered_map<quint32, JsonValue> detached_;
};

// What readers need of a value's place.
struct Access {
    static const Document* document(const JsonValue& v) { return v.placed_ ? v.place_.doc : nullptr; }
    static quint32 index(const JsonValue& v) { return v.place_.index; }
    // The value at i: a scalar as itself, a text, list or object as a view of the document that the
    // caller keeps alive (a copy or a move of it holds the document).
    static JsonValue borrowed(const Document* doc, quint32 i);
    // The value with no tie to any document.
    static JsonValue detached(const Document* doc, quint32 i);
    static JsonValue detached(const JsonValue& v) {
        return document(v) ? detached(document(v), index(v)) : v;
    }
    // The text of a text value, made from the tape when it lies there.
    static QString textOf(const JsonValue& v) {
        const Document* doc = document(v);
        return doc ? textFromTape(doc->textAt(index(v))) : v.text();
    }
    // A text of a tape as a QString of its own. Short texts are written one after another into
    // blocks their QStrings share (each holds a reference to its block, which goes with the last of
    // them): the thousands of texts of a reply cost a few allocations, not one each.
    static QString textFromTape(QByteArrayView utf8);
};

// Calls f(i, element) for each element of an array value while f gives true.
template <class F> void forEachElementWhile(const JsonValue& array, F&& f) {
    if (const Document* doc = Access::document(array)) {
        const quint32 end = doc->after(Access::index(array)) - 1;
        qsizetype n = 0;
        for (quint32 i = Access::index(array) + 1; i < end; i = doc->after(i)) {
            const JsonValue element = Access::borrowed(doc, i);
            if (!f(n++, element))
                return;
        }
        return;
    }
    const JsonValue::Array& elements = array.array();
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (!f(i, elements[i]))
            return;
    }
}

// Calls f(i, element) for each element of an array value.
template <class F> void forEachElement(const JsonValue& array, F&& f) {
    forEachElementWhile(array, [&](qsizetype i, const JsonValue& element) {
        f(i, element);
        return true;
    });
}

// A member name as forEachMemberWhile gives it: the text's own UTF-8 when the object lies on a
// tape, else the name's QString.
struct MemberName {
    QByteArrayView utf8;
    const QString* text = nullptr;
    QString toString() const { return text ? *text : QString::fromUtf8(utf8); }
};

// Calls f(name, value) for each member of an object value while f gives true, in the text's order;
// a repeated name stands once, at its first place, with its last value.
template <class F> void forEachMemberWhile(const JsonValue& object, F&& f) {
    const Document* doc = Access::document(object);
    if (doc && !doc->repeatsAt(Access::index(object))) {
        const quint32 end = doc->after(Access::index(object)) - 1;
        for (quint32 j = Access::index(object) + 1; j < end; j = doc->after(j + 1)) {
            const JsonValue value = Access::borrowed(doc, j + 1);
            if (!f(MemberName{doc->textAt(j)}, value))
                return;
        }
        return;
    }
    for (const JsonValue::Member& m : object.object()) {
        if (!f(MemberName{{}, &m.first}, m.second))
            return;
    }
}

// The UTF-8 of a text value as it lies on its tape, or nothing for a text built in code.
inline std::optional<QByteArrayView> tapeText(const JsonValue& v) {
    const Document* doc = Access::document(v);
    if (!doc || !v.isText())
        return std::nullopt;
    return doc->textAt(Access::index(v));
}

// The number of elements of an array value (for reserving).
inline qsizetype elementCount(const JsonValue& array) {
    if (const Document* doc = Access::document(array))
        return doc->countAt(Access::index(array));
    return array.array().size();
}

} // namespace models::tape
