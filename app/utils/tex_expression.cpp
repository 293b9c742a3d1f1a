/*
 * Edits TeX text by reading it afresh into a tree of positions for each operation and then
 * changing the text itself; no tree outlives a call. Reader builds the nodes, collectStops turns
 * them into the allowed cursor places, and locate finds the node and slot around a cursor. The
 * structural edits first snap the cursor to such a place, while startedCommand, typedAsIs and
 * closedOver only clamp it to the text. Unbalanced input still gives a tree and merely clears the
 * reader's readable flag.
 */
#include "utils/tex_expression.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tex_expression {

namespace {

struct Node;

struct Slot {
    int open = 0;  // index of its "{" or "["
    int close = 0; // index of its "}" or "]", or where its content ended when it is not closed
    std::vector<Node> children;
};

// `begin` and `end` are indices into the source text, `end` being one past the last character. An
// atom has no parts and an empty head; a bare group "{…}" also has an empty head, so `isTemplate`
// is what tells them apart.
struct Node {
    bool isTemplate = false;
    int begin = 0;
    int end = 0;
    QString head; // the command's name, "^", "_", or empty
    std::vector<Slot> parts;
};

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// How many braced arguments a command takes; a command not named here takes none.
int arityOf(const QString& name) {
    static const QHash<QString, int> arity{
        {QStringLiteral("frac"), 2},      {QStringLiteral("dfrac"), 2},
        {QStringLiteral("tfrac"), 2},     {QStringLiteral("binom"), 2},
        {QStringLiteral("sqrt"), 1},      {QStringLiteral("overline"), 1},
        {QStringLiteral("underline"), 1}, {QStringLiteral("vec"), 1},
        {QStringLiteral("hat"), 1},       {QStringLiteral("bar"), 1},
        {QStringLiteral("text"), 1},      {QStringLiteral("mathrm"), 1},
        {QStringLiteral("mathbf"), 1},    {QStringLiteral("operatorname"), 1},
    };
    return arity.value(name, 0);
}

// Operators that need an operand on both sides, and those of them that may also lead a sequence.
bool isBinary(const QString& atom) {
    static const QSet<QString> binary{
        QStringLiteral("+"),     QStringLiteral("-"),       QStringLiteral("="),     QStringLiteral("<"),
        QStringLiteral(">"),     QStringLiteral("\\times"), QStringLiteral("\\div"), QStringLiteral("\\cdot"),
        QStringLiteral("\\pm"),  QStringLiteral("\\le"),    QStringLiteral("\\ge"),  QStringLiteral("\\neq"),
        QStringLiteral("\\leq"), QStringLiteral("\\geq"),
    };
    return binary.contains(atom);
}

bool mayLead(const QString& atom) {
    return atom == u"+" || atom == u"-" || atom == u"\\pm";
}

// A recursive reader: sequence() calls node(), node() calls slot(), and slot() calls sequence()
// again, all moving the one position `m_i`. It keeps a reference to the text, which must outlive
// it. Use one reader for one read(), and ask readable() only afterwards.
class Reader {
public:
    explicit Reader(const QString& text)
        : m_s(text)
        , m_n(int(text.size())) {}

    std::vector<Node> read() {
        std::vector<Node> top = sequence(QChar());
        while (m_i < m_n) { // a stray closer ends no slot here: keep it as a character
            m_readable = false;
            top.push_back(atom(m_i, m_i + 1));
            ++m_i;
            auto more = sequence(QChar());
            top.insert(top.end(), more.begin(), more.end());
        }
        checkOperators(top);
        return top;
    }
    bool readable() const { return m_readable; }

private:
    static Node atom(int begin, int end) {
        Node node;
        node.begin = begin;
        node.end = end;
        return node;
    }

    QString textOf(const Node& node) const { return m_s.mid(node.begin, node.end - node.begin).trimmed(); }

    // Nodes up to `closer` (not taken) or the end; a "}" that closes nothing here ends it too.
    std::vector<Node> sequence(QChar closer) {
        std::vector<Node> nodes;
        while (m_i < m_n) {
            const QChar c = m_s.at(m_i);
            // Only the closer of the innermost slot counts, so "]" is a plain character outside a
            // root's index. node() takes at least one character each time, which is what ends this
            // loop.
            if (c == closer || c == u'}')
                break;
            nodes.push_back(node(closer));
        }
        checkOperators(nodes);
        return nodes;
    }

    // An operator may not come last, and one that comes first or right after another operator must
    // be able to lead. So "a=-b" passes, while "a-=b" and "a+" do not. A template counts as an
    // operand, whatever it holds.
    void checkOperators(const std::vector<Node>& nodes) {
        for (size_t k = 0; k < nodes.size(); ++k) {
            if (nodes[k].isTemplate)
                continue;
            const QString text = textOf(nodes[k]);
            if (!isBinary(text))
                continue;
            const bool last = k + 1 == nodes.size();
            const bool first = k == 0;
            const bool afterOperator = !first && !nodes[k - 1].isTemplate && isBinary(textOf(nodes[k - 1]));
            if (last || ((first || afterOperator) && !mayLead(text)))
                m_readable = false;
        }
    }

    // Expects `m_i` on the opening character. An empty or unclosed slot is still returned, so the
    // cursor can enter it and Backspace can work on it.
    Slot slot(QChar closer) {
        Slot s;
        s.open = m_i++;
        s.children = sequence(closer);
        if (m_i < m_n && m_s.at(m_i) == closer) {
            s.close = m_i++;
        } else {
            s.close = m_i; // unclosed: it ends where its content did
            m_readable = false;
        }
        if (s.children.empty())
            m_readable = false;
        return s;
    }

    Node node(QChar closer) {
        const int begin = m_i;
        const QChar c = m_s.at(m_i);
        if (c == u'\\') {
            int j = m_i + 1;
            QString name;
            if (j < m_n && isAsciiLetter(m_s.at(j))) {
                while (j < m_n && isAsciiLetter(m_s.at(j)))
                    ++j;
                name = m_s.mid(m_i + 1, j - m_i - 1);
            } else if (j < m_n) {
                ++j;
            } else {
                m_readable = false; // a lone backslash
            }
            int after = j;
            if (!name.isEmpty() && after < m_n && m_s.at(after) == u' ')
                ++after; // the blank that ends a command's name belongs to it
            const int arity = arityOf(name);
            if (arity == 0) {
                m_i = after;
                return atom(begin, after);
            }
            m_i = after;
            Node node;
            node.isTemplate = true;
            node.begin = begin;
            node.head = name;
            // The optional index becomes slot 0 and does not count towards the arity:
            // "\sqrt[3]{x}" has two parts.
            if (name == u"sqrt" && m_i < m_n && m_s.at(m_i) == u'[')
                node.parts.push_back(slot(u']'));
            int braced = 0;
            while (braced < arity && m_i < m_n && m_s.at(m_i) == u'{') {
                node.parts.push_back(slot(u'}'));
                ++braced;
            }
            if (braced < arity)
                m_readable = false;
            // With no slot at all, as in "\frac" alone, the command becomes an atom, so the cursor
            // steps over it and Backspace takes it whole. With only some of its slots it stays a
            // template.
            if (node.parts.empty()) {
                m_i = after;
                return atom(begin, after);
            }
            node.end = m_i;
            return node;
        }
        if ((c == u'^' || c == u'_') && m_i + 1 < m_n && m_s.at(m_i + 1) == u'{') {
            Node node;
            node.isTemplate = true;
            node.begin = begin;
            node.head = QString(c);
            // Step over the "^" or "_", since slot() starts on the brace.
            ++m_i;
            node.parts.push_back(slot(u'}'));
            node.end = m_i;
            return node;
        }
        if (c == u'^' || c == u'_') {
            ++m_i;
            if (m_i >= m_n || m_s.at(m_i) == closer || m_s.at(m_i) == u'}')
                m_readable = false; // a script without its argument
            return atom(begin, m_i);
        }
        if (c == u'{') {
            Node node;
            node.isTemplate = true;
            node.begin = begin;
            node.parts.push_back(slot(u'}'));
            node.end = m_i;
            return node;
        }
        // A surrogate pair stays one atom, so no cursor stop falls between its halves.
        m_i += (c.isHighSurrogate() && m_i + 1 < m_n) ? 2 : 1;
        return atom(begin, m_i);
    }

    const QString& m_s;
    const int m_n;
    int m_i = 0;
    bool m_readable = true;
};

// Collects stops unsorted and with repeats; cursorStops() sorts and thins them. For "\frac{a}{}"
// the slots open at 5 and 8 and close at 7 and 9, and the node ends at 10, which gives 0, 6, 7, 9
// and 10.
void collectStops(const std::vector<Node>& nodes, int start, QList<int>& stops) {
    stops.append(start);
    for (const Node& node : nodes) {
        stops.append(node.end);
        for (const Slot& slot : node.parts)
            collectStops(slot.children, slot.open + 1, stops);
        for (const Slot& slot : node.parts)
            stops.append(slot.close);
    }
}

// Where the cursor stands: the template and slot whose sequence holds it (none at the top), and
// the node of that sequence that ends at the cursor (none at a sequence's start).
struct Place {
    const Node* owner = nullptr;
    int slotIndex = -1;
    const Node* before = nullptr;
};

// Goes down to the innermost slot around the cursor, resetting `place` at each level so that
// `before` belongs to that slot's own sequence. Slots are tested before the node's end: at the end
// of the unclosed "\frac{a" the cursor is still inside the slot. The pointers refer to `nodes`,
// which must stay alive and unchanged.
bool locate(const std::vector<Node>& nodes, int cursor, Place& place) {
    for (const Node& node : nodes) {
        for (int k = 0; k < int(node.parts.size()); ++k) {
            const Slot& slot = node.parts[size_t(k)];
            if (cursor >= slot.open + 1 && cursor <= slot.close) {
                place = Place{&node, k, nullptr};
                locate(slot.children, cursor, place);
                return true;
            }
        }
        if (node.end == cursor)
            place.before = &node;
    }
    return false;
}

bool allEmpty(const Node& node) {
    return std::all_of(node.parts.begin(), node.parts.end(),
                       [](const Slot& s) { return s.children.empty(); });
}

// Whether the text up to `at` ends with a command's name (an odd run of backslashes before letters).
bool endsWithCommandName(const QString& text, int at) {
    int k = at;
    while (k > 0 && isAsciiLetter(text.at(k - 1)))
        --k;
    if (k == at || k == 0)
        return false;
    int slashes = 0;
    while (k - slashes > 0 && text.at(k - slashes - 1) == u'\\')
        ++slashes;
    return slashes % 2 == 1;
}

// After a removal at `at`: a command's name never runs into a letter that now follows it.
MathExpression joined(QString text, int at) {
    // Taking "+" out of "\alpha+x" would leave "\alphax", another command; the blank gives "\alpha
    // x" with the cursor at 7, after the blank.
    if (at < text.size() && isAsciiLetter(text.at(at)) && endsWithCommandName(text, at)) {
        text.insert(at, u' ');
        ++at;
    }
    return {text, at};
}

MathExpression removed(const QString& text, int begin, int end) {
    QString rest = text;
    rest.remove(begin, end - begin);
    return joined(rest, begin);
}

} // namespace

QList<int> cursorStops(const QString& tex) {
    Reader reader(tex);
    const std::vector<Node> top = reader.read();
    QList<int> stops;
    collectStops(top, 0, stops);
    stops.append(int(tex.size()));
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    return stops;
}

int snappedCursor(const QString& tex, int cursor) {
    const QList<int> stops = cursorStops(tex);
    int best = stops.first();
    for (int stop : stops) {
        // The strict comparison keeps the earlier stop on a tie: in "\leq", with stops 0 and 4,
        // cursor 2 goes to 0. Cursors outside the text end at its first or last stop.
        if (std::abs(stop - cursor) < std::abs(best - cursor))
            best = stop;
    }
    return best;
}

MathExpression inserted(const MathExpression& expression, const QString& snippet) {
    const QString& text = expression.tex;
    const int at = snappedCursor(text, expression.cursor);
    QString prefix;
    if (!snippet.isEmpty() && isAsciiLetter(snippet.front()) && endsWithCommandName(text, at))
        prefix = QStringLiteral(" ");
    QString suffix;
    if (at < text.size() && isAsciiLetter(text.at(at)) && endsWithCommandName(snippet, int(snippet.size())))
        suffix = QStringLiteral(" ");
    const QString result = text.left(at) + prefix + snippet + suffix + text.mid(at);
    const int start = at + int(prefix.size());
    // The stops are read from the new text, because the snippet's slots exist only there.
    // "\frac{}{}" put in at 0 has stops 0, 6, 8 and 9, so the cursor goes to 6.
    const QList<int> stops = cursorStops(result);
    // The first slot of the snippet, if it has one: the first stop inside it.
    for (int stop : stops) {
        if (stop > start && stop < start + snippet.size())
            return {result, stop};
    }
    return {result, start + int(snippet.size() + suffix.size())};
}

MathExpression movedLeft(const MathExpression& expression) {
    const int at = snappedCursor(expression.tex, expression.cursor);
    const QList<int> stops = cursorStops(expression.tex);
    int target = at;
    for (int stop : stops) {
        if (stop < at)
            target = stop;
    }
    return {expression.tex, target};
}

MathExpression movedRight(const MathExpression& expression) {
    const int at = snappedCursor(expression.tex, expression.cursor);
    const QList<int> stops = cursorStops(expression.tex);
    for (int stop : stops) {
        if (stop > at)
            return {expression.tex, stop};
    }
    return {expression.tex, at};
}

// In "\frac{a}{}" with the cursor at 9, the first Backspace only moves it to 7, the end of the
// first slot. The next removes "a" and leaves it at 6, and a third finds both slots empty and
// removes the whole fraction.
MathExpression backspaced(const MathExpression& expression) {
    const QString& text = expression.tex;
    const int at = snappedCursor(text, expression.cursor);
    Reader reader(text);
    const std::vector<Node> top = reader.read();
    Place place;
    locate(top, at, place);
    if (place.owner && !place.before) { // at the start of a slot
        const Node& owner = *place.owner;
        if (allEmpty(owner))
            return removed(text, owner.begin, owner.end);
        if (place.slotIndex > 0)
            return {text, owner.parts[size_t(place.slotIndex - 1)].close};
        return {text, owner.begin};
    }
    if (!place.before)
        return {text, at};
    const Node& node = *place.before;
    if (!node.isTemplate || allEmpty(node))
        return removed(text, node.begin, node.end);
    return {text, node.parts.back().close};
}

MathExpression startedCommand(const MathExpression& expression) {
    const int at = std::clamp(expression.cursor, 0, int(expression.tex.size()));
    QString text = expression.tex;
    const bool letterAfter = at < text.size() && isAsciiLetter(text.at(at));
    text.insert(at, letterAfter ? QStringLiteral("\\ ") : QStringLiteral("\\"));
    return {text, at + 1};
}

MathExpression typedAsIs(const MathExpression& expression, const QString& characters) {
    const int at = std::clamp(expression.cursor, 0, int(expression.tex.size()));
    QString text = expression.tex;
    text.insert(at, characters);
    return {text, at + int(characters.size())};
}

MathExpression openedGroup(const MathExpression& expression) {
    const QString& text = expression.tex;
    const int at = snappedCursor(text, expression.cursor);
    Reader reader(text);
    const std::vector<Node> top = reader.read();
    Place place;
    locate(top, at, place);
    // Only a slot opened by "{" absorbs the key; at the start of a root's "[…]" index a group is
    // still inserted.
    if (place.owner && !place.before && text.at(place.owner->parts[size_t(place.slotIndex)].open) == u'{')
        return {text, at};
    return inserted({text, at}, QStringLiteral("{}"));
}

MathExpression closedOver(const MathExpression& expression, QChar closer) {
    const QString& text = expression.tex;
    const int at = std::clamp(expression.cursor, 0, int(text.size()));
    // The text stays as it is. In "\frac{a}{b}" a "}" typed at 7 moves the cursor to 9, the start
    // of the second slot.
    if (at < text.size() && text.at(at) == closer)
        return movedRight({text, at});
    return {text, at};
}

MathExpression fromText(const QString& tex) {
    return {tex, int(tex.size())};
}

bool isReadable(const QString& tex) {
    Reader reader(tex);
    reader.read();
    return reader.readable();
}

} // namespace tex_expression
