/*
 * Edits a TeX string through on-screen keys, typed keys, input method text and presses on the
 * display line. Each of these user edits ends in change(), which stores the new expression, hands
 * a copy to the MathField and emits expressionChanged(); setExpression() updates both without the
 * signal. The tex_expression functions work out how text and cursor move, while the code here
 * chooses which edit applies. type() also tracks in m_naming whether a command's name is being
 * spelled, and any other edit through change() ends that state.
 */
#include "widgets/math_keyboard.h"

#include "utils/tex_expression.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <limits>

// The line of the math input: the TeX with a cursor bar, scrolled so the cursor stays in sight.
// A press puts the cursor at the nearest place it may stop.
class MathField : public QWidget {
public:
    explicit MathField(MathKeyboard* keyboard)
        : QWidget(keyboard)
        , m_keyboard(keyboard) {
        // The keyboard widget holds the focus and receives the keys, so the line must not take it;
        // paintEvent() asks the keyboard for the focus when it picks the border colour.
        setFocusPolicy(Qt::NoFocus);
        setFont(theme::font(qMax(14.0, kitW() / 24)));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::IBeamCursor);
    }

    // This overload hides QWidget's show() without arguments when called on a MathField. The
    // scroll offset is left alone here, since paintEvent() fits it to the new cursor.
    void show(const MathExpression& expression) {
        m_expression = expression;
        setAccessibleName(expression.isEmpty() ? Translation::translate(QStringLiteral("Equation"))
                                               : expression.tex);
        update();
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(QStringLiteral("\\frac{x}{y}")) * 2, metrics.height() * 2};
    }
    // The line may shrink to a quarter of its preferred width, as longer text scrolls.
    QSize minimumSizeHint() const override { return {sizeHint().width() / 4, sizeHint().height()}; }

    // Receives the stop nearest to a press. It may be unset, and a press then only moves the
    // focus.
    std::function<void(int cursor)> placeCursor;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_keyboard->hasFocus() ? theme::primary : theme::crumbGrey, 1));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);

        const QFontMetrics metrics(font());
        const int caret = metrics.horizontalAdvance(m_expression.tex.left(m_expression.cursor));
        const int room = width() - 2 * padding();
        // Scrolls no further than the cursor needs. With a room of 200, a cursor at 250 gives an
        // offset of 50; when it then moves back to 30, the offset drops to 30 and the bar sits at
        // the left end.
        m_offset = qBound(0, m_offset, qMax(0, caret));
        if (caret - m_offset > room)
            m_offset = caret - room;
        const int left = padding() - m_offset;
        // Centres the band from ascent to descent: a height of 40 with ascent 15 and descent 5
        // puts the baseline at 25, so the text spans 10 to 30.
        const int baseline = (height() + metrics.ascent() - metrics.descent()) / 2;
        // Clipping halfway into the padding hides text that is scrolled out, yet leaves room for
        // the cursor bar at either end.
        painter.setClipRect(rect().adjusted(padding() / 2, 0, -padding() / 2, 0));
        if (m_expression.isEmpty()) {
            painter.setPen(theme::crumbGrey);
            painter.drawText(left + 2, baseline, QStringLiteral("\u25A1"));
        } else {
            painter.setPen(theme::darkGrey);
            painter.drawText(left, baseline, m_expression.tex);
        }
        painter.setPen(QPen(theme::darkBlue, 2));
        painter.drawLine(left + caret, baseline - metrics.ascent(), left + caret,
                         baseline + metrics.descent());
    }

    void mousePressEvent(QMouseEvent* event) override {
        const QFontMetrics metrics(font());
        // Reverses the shift paintEvent() applies to the text, so x is measured from the start of
        // the TeX even when it is scrolled.
        const int x = qRound(event->position().x()) - padding() + m_offset;
        int best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (int stop : tex_expression::cursorStops(m_expression.tex)) {
            const int distance = std::abs(metrics.horizontalAdvance(m_expression.tex.left(stop)) - x);
            // The strict comparison keeps the earlier of two equally near stops; without any stop
            // the cursor goes to 0.
            if (distance < bestDistance) {
                best = stop;
                bestDistance = distance;
            }
        }
        m_keyboard->setFocus(Qt::MouseFocusReason);
        if (placeCursor)
            placeCursor(best);
    }

private:
    int padding() const { return qMax(8, height() / 4); }

    MathKeyboard* m_keyboard;
    MathExpression m_expression;
    // Pixels of text scrolled out on the left. paintEvent() settles the value and
    // mousePressEvent() reads it, so a press is matched to the text as last painted.
    mutable int m_offset = 0;
};

namespace {

// One key that puts TeX in: what it shows, its accessible name and its TeX.
struct InsertKey {
    const char16_t* label;
    // Becomes the button's accessible name and tooltip, and key() finds the button by it.
    const char16_t* name;
    const char16_t* tex;
};

// The keyboard's rows under the variable keys.
constexpr InsertKey numberRow[] = {
    {u"1", u"1", u"1"},
    {u"2", u"2", u"2"},
    {u"3", u"3", u"3"},
    {u"4", u"4", u"4"},
    {u"5", u"5", u"5"},
    {u"6", u"6", u"6"},
    {u"7", u"7", u"7"},
    {u"8", u"8", u"8"},
    {u"9", u"9", u"9"},
    {u"0", u"0", u"0"},
    {u".", u"decimal point", u"."},
};
// The label is only what the key shows: the minus key shows U+2212 but puts in a plain hyphen.
// Like the other full rows this one has 11 keys, one for each grid column.
constexpr InsertKey operatorRow[] = {
    {u"+", u"plus", u"+"},
    {u"\u2212", u"minus", u"-"},
    {u"\u00D7", u"times", u"\\times"},
    {u"\u00F7", u"divided by", u"\\div"},
    {u"=", u"equals", u"="},
    {u"(", u"left parenthesis", u"("},
    {u")", u"right parenthesis", u")"},
    {u"<", u"less than", u"<"},
    {u">", u"greater than", u">"},
    {u"\u03C0", u"pi", u"\\pi"},
    {u"\u221E", u"infinity", u"\\infty"},
};
constexpr InsertKey templateRow[] = {
    {u"a/b", u"fraction", u"\\frac{}{}"},
    {u"x\u207F", u"power", u"^{}"},
    {u"x\u2099", u"subscript", u"_{}"},
    {u"\u221A", u"square root", u"\\sqrt{}"},
    {u"\u207F\u221A", u"root", u"\\sqrt[]{}"},
    {u"\u03B8", u"theta", u"\\theta"},
    {u"\u03B1", u"alpha", u"\\alpha"},
    {u"\u03B2", u"beta", u"\\beta"},
    {u"sin", u"sine", u"\\sin"},
    {u"cos", u"cosine", u"\\cos"},
    {u"tan", u"tangent", u"\\tan"},
};
constexpr InsertKey functionRow[] = {
    {u"log", u"logarithm", u"\\log"},
    {u"ln", u"natural logarithm", u"\\ln"},
};

// What a typed character puts in, or an empty text for one the keyboard does not take (TeX's
// delimiter and the characters TeX keeps for itself; braces and backslashes have edits of their own).
QString texOfTyped(QChar c) {
    // The bound of 0x80 limits this to ASCII, so accented letters and digits of other scripts are
    // refused.
    if (c.isLetterOrNumber() && c.unicode() < 0x80)
        return QString(c);
    switch (c.unicode()) {
    case u'+':
    case u'-':
    case u'=':
    case u'(':
    case u')':
    case u'<':
    case u'>':
    case u'.':
    case u',':
    case u'!':
    case u'|':
        return QString(c);
    // From here on, a typed character stands for the TeX of the matching key, so typing and
    // tapping give the same result.
    case u'*':
        return QStringLiteral("\\times");
    case u'/':
        return QStringLiteral("\\frac{}{}");
    case u'^':
        return QStringLiteral("^{}");
    case u'_':
        return QStringLiteral("_{}");
    default:
        return {};
    }
}

} // namespace

MathKeyboard::MathKeyboard(QWidget* parent)
    : QWidget(parent)
    , m_field(new MathField(this)) {
    setObjectName(QStringLiteral("MathKeyboard"));
    setFocusPolicy(Qt::StrongFocus);
    // A text input: Backspace deletes here rather than going back.
    setAttribute(Qt::WA_InputMethodEnabled);
    // Mathematics reads left to right in both languages.
    setLayoutDirection(Qt::LeftToRight);
    // A press keeps the text and changes only the cursor. Going through change(), it is signalled
    // like any other edit.
    m_field->placeCursor = [this](int cursor) { change({m_expression.tex, cursor}); };
    m_field->show(m_expression);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(kitW() / 40));
    column->addWidget(m_field);

    auto* grid = new QGridLayout;
    grid->setSpacing(px(kitW() / 100) + 2);
    column->addLayout(grid);

    int columnAt = 0;
    for (const QString& name : variableKeys()) {
        addKey(grid, 0, columnAt++, name, name,
               [this, name] { change(tex_expression::inserted(m_expression, name)); });
    }
    // Fills one grid row from column `from` and returns the next free column, which lets the last
    // row go on after its function keys. The click action copies `tex`, because it outlives this
    // constructor.
    const auto addRow = [&](int row, const auto& keys, int from) {
        int at = from;
        for (const InsertKey& key : keys) {
            const QString tex = QString::fromUtf16(key.tex);
            addKey(grid, row, at++, QString::fromUtf16(key.label), QString::fromUtf16(key.name),
                   [this, tex] { change(tex_expression::inserted(m_expression, tex)); });
        }
        return at;
    };
    addRow(1, numberRow, 0);
    addRow(2, operatorRow, 0);
    addRow(3, templateRow, 0);
    int at = addRow(4, functionRow, 0);
    addKey(grid, 4, at++, QStringLiteral("\u2190"), QStringLiteral("move left"),
           [this] { change(tex_expression::movedLeft(m_expression)); });
    addKey(grid, 4, at++, QStringLiteral("\u2192"), QStringLiteral("move right"),
           [this] { change(tex_expression::movedRight(m_expression)); });
    addKey(
        grid, 4, at, QStringLiteral("\u232B"), QStringLiteral("backspace"),
        [this] { change(tex_expression::backspaced(m_expression)); }, 2);
    at += 2;
    addKey(
        grid, 4, at, QStringLiteral("C"), QStringLiteral("clear"), [this] { change({}); }, 2);
    at += 2;
    // Submit takes whatever is left of the 11 columns. Two functions and two arrows use 0 to 3,
    // backspace 4 and 5, and clear 6 and 7, so it starts at 8 and spans 3. Another key in this row
    // makes it narrower.
    addKey(
        grid, 4, at, QStringLiteral("\u21B5"), QStringLiteral("submit"), [this] { emit submitted(); },
        11 - at);
}

const QStringList& MathKeyboard::variableKeys() {
    static const QStringList keys{QStringLiteral("w"), QStringLiteral("x"), QStringLiteral("y"),
                                  QStringLiteral("z"), QStringLiteral("a"), QStringLiteral("b"),
                                  QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e"),
                                  QStringLiteral("g"), QStringLiteral("k")};
    return keys;
}

void MathKeyboard::addKey(QGridLayout* grid, int row, int column, const QString& label, const QString& name,
                          std::function<void()> action, int span) {
    auto* button = new QPushButton(label, this);
    button->setObjectName(QStringLiteral("mathKey"));
    button->setAccessibleName(name);
    button->setToolTip(name);
    // The keys leave the focus on the input, so typing goes on after a tap.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(theme::font(qMax(12.0, kitW() / 34), QFont::DemiBold));
    button->setMinimumHeight(px(kitW() / 12));
    // Together with the ignored horizontal size hint, this keeps a long label from widening its
    // column.
    button->setMinimumWidth(1);
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    button->setStyleSheet(
        QStringLiteral("QPushButton#mathKey { background: %1; color: %2; border: none;"
                       " border-radius: 6px; padding: 0; }"
                       "QPushButton#mathKey:pressed { background: %3; }")
            .arg(theme::css(theme::lightGrey), theme::css(theme::darkGrey), theme::css(theme::crumbGrey)));
    connect(button, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    grid->addWidget(button, row, column, 1, span);
    m_keys.append(button);
}

// Compares the whole name, case included, and returns the first match in the order the keys were
// added.
QAbstractButton* MathKeyboard::key(const QString& accessibleName) const {
    for (QAbstractButton* button : m_keys) {
        if (button->accessibleName() == accessibleName)
            return button;
    }
    return nullptr;
}

QWidget* MathKeyboard::field() const {
    return m_field;
}

void MathKeyboard::setExpression(const MathExpression& expression) {
    // The caller's cursor may be at a place where it must not stop, so it is snapped before it is
    // stored.
    m_expression = {expression.tex, tex_expression::snappedCursor(expression.tex, expression.cursor)};
    m_field->show(m_expression);
}

void MathKeyboard::change(const MathExpression& expression) {
    // Cleared before the comparison, so even an edit without effect, such as moving left at the
    // start, ends a command's name. type() sets the flag again after its own call.
    m_naming = false;
    if (expression == m_expression)
        return;
    m_expression = expression;
    // The line is brought up to date before the signal, so a listener finds the expression and its
    // display in agreement.
    m_field->show(m_expression);
    emit expressionChanged();
}

void MathKeyboard::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        change(tex_expression::movedLeft(m_expression));
        return;
    case Qt::Key_Right:
        change(tex_expression::movedRight(m_expression));
        return;
    case Qt::Key_Home:
        change({m_expression.tex, 0});
        return;
    case Qt::Key_End:
        change(tex_expression::fromText(m_expression.tex));
        return;
    case Qt::Key_Backspace:
        change(tex_expression::backspaced(m_expression));
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit submitted();
        return;
    default:
        break;
    }
    // Shortcuts are left to the base class, so Ctrl with a letter does not type it. The keys in
    // the switch above are handled before this test, whatever modifiers are held.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Text that type() refuses goes to the base class, which ignores the event and so lets a
    // parent handle it.
    if (!type(event->text()))
        QWidget::keyPressEvent(event);
}

bool MathKeyboard::type(const QString& text) {
    // All characters are applied to a copy and handed over once, so a longer committed text gives
    // one signal, not one for each character.
    MathExpression edited = m_expression;
    bool naming = m_naming;
    bool taken = false;
    for (const QChar c : text) {
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        // True only right after the backslash, where a single printable character can complete a
        // symbol: a brace typed there gives an escaped brace rather than a group.
        const bool justStarted = naming && edited.cursor > 0 && edited.tex.at(edited.cursor - 1) == u'\\';
        if (naming && (letter || (justStarted && c.isPrint() && !c.isSpace()))) {
            // The letters of a command's name, or the one character of a symbol's (an escaped brace).
            edited = tex_expression::typedAsIs(edited, QString(c));
            // A letter may be followed by more of the name, while any other character completes
            // the command by itself.
            naming = letter;
            taken = true;
            continue;
        }
        // The character is not part of a name, so it ends one. With \pi, a blank and 2 typed, the
        // blank only closes the name and the 2 is then inserted as usual.
        const bool wasNaming = naming;
        naming = false;
        if (c == u'\\') {
            edited = tex_expression::startedCommand(edited);
            naming = true;
        } else if (c == u'{') {
            edited = tex_expression::openedGroup(edited);
        } else if (c == u'}' || c == u']') {
            edited = tex_expression::closedOver(edited, c);
        } else if (c == u'[') {
            edited = tex_expression::inserted(edited, QStringLiteral("[]"));
        } else if (const QString tex = texOfTyped(c); !tex.isEmpty()) {
            edited = tex_expression::inserted(edited, tex);
        } else if (c != u' ' || !wasNaming) {
            // A refused character is skipped and the rest of the text still goes in. A blank
            // outside a name is refused too, so typed alone it makes type() return false.
            continue;
        } // a blank ends a name, as in TeX
        taken = true;
    }
    if (!taken)
        return false;
    change(edited);
    // Must follow change(), which clears the flag; otherwise the next letter would no longer count
    // as part of the name.
    m_naming = naming;
    return true;
}

// With an input method, typed characters come as its committed text.
void MathKeyboard::inputMethodEvent(QInputMethodEvent* event) {
    // Only committed text is used; text still being composed is not shown in the line.
    type(event->commitString());
    event->accept();
}

QVariant MathKeyboard::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImHints:
        // Suggested words would get in the way of TeX, so prediction is turned off and Latin input
        // preferred.
        return int(Qt::ImhNoPredictiveText | Qt::ImhPreferLatin);
    case Qt::ImCursorRectangle:
        // The whole line stands in for the cursor, so an input method places itself by the line
        // and not by the bar.
        return m_field->geometry();
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void MathKeyboard::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The line's border colour depends on this widget's focus, but the line is a separate widget
    // and has to be repainted explicitly.
    m_field->update();
}

void MathKeyboard::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    m_field->update();
}
