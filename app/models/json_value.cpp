#include "models/json_value.h"

#include "models/json_tape.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QStringDecoder>

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace models {

namespace {

namespace od = simdjson::ondemand;

const QString& emptyText() {
    static const QString empty;
    return empty;
}

// Thrown inside the decoder; parse() turns it into its error text.
struct Failure {
    const char* reason;
    qsizetype offset;
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the UTF-8 sequence at p, or 0 when it is invalid (an overlong form, a surrogate,
// beyond U+10FFFF, cut short).
qsizetype utf8SequenceLength(const unsigned char* p, const unsigned char* end) {
    const unsigned c = p[0];
    if (c < 0x80)
        return 1;
    qsizetype n = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c == 0xE0) {
        n = 3;
        low = 0xA0;
    } else if (c == 0xED) {
        n = 3;
        high = 0x9F;
    } else if (c >= 0xE1 && c <= 0xEF) {
        n = 3;
    } else if (c == 0xF0) {
        n = 4;
        low = 0x90;
    } else if (c == 0xF4) {
        n = 4;
        high = 0x8F;
    } else if (c >= 0xF1 && c <= 0xF3) {
        n = 4;
    } else {
        return 0;
    }
    if (end - p < n || p[1] < low || p[1] > high)
        return 0;
    for (qsizetype i = 2; i < n; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    }
    return n;
}

// The grammar of a JSON number, for the numerals that are not left to simdjson.
bool isNumeral(const char* p, const char* end) {
    if (p < end && *p == '-')
        ++p;
    if (p == end)
        return false;
    if (*p == '0') {
        ++p;
    } else if (*p >= '1' && *p <= '9') {
        while (p < end && isDigit(*p))
            ++p;
    } else {
        return false;
    }
    if (p < end && *p == '.') {
        ++p;
        if (p == end || !isDigit(*p))
            return false;
        while (p < end && isDigit(*p))
            ++p;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        if (p == end || !isDigit(*p))
            return false;
        while (p < end && isDigit(*p))
            ++p;
    }
    return p == end;
}

void appendUtf8(QByteArray& out, char32_t cp) {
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

// Member names of every text read, kept for the process: a pooled name is handed out as a QString
// over the pool's own storage, which copies and frees without touching a reference count (an atomic
// operation, and a large share of the cost of a reply with many members). The API's replies use few
// names; the pool takes no more once full, so a text with ever new names (ids as keys) cannot grow it.
class NamePool {
public:
    static NamePool& instance() {
        // Never destroyed: values that outlive main() may still hold pooled names.
        static NamePool* pool = new NamePool;
        return *pool;
    }

    // The name whose UTF-8 form is `utf8`.
    QString name(QByteArrayView utf8) {
        const QMutexLocker lock(&mutex_);
        const auto found = names_.constFind(utf8);
        if (found != names_.constEnd())
            return QString::fromRawData(found->unicode(), found->size());
        if (names_.size() >= kMaxNames || utf8.size() > kMaxLength)
            return QString::fromUtf8(utf8);
        bytes_.emplace_back(utf8.toByteArray());
        const QString& kept = *names_.insert(QByteArrayView(bytes_.back()), QString::fromUtf8(utf8));
        return QString::fromRawData(kept.unicode(), kept.size());
    }

private:
    static constexpr qsizetype kMaxNames = 4096;
    static constexpr qsizetype kMaxLength = 64;
    QMutex mutex_;
    std::deque<QByteArray> bytes_;
    QHash<QByteArrayView, QString> names_;
};

// The member names met in one text, by their bytes: equal names are one QString with one index, so
// that a repeated key is found by its address. Open addressing on a hash of a name's ends; looked up
// once per member, so it has to be cheaper than QHash.
class NameTable {
public:
    struct Entry {
        const char* bytes = nullptr;
        qsizetype size = 0;
        quint32 index = 0;
        QString name;
    };

    // The entry of `bytes` (which must stay readable while the table is in use), made by `make` when new.
    template <class Make> const Entry& get(QByteArrayView bytes, Make&& make) {
        if ((count_ + 1) * 2 > entries_.size())
            grow();
        const size_t mask = entries_.size() - 1;
        for (size_t i = hashOf(bytes) & mask;; i = (i + 1) & mask) {
            Entry& e = entries_[i];
            if (!e.bytes) {
                e.bytes = bytes.data();
                e.size = bytes.size();
                e.index = count_++;
                e.name = make();
                return e;
            }
            if (e.size == bytes.size() && std::memcmp(e.bytes, bytes.data(), size_t(bytes.size())) == 0)
                return e;
        }
    }

    void clear() {
        if (count_ == 0)
            return;
        if (entries_.size() > kKeptEntries) {
            std::vector<Entry>().swap(entries_);
        } else {
            for (Entry& e : entries_)
                e = Entry();
        }
        count_ = 0;
    }

private:
    static constexpr size_t kKeptEntries = 4096;

    static size_t hashOf(QByteArrayView b) {
        const auto* p = reinterpret_cast<const unsigned char*>(b.data());
        const size_t n = size_t(b.size());
        quint64 head = 0;
        quint64 tail = 0;
        if (n >= 8) {
            std::memcpy(&head, p, 8);
            std::memcpy(&tail, p + n - 8, 8);
        } else {
            for (size_t i = 0; i < n; ++i)
                head |= quint64(p[i]) << (8 * i);
        }
        const quint64 h = (head * 0x9E3779B97F4A7C15ull) ^ ((tail + n) * 0xC2B2AE3D27D4EB4Full);
        return size_t(h ^ (h >> 32));
    }

    void grow() {
        std::vector<Entry> old = std::move(entries_);
        entries_.assign(std::max<size_t>(64, old.size() * 2), Entry());
        const size_t mask = entries_.size() - 1;
        for (Entry& e : old) {
            if (!e.bytes)
                continue;
            size_t i = hashOf(QByteArrayView(e.bytes, e.size)) & mask;
            while (entries_[i].bytes)
                i = (i + 1) & mask;
            entries_[i] = std::move(e);
        }
    }

    std::vector<Entry> entries_;
    quint32 count_ = 0;
};

// What a parse needs beside the value it builds, kept between the parses of a thread so that each
// one does not allocate it again; what a very long text made it grow to is given back afterwards.
struct Workspace {
    static std::unique_ptr<simdjson::dom::parser> domParser() {
        auto p = std::make_unique<simdjson::dom::parser>();
        // Its depth stays as it grows; deeper texts fail and go to the Decoder, which names the place.
        if (p->allocate(4096, size_t(JsonValue::kMaxDepth)))
            throw std::bad_alloc();
        return p;
    }

    static constexpr size_t kKeptBytes = size_t(4) << 20;
    static constexpr size_t kKeptValues = size_t(1) << 16;

    std::unique_ptr<od::parser> parser = std::make_unique<od::parser>();
    std::unique_ptr<simdjson::dom::parser> dom = domParser();
    std::unique_ptr<char[]> buffer;
    size_t capacity = 0;
    // Elements and members of the arrays and objects being read, innermost last.
    std::vector<JsonValue> elements;
    std::vector<JsonValue::Member> members;
    NameTable names;

    char* bufferOf(size_t size) {
        if (size > capacity) {
            buffer.reset(new char[size]);
            capacity = size;
        }
        return buffer.get();
    }

    void release() {
        elements.clear();
        members.clear();
        names.clear();
        if (capacity > kKeptBytes) {
            buffer.reset();
            capacity = 0;
            parser = std::make_unique<od::parser>();
            dom = domParser();
        }
        if (elements.capacity() > kKeptValues)
            std::vector<JsonValue>().swap(elements);
        if (members.capacity() > kKeptValues)
            std::vector<JsonValue::Member>().swap(members);
    }
};

// Moves the values above `mark` into a list of their own. They are relocated as Qt's containers
// relocate them (a bitwise copy, which Q_RELOCATABLE_TYPE allows), and empty values take their place.
template <class T> QList<T> takeAbove(std::vector<T>& stack, size_t mark) {
    const size_t n = stack.size() - mark;
    QList<T> out(static_cast<qsizetype>(n));
    if (n) {
        std::memcpy(static_cast<void*>(out.data()), static_cast<const void*>(stack.data() + mark),
                    n * sizeof(T));
        for (size_t i = mark; i < stack.size(); ++i)
            new (&stack[i]) T();
    }
    stack.resize(mark);
    return out;
}

// Builds a JsonValue from simdjson's On-Demand walk of the text. simdjson finds the structure and
// checks UTF-8 and the literals and numbers; texts are decoded here, straight into QString, so that
// a lone surrogate escape still becomes a replacement character and member names can be shared.
//
// The text is walked inside a wrapping array ("[" text "]"), so that a scalar at the top level is
// an ordinary element and what follows the value can be checked here with its offset.
class Decoder {
public:
    Decoder(QByteArrayView text, Workspace& workspace)
        : text_(text)
        , elements_(workspace.elements)
        , members_(workspace.members)
        , names_(workspace.names) {
        const size_t length = size_t(text_.size()) + 2;
        buffer_ = workspace.bufferOf(length + simdjson::SIMDJSON_PADDING);
        buffer_[0] = '[';
        if (!text_.isEmpty())
            std::memcpy(buffer_ + 1, text_.data(), size_t(text_.size()));
        buffer_[length - 1] = ']';
        std::memset(buffer_ + length, 0, simdjson::SIMDJSON_PADDING);
        base_ = buffer_ + 1;
        parser_ = workspace.parser.get();
    }

    JsonValue run() {
        const size_t length = size_t(text_.size()) + 2;
        simdjson::error_code e =
            parser_->iterate(buffer_, length, length + simdjson::SIMDJSON_PADDING).get(doc_);
        if (e == simdjson::UTF8_ERROR) {
            replaceInvalidUtf8();
            e = parser_->iterate(buffer_, length, length + simdjson::SIMDJSON_PADDING).get(doc_);
        }
        if (e)
            failBeforeWalk(e);

        od::array wrapper;
        if (doc_.get_array().get(wrapper))
            fail("malformed text", 0);
        od::array_iterator it;
        od::array_iterator end;
        if (wrapper.begin().get(it) || wrapper.end().get(end))
            fail("malformed text", 0);
        if (!(it != end)) {
            const qsizetype at = skipSpace(0);
            fail(at == text_.size() ? "unexpected end of text" : "unexpected character", at);
        }
        od::value root;
        if ((*it).get(root))
            fail("unexpected character", skipSpace(0));
        JsonValue value = read(root, 0);

        // The value must end where the text ends (but for blanks). Past the end, the wrapper's
        // bracket closed what the text left open.
        if (valueEnd_ > text_.size())
            fail("unexpected end of text", text_.size());
        const qsizetype rest = skipSpace(valueEnd_);
        if (rest < text_.size())
            fail("unexpected text after the value", rest);
        return value;
    }

private:
    QByteArrayView text_;
    // "[" text "]" and simdjson's padding; base_ is where the text starts in it.
    char* buffer_ = nullptr;
    const char* base_ = nullptr;
    // Invalid UTF-8 was replaced by '?' in the buffer: texts are decoded from text_, where Qt's
    // decoder turns it into replacement characters, and names can no longer be told by their bytes.
    bool replaced_ = false;
    od::parser* parser_ = nullptr;
    od::document doc_;
    // Where the last value read ends, as an offset.
    qsizetype valueEnd_ = 0;
    std::vector<JsonValue>& elements_;
    std::vector<JsonValue::Member>& members_;
    NameTable& names_;
    // The names that held escapes, in UTF-8, for names_ to refer to.
    std::deque<QByteArray> decodedNames_;

    qsizetype offsetOf(const char* p) const { return qsizetype(p - base_); }
    const char* original(const char* p) const { return text_.data() + (p - base_); }

    [[noreturn]] void fail(const char* reason, qsizetype offset) const {
        if (offset >= text_.size())
            throw Failure{"unexpected end of text", text_.size()};
        throw Failure{reason, offset};
    }

    qsizetype skipSpace(qsizetype from) const {
        while (from < text_.size() && isSpace(text_[from]))
            ++from;
        return from;
    }

    // Where simdjson's walk stands after a closing bracket: the next token, or past the end.
    qsizetype walkOffset() {
        const char* p = nullptr;
        if (doc_.current_location().get(p))
            return text_.size() + 1;
        return offsetOf(p);
    }

    // simdjson gives no place for a failure inside a list or an object: it is found here from where
    // the last element ended (`after`), or from the opening bracket's end for the first one.
    [[noreturn]] void failInArray(qsizetype after, bool first) const {
        qsizetype at = skipSpace(after);
        if (!first) {
            if (at >= text_.size() || text_[at] != ',')
                fail("expected ',' or ']'", at);
            at = skipSpace(at + 1);
        }
        fail("unexpected character", at);
    }

    [[noreturn]] void failInObject(qsizetype after, bool first) const {
        qsizetype at = skipSpace(after);
        if (!first) {
            if (at >= text_.size() || text_[at] != ',')
                fail("expected ',' or '}'", at);
            at = skipSpace(at + 1);
        }
        if (at >= text_.size() || text_[at] != '"')
            fail("expected a member name", at);
        qsizetype i = at + 1;
        while (i < text_.size() && text_[i] != '"')
            i += text_[i] == '\\' ? 2 : 1;
        at = skipSpace(i + 1);
        if (at >= text_.size() || text_[at] != ':')
            fail("expected ':'", at);
        fail("malformed member", at);
    }

    // simdjson's first pass found the text unfit.
    [[noreturn]] void failBeforeWalk(simdjson::error_code e) const {
        switch (e) {
        case simdjson::UNCLOSED_STRING:
            throw Failure{"unterminated text", text_.size()};
        case simdjson::UNESCAPED_CHARS: {
            // The first raw control character inside a text.
            bool inText = false;
            for (qsizetype i = 0; i < text_.size(); ++i) {
                const char c = text_[i];
                if (!inText) {
                    inText = c == '"';
                } else if (c == '\\') {
                    ++i;
                } else if (c == '"') {
                    inText = false;
                } else if (static_cast<unsigned char>(c) < 0x20) {
                    fail("control character in text", i);
                }
            }
            fail("control character in text", 0);
        }
        case simdjson::CAPACITY:
            fail("text too long", 0);
        case simdjson::MEMALLOC:
            throw std::bad_alloc();
        default:
            fail("malformed text", 0);
        }
    }

    // Overwrites each byte of invalid UTF-8 with '?', which is fine inside a text and refused
    // outside one, as the invalid byte was.
    void replaceInvalidUtf8() {
        auto* p = reinterpret_cast<unsigned char*>(buffer_ + 1);
        auto* end = p + text_.size();
        while (p < end) {
            const qsizetype n = utf8SequenceLength(p, end);
            if (n) {
                p += n;
            } else {
                *p++ = '?';
                replaced_ = true;
            }
        }
    }

    JsonValue read(od::value& v, int depth) {
        const char* start = v.raw_json_token().data();
        od::json_type type;
        if (v.type().get(type))
            fail("unexpected character", offsetOf(start));
        switch (type) {
        case od::json_type::array: {
            if (depth >= JsonValue::kMaxDepth)
                fail("nesting too deep", offsetOf(start));
            od::array a;
            if (v.get_array().get(a))
                failInArray(offsetOf(start) + 1, true);
            JsonValue out = readArray(a, offsetOf(start), depth + 1);
            valueEnd_ = walkOffset();
            return out;
        }
        case od::json_type::object: {
            if (depth >= JsonValue::kMaxDepth)
                fail("nesting too deep", offsetOf(start));
            od::object o;
            if (v.get_object().get(o))
                failInObject(offsetOf(start) + 1, true);
            JsonValue out = readObject(o, offsetOf(start), depth + 1);
            valueEnd_ = walkOffset();
            return out;
        }
        case od::json_type::number:
            return readNumber(v, start);
        case od::json_type::string: {
            // Taken (not left for simdjson to skip, which would not check what follows it) but not
            // unescaped by simdjson.
            od::raw_json_string raw;
            if (v.get_raw_json_string().get(raw))
                fail("unexpected character", offsetOf(start));
            const char* end = nullptr;
            QString s = readText(raw.raw(), &end);
            valueEnd_ = offsetOf(end);
            return JsonValue(std::move(s));
        }
        case od::json_type::boolean: {
            bool b = false;
            if (v.get_bool().get(b))
                fail("unexpected character", offsetOf(start));
            valueEnd_ = offsetOf(start) + (b ? 4 : 5);
            return JsonValue(b);
        }
        case od::json_type::null: {
            bool null = false;
            if (v.is_null().get(null) || !null)
                fail("unexpected character", offsetOf(start));
            valueEnd_ = offsetOf(start) + 4;
            return JsonValue();
        }
        }
        fail("unexpected character", offsetOf(start));
    }

    JsonValue readArray(od::array& a, qsizetype open, int depth) {
        const size_t mark = elements_.size();
        qsizetype after = open + 1;
        bool first = true;
        for (auto element : a) {
            od::value v;
            if (element.get(v))
                failInArray(after, first);
            JsonValue value = read(v, depth);
            elements_.push_back(std::move(value));
            after = valueEnd_;
            first = false;
        }
        return JsonValue(takeAbove(elements_, mark));
    }

    JsonValue readObject(od::object& o, qsizetype open, int depth) {
        const size_t mark = members_.size();
        qsizetype after = open + 1;
        bool first = true;
        // The names of this object so far, one bit per name index modulo 64: a key whose bit is
        // clear is no repeat, and the members need not be searched.
        quint64 seen = 0;
        for (auto member : o) {
            od::field f;
            if (std::move(member).get(f))
                failInObject(after, first);
            Name name = memberName(f.key().raw());
            JsonValue value = read(f.value(), depth);
            after = valueEnd_;
            first = false;
            const quint64 bit = quint64(1) << (name.index & 63);
            if (name.index == kUnshared || (seen & bit)) {
                // A repeated key keeps its first place and takes the last value.
                auto found = members_.begin() + qsizetype(mark);
                for (; found != members_.end(); ++found) {
                    if (name.index == kUnshared ? found->first == name.text
                                                : found->first.constData() == name.text.constData())
                        break;
                }
                if (found != members_.end()) {
                    found->second = std::move(value);
                    continue;
                }
            }
            seen |= bit;
            members_.emplace_back(std::move(name.text), std::move(value));
        }
        return JsonValue(takeAbove(members_, mark));
    }

    JsonValue readNumber(od::value& v, const char* start) {
        const char* end = start;
        bool real = false;
        bool exponent = false;
        int digits = 0;
        for (;; ++end) {
            const char c = *end;
            if (isDigit(c)) {
                digits += exponent ? 0 : 1;
            } else if (c == '.' || c == 'e' || c == 'E' || c == '+') {
                real = true;
                exponent = exponent || c == 'e' || c == 'E';
            } else if (c != '-') {
                break;
            }
        }
        valueEnd_ = offsetOf(end);
        // simdjson 3.0 misreads numerals of more than 19 digits ("0.95000000000000000000" as
        // 0.0277); those, and the well-formed ones it refuses (beyond a double's range, a long
        // exponent), are left to Qt's conversion.
        if (digits <= 19) {
            if (!real) {
                int64_t i = 0;
                if (!v.get_int64().get(i))
                    return JsonValue(qint64(i));
                // Beyond 64 bits: only a real can hold it.
            }
            double d = 0;
            if (!v.get_double().get(d))
                return JsonValue(d);
        }
        if (!isNumeral(start, end))
            fail("malformed number", offsetOf(start));
        const char next = *end;
        if (!(isSpace(next) || next == ',' || next == ']' || next == '}'))
            fail("unexpected character", offsetOf(end));
        bool ok = false;
        double d = QByteArrayView(start, end - start).toDouble(&ok);
        if (!ok) {
            const double magnitude =
                beyondRange(start, end) < 0 ? 0.0 : std::numeric_limits<double>::infinity();
            d = *start == '-' ? -magnitude : magnitude;
        }
        return JsonValue(d);
    }

    // The decimal order of magnitude of a numeral that no double holds, by its sign alone: below
    // zero it is too small (it reads as 0), else too large (infinity).
    static int beyondRange(const char* p, const char* end) {
        if (*p == '-')
            ++p;
        long long integerDigits = 0;
        long long fractionZeros = 0;
        bool nonZero = false;
        bool fraction = false;
        for (; p < end && *p != 'e' && *p != 'E'; ++p) {
            if (*p == '.') {
                fraction = true;
            } else if (!fraction) {
                if (nonZero || *p != '0') {
                    nonZero = true;
                    ++integerDigits;
                }
            } else if (!nonZero) {
                if (*p == '0')
                    ++fractionZeros;
                else
                    nonZero = true;
            }
        }
        if (!nonZero)
            return -1;
        long long exponent = 0;
        if (p < end) {
            ++p;
            const bool negative = *p == '-';
            if (*p == '-' || *p == '+')
                ++p;
            for (; p < end; ++p)
                exponent = std::min(exponent * 10 + (*p - '0'), 1000000000LL);
            if (negative)
                exponent = -exponent;
        }
        const long long order = integerDigits > 0 ? integerDigits - 1 : -(fractionZeros + 1);
        return order + exponent < 0 ? -1 : 1;
    }

    static constexpr quint32 kUnshared = std::numeric_limits<quint32>::max();
    // A member name, with its index in names_, or kUnshared when it is not in there.
    struct Name {
        QString text;
        quint32 index;
    };

    // The name at `raw` (just after its opening quote), shared with every equal name of the text.
    Name memberName(const char* raw) {
        if (replaced_) {
            // Names with replaced bytes are not told by their bytes; repeated keys are found by text.
            const char* end = nullptr;
            return {readText(raw, &end), kUnshared};
        }
        const char* close = static_cast<const char*>(std::memchr(raw, '"', size_t(limit() - raw)));
        QByteArrayView bytes(raw, close - raw);
        if (std::memchr(raw, '\\', size_t(close - raw))) {
            const char* end = nullptr;
            decodedNames_.push_back(readText(raw, &end).toUtf8());
            bytes = QByteArrayView(decodedNames_.back());
        }
        const NameTable::Entry& e = names_.get(bytes, [&] { return NamePool::instance().name(bytes); });
        return {e.name, e.index};
    }

    // The end of the buffer's "[" text "]".
    const char* limit() const { return buffer_ + text_.size() + 2; }

    char32_t hex4(const char*& p) const {
        char32_t v = 0;
        for (int i = 0; i < 4; ++i, ++p) {
            const char c = *p;
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= char32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= char32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= char32_t(c - 'A' + 10);
            else
                fail("malformed \\u escape", offsetOf(p));
        }
        return v;
    }

    // The text at `raw` (just after its opening quote); *end is set past its closing quote. simdjson
    // has checked that the text closes and holds no raw control character.
    QString readText(const char* raw, const char** end) {
        const char* close = static_cast<const char*>(std::memchr(raw, '"', size_t(limit() - raw)));
        const char* escape = static_cast<const char*>(std::memchr(raw, '\\', size_t(close - raw)));
        if (!escape) {
            *end = close + 1;
            return QString::fromUtf8(original(raw), close - raw);
        }
        QByteArray out;
        out.reserve(close - raw);
        out.append(original(raw), escape - raw);
        const char* p = escape;
        for (;;) {
            const char* run = p;
            while (*p != '"' && *p != '\\')
                ++p;
            out.append(original(run), p - run);
            if (*p == '"')
                break;
            const char* at = p++;
            switch (*p++) {
            case '"':
                out.append('"');
                break;
            case '\\':
                out.append('\\');
                break;
            case '/':
                out.append('/');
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
                char32_t cp = hex4(p);
                if (cp >= 0xD800 && cp <= 0xDBFF && p[0] == '\\' && p[1] == 'u') {
                    const char* back = p;
                    p += 2;
                    const char32_t low = hex4(p);
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else {
                        p = back; // the next escape stands on its own
                        cp = 0xFFFD;
                    }
                } else if (cp >= 0xD800 && cp <= 0xDFFF) {
                    cp = 0xFFFD; // a lone surrogate
                }
                appendUtf8(out, cp);
                break;
            }
            default:
                fail("unknown escape", offsetOf(at));
            }
        }
        *end = p + 1;
        // Invalid UTF-8 becomes replacement characters.
        return QString::fromUtf8(out);
    }
};

// The document of one parse, as simdjson's DOM parser left it.
class DomDocument final : public tape::Document {
public:
    simdjson::dom::document dom;

    // The document last given back on this thread, whose buffers the next parse fills again: a
    // large reply's tape and texts are not allocated (and faulted in) anew each time.
    static std::unique_ptr<DomDocument>& spare() {
        thread_local std::unique_ptr<DomDocument> kept;
        return kept;
    }
    static std::unique_ptr<DomDocument> take() {
        std::unique_ptr<DomDocument> doc = std::move(spare());
        return doc ? std::move(doc) : std::make_unique<DomDocument>();
    }

    void dispose() const override {
        auto* self = const_cast<DomDocument*>(this);
        std::unique_ptr<DomDocument>& kept = spare();
        if (kept || dom.capacity() > Workspace::kKeptBytes) {
            delete self;
            return;
        }
        forgetMade();
        kept.reset(self);
    }

    void adopt() {
        words_ = reinterpret_cast<const quint64*>(dom.tape.get());
        strings_ = dom.string_buf.get();
    }
};

// True when the text may hold a \u escape of a surrogate: simdjson refuses a lone one, which the
// Decoder turns into a replacement character, and a pair is rare enough to leave to it as well.
bool mayHoldSurrogateEscape(QByteArrayView text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        p = static_cast<const char*>(std::memchr(p, '\\', size_t(end - p)));
        if (!p || end - p < 4)
            return p != nullptr && end - p >= 2 && p[1] == 'u';
        if (p[1] == 'u' && (p[2] == 'd' || p[2] == 'D')) {
            const char c = p[3];
            if ((c >= '8' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
                return true;
        }
        p += 2;
    }
    return false;
}

// The text decoded by simdjson's DOM parser onto a tape of its own, or nothing when simdjson refuses
// it (the Decoder then tells why and where) or holds a surrogate escape.
std::optional<JsonValue> readTape(QByteArrayView text, Workspace& workspace) {
    if (text.isEmpty() || mayHoldSurrogateEscape(text))
        return std::nullopt;
    const size_t length = size_t(text.size());
    char* buffer = workspace.bufferOf(length + simdjson::SIMDJSON_PADDING);
    std::memcpy(buffer, text.data(), length);
    std::memset(buffer + length, 0, simdjson::SIMDJSON_PADDING);
    std::unique_ptr<DomDocument> doc = DomDocument::take();
    simdjson::dom::element root;
    if (workspace.dom->parse_into_document(doc->dom, reinterpret_cast<const uint8_t*>(buffer), length, false)
            .get(root)) {
        doc.release()->dispose();
        return std::nullopt;
    }
    doc->adopt();
    JsonValue value = tape::Access::borrowed(doc.get(), 1);
    if (!tape::Access::document(value)) {
        doc.release()->dispose(); // a scalar holds nothing of the document
        return value;
    }
    // The first copy holds the document.
    JsonValue owned(value);
    doc.release();
    return owned;
}

} // namespace

namespace {

// The shared blocks of textFromTape(), one being filled per thread. A text modified later is
// copied out first, as any shared QString is: the block stays shared while this holds it.
class TextBlocks {
public:
    // Texts this long (in UTF-8 bytes) or longer get an allocation of their own, so that one long
    // text kept does not keep a block's worth of others.
    static constexpr qsizetype kLongText = 512;

    TextBlocks() = default;
    TextBlocks(const TextBlocks&) = delete;
    TextBlocks& operator=(const TextBlocks&) = delete;
    ~TextBlocks() { release(); }

    QString make(QByteArrayView utf8) {
        // Each UTF-8 byte gives at most one UTF-16 unit; one more for the terminator.
        const qsizetype most = utf8.size() + 1;
        if (!header_ || used_ + most > kUnits)
            renew();
        char16_t* start = data_ + used_;
        char16_t* end = start;
        bool ascii = true;
        for (const char c : utf8) {
            ascii &= (uchar(c) < 0x80);
            *end++ = char16_t(uchar(c));
        }
        if (!ascii)
            end = reinterpret_cast<char16_t*>(decoder_.appendToBuffer(reinterpret_cast<QChar*>(start), utf8));
        *end = u'\0';
        used_ += (end - start) + 1;
        // The text takes one of the references this holds in reserve.
        --spare_;
        return QString(QString::DataPointer(header_, start, end - start));
    }

private:
    static constexpr qsizetype kUnits = 8192;

    void renew() {
        release();
        auto [header, data] = QTypedArrayData<char16_t>::allocate(kUnits);
        if (!header)
            throw std::bad_alloc();
        // A reference for every text the block can hold (each takes at least its terminator), set
        // before any text refers to it: handing one out is then no atomic operation.
        header->ref_.storeRelaxed(int(kUnits));
        header_ = header;
        data_ = data;
        used_ = 0;
        spare_ = int(kUnits);
    }

    // Gives back the references no text took; the block goes now if no text holds it any more.
    void release() {
        if (!header_)
            return;
        if (header_->ref_.fetchAndAddOrdered(-spare_) == spare_)
            QTypedArrayData<char16_t>::deallocate(header_);
        header_ = nullptr;
    }

    QTypedArrayData<char16_t>* header_ = nullptr;
    char16_t* data_ = nullptr;
    qsizetype used_ = 0;
    int spare_ = 0;
    // As QString::fromUtf8: a byte order mark at the start of a text stays.
    QStringDecoder decoder_{QStringConverter::Utf8,
                            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom};
};

} // namespace

namespace tape {

QString Access::textFromTape(QByteArrayView utf8) {
    if (utf8.isEmpty() || utf8.size() >= TextBlocks::kLongText)
        return QString::fromUtf8(utf8);
    thread_local TextBlocks blocks;
    return blocks.make(utf8);
}

Document::~Document() = default;

void Document::forgetMade() const {
    const QMutexLocker lock(&mutex_);
    values_.clear();
    texts_.clear();
    detached_.clear();
}

double Document::realAt(quint32 i) const {
    if (type(i) == 'u') {
        quint64 u = 0;
        std::memcpy(&u, &words_[i + 1], sizeof u);
        return double(u);
    }
    double d = 0;
    std::memcpy(&d, &words_[i + 1], sizeof d);
    return d;
}

bool Document::repeatsAt(quint32 object) const {
    // One bit per name by its length and first bytes; only a name whose bit is set already is
    // looked for among the names before it.
    quint64 seen = 0;
    const quint32 end = after(object) - 1;
    for (quint32 j = object + 1; j < end; j = after(j + 1)) {
        const QByteArrayView name = textAt(j);
        quint64 head = 0;
        std::memcpy(&head, name.data(), size_t(std::min<qsizetype>(name.size(), 8)));
        const quint64 bit = quint64(1) << (((head ^ quint64(name.size())) * 0x9E3779B97F4A7C15ull) >> 58);
        if (seen & bit) {
            for (quint32 k = object + 1; k < j; k = after(k + 1)) {
                const QByteArrayView other = textAt(k);
                if (other.size() == name.size() &&
                    std::memcmp(other.data(), name.data(), size_t(name.size())) == 0)
                    return true;
            }
        }
        seen |= bit;
    }
    return false;
}

quint32 Document::memberAt(quint32 object, QByteArrayView key) const {
    quint32 found = 0;
    const quint32 end = after(object) - 1;
    for (quint32 j = object + 1; j < end; j = after(j + 1)) {
        const QByteArrayView name = textAt(j);
        if (name.size() == key.size() && std::memcmp(name.data(), key.data(), size_t(key.size())) == 0)
            found = j + 1;
    }
    return found;
}

const JsonValue& Document::valueAt(quint32 i) const {
    const QMutexLocker lock(&mutex_);
    std::unique_ptr<JsonValue>& kept = values_[i];
    // Made in place: a moved borrowed value would hold the document, which would then never go.
    if (!kept)
        kept.reset(new JsonValue(Access::borrowed(this, i)));
    return *kept;
}

const QString& Document::textCached(quint32 i) const {
    const QMutexLocker lock(&mutex_);
    auto it = texts_.find(i);
    if (it == texts_.end())
        it = texts_.emplace(i, QString::fromUtf8(textAt(i))).first;
    return it->second;
}

const JsonValue& Document::detachedAt(quint32 i) const {
    const QMutexLocker lock(&mutex_);
    auto it = detached_.find(i);
    if (it == detached_.end())
        it = detached_.emplace(i, Access::detached(this, i)).first;
    return it->second;
}

JsonValue Access::borrowed(const Document* doc, quint32 i) {
    switch (doc->type(i)) {
    case 't':
        return JsonValue(true);
    case 'f':
        return JsonValue(false);
    case 'l':
        return JsonValue(doc->integerAt(i));
    case 'u':
    case 'd':
        return JsonValue(doc->realAt(i));
    case '"':
        return JsonValue(JsonValue::Kind::Text, doc, i, false);
    case '[':
        return JsonValue(JsonValue::Kind::Array, doc, i, false);
    case '{':
        return JsonValue(JsonValue::Kind::Object, doc, i, false);
    default:
        return JsonValue();
    }
}

JsonValue Access::detached(const Document* doc, quint32 i) {
    switch (doc->type(i)) {
    case '"':
        return JsonValue(QString::fromUtf8(doc->textAt(i)));
    case '[': {
        JsonValue::Array elements;
        elements.reserve(doc->countAt(i));
        const quint32 end = doc->after(i) - 1;
        for (quint32 j = i + 1; j < end; j = doc->after(j))
            elements.append(detached(doc, j));
        return JsonValue(std::move(elements));
    }
    case '{': {
        JsonValue::Object members;
        members.reserve(doc->countAt(i));
        // A repeated key keeps its first place and takes the last value.
        QHash<QByteArrayView, qsizetype> places;
        const quint32 end = doc->after(i) - 1;
        for (quint32 j = i + 1; j < end; j = doc->after(j + 1)) {
            const QByteArrayView name = doc->textAt(j);
            JsonValue value = detached(doc, j + 1);
            const auto found = places.constFind(name);
            if (found != places.constEnd()) {
                members[*found].second = std::move(value);
                continue;
            }
            places.insert(name, members.size());
            members.append({QString::fromUtf8(name), std::move(value)});
        }
        return JsonValue(std::move(members));
    }
    default:
        return borrowed(doc, i);
    }
}

} // namespace tape

namespace {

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

JsonValue::JsonValue(Kind kind, const tape::Document* doc, quint32 index, bool owning)
    : kind_(kind)
    , placed_(true)
    , place_{doc, index, owning} {
    if (owning)
        doc->ref();
}

JsonValue::JsonValue(const JsonValue& other)
    : integer_(0) {
    copyFrom(other);
}

JsonValue::JsonValue(JsonValue&& other) noexcept
    : integer_(0) {
    moveFrom(other);
}

JsonValue& JsonValue::operator=(const JsonValue& other) {
    if (this != &other) {
        // other may live inside this value: the old value goes only after the copy.
        const JsonValue old(std::move(*this));
        copyFrom(other);
    }
    return *this;
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
    if (this != &other) {
        const JsonValue old(std::move(*this));
        moveFrom(other);
    }
    return *this;
}

void JsonValue::destroy() noexcept {
    if (placed_) {
        if (place_.owning)
            place_.doc->deref();
        placed_ = false;
        kind_ = Kind::Null;
        integer_ = 0;
        return;
    }
    switch (kind_) {
    case Kind::Text:
        text_.~QString();
        break;
    case Kind::Array:
        array_.~Array();
        break;
    case Kind::Object:
        object_.~Object();
        break;
    default:
        break;
    }
    kind_ = Kind::Null;
    integer_ = 0;
}

// Both leave this holding other's value; this holds no live container or text before.
void JsonValue::copyFrom(const JsonValue& other) {
    if (other.placed_) {
        new (&place_) Place{other.place_.doc, other.place_.index, true};
        place_.doc->ref();
        placed_ = true;
        kind_ = other.kind_;
        return;
    }
    switch (other.kind_) {
    case Kind::Text:
        new (&text_) QString(other.text_);
        break;
    case Kind::Array:
        new (&array_) Array(other.array_);
        break;
    case Kind::Object:
        new (&object_) Object(other.object_);
        break;
    case Kind::Bool:
        bool_ = other.bool_;
        break;
    case Kind::Real:
        real_ = other.real_;
        break;
    default:
        integer_ = other.integer_;
        break;
    }
    kind_ = other.kind_;
}

void JsonValue::moveFrom(JsonValue& other) noexcept {
    if (other.placed_) {
        // A borrowed place is held from here on.
        new (&place_) Place{other.place_.doc, other.place_.index, true};
        if (!other.place_.owning)
            place_.doc->ref();
        other.place_.owning = false;
        placed_ = true;
        kind_ = other.kind_;
        other.destroy();
        return;
    }
    switch (other.kind_) {
    case Kind::Text:
        new (&text_) QString(std::move(other.text_));
        break;
    case Kind::Array:
        new (&array_) Array(std::move(other.array_));
        break;
    case Kind::Object:
        new (&object_) Object(std::move(other.object_));
        break;
    case Kind::Bool:
        bool_ = other.bool_;
        break;
    case Kind::Real:
        real_ = other.real_;
        break;
    default:
        integer_ = other.integer_;
        break;
    }
    kind_ = other.kind_;
    other.destroy();
}

double JsonValue::toReal() const {
    if (kind_ == Kind::Real)
        return real_;
    if (kind_ == Kind::Integer)
        return double(integer_);
    return 0;
}

const QString& JsonValue::text() const {
    if (kind_ != Kind::Text)
        return emptyText();
    return placed_ ? place_.doc->textCached(place_.index) : text_;
}

const JsonValue::Array& JsonValue::array() const {
    static const Array empty;
    if (kind_ != Kind::Array)
        return empty;
    return placed_ ? place_.doc->detachedAt(place_.index).array_ : array_;
}

const JsonValue::Object& JsonValue::object() const {
    static const Object empty;
    if (kind_ != Kind::Object)
        return empty;
    return placed_ ? place_.doc->detachedAt(place_.index).object_ : object_;
}

const JsonValue* JsonValue::member(QStringView key) const {
    if (kind_ != Kind::Object)
        return nullptr;
    if (placed_) {
        const quint32 at = place_.doc->memberAt(place_.index, key.toUtf8());
        return at ? &place_.doc->valueAt(at) : nullptr;
    }
    // Readers look up every member of a record by name: compare in place, cheapest test first.
    const qsizetype n = key.size();
    for (const Member& m : object_) {
        if (m.first.size() == n &&
            (n == 0 || (m.first.front() == key.front() &&
                        std::memcmp(m.first.constData(), key.data(), size_t(n) * 2) == 0)))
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
    thread_local Workspace workspace;
    struct Release {
        Workspace& w;
        ~Release() { w.release(); }
    } release{workspace};
    if (std::optional<JsonValue> read = readTape(text, workspace))
        return read;
    try {
        return Decoder(text, workspace).run();
    } catch (const Failure& f) {
        if (error)
            *error = QStringLiteral("%1 at offset %2").arg(QLatin1String(f.reason)).arg(f.offset);
        return std::nullopt;
    }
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
