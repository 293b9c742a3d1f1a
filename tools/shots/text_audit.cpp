/*
 * Measures the text of visible labels and buttons against the space they really have, and looks
 * for enabled controls that a screen reader could not name. audit collects the widgets, hands each
 * label to labelCut and each button to buttonCut, then runs the separate name check. Both
 * measuring functions first compare the text with the widget's own room and, if it fits, pass the
 * text's box to clippedByAncestor. Nothing is cached or changed in the widgets; results depend on
 * their current geometry, so the page must be shown and laid out before the call.
 */
#include "text_audit.h"

#include "widgets/kit_support.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QtMath>

#include <algorithm>
#include <optional>

namespace tour {

namespace {

// Rounding of fractional advances and antialiased edges: a pixel is no cut.
constexpr int slack = 1;

// Builds the label used in findings from the class name plus the object name, or the first named
// ancestor: an unnamed QLabel somewhere inside "priceRow" becomes "QLabel in priceRow". With no
// name up to the top, the class name stands alone.
QString nameOf(const QWidget* w) {
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        return name + u' ' + w->objectName();
    // The nearest ancestor with a name says where an unnamed widget stands.
    for (const QWidget* up = w->parentWidget(); up; up = up->parentWidget())
        if (!up->objectName().isEmpty())
            return name + QStringLiteral(" in ") + up->objectName();
    return name;
}

// Chooses how labelCut measures: markup has to be laid out as a document, because plain font
// metrics would count the tags as letters.
bool isRichText(const QLabel* label) {
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// Whether the widget stands where a scrolled area shows part of it: the area's viewport and
// whatever lies beyond clip on purpose.
bool isViewport(const QWidget* w) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
    return area && area->viewport() == w;
}

// The text's box inside the widget, and whether a widget around it (below the nearest scrolled area)
// cuts that box.
std::optional<Finding> clippedByAncestor(const QWidget* w, const QRect& textBox, const QString& text) {
    // The walk starts at the parent and stops at a viewport or window without measuring it. The
    // innermost widget that cuts the box is the one reported.
    for (const QWidget* up = w->parentWidget(); up && !isViewport(up) && !up->isWindow();
         up = up->parentWidget()) {
        // mapTo needs a real ancestor, which climbing by parentWidget guarantees. Only x is
        // compared: in a parent 100 px wide the room runs from -1 to 100, so a box at x 40 that is
        // 61 wide ends at 100 and passes, while one 62 wide ends at 101 and is reported.
        const QRect inside(w->mapTo(up, textBox.topLeft()), textBox.size());
        const QRect room = up->rect().adjusted(-slack, -slack, slack, slack);
        if (inside.left() < room.left() || inside.right() > room.right())
            return Finding{Finding::CutOff, nameOf(w), text,
                           QStringLiteral("its text spans x %1..%2 in %3, which is %4 px wide")
                               .arg(inside.left())
                               .arg(inside.right())
                               .arg(nameOf(up))
                               .arg(up->width())};
    }
    return std::nullopt;
}

std::optional<Finding> labelCut(const QLabel* label) {
    const QString text = label->text();
    if (text.trimmed().isEmpty() || qobject_cast<const ElidedLabel*>(label) || text.contains(QChar(0x2026)))
        return std::nullopt;
    // QLabel keeps its margin inside the contents rectangle, so it comes off all four sides before
    // anything is compared.
    const int m = label->margin();
    const QRect room = label->contentsRect().adjusted(m, m, -m, -m);
    const QFontMetrics metrics(label->font());
    QSize needs;
    if (isRichText(label)) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        // The document's default margin would otherwise be added to the measured size.
        document.setDocumentMargin(0);
        document.setHtml(text);
        // The width must be set before size() is read, since the height depends on where the lines
        // break.
        if (label->wordWrap())
            document.setTextWidth(room.width());
        needs = QSize(qCeil(label->wordWrap() ? room.width() : document.idealWidth()),
                      qCeil(document.size().height()));
    } else if (label->wordWrap()) {
        // The tall rectangle leaves the height unbounded, and max keeps the width positive when
        // the label has no room at all. The width is then capped to the room, so a wrapped label
        // can fail on height alone.
        needs = metrics
                    .boundingRect(QRect(0, 0, std::max(1, room.width()), 100000),
                                  Qt::TextWordWrap | int(label->alignment()), text)
                    .size();
        needs.setWidth(std::min(needs.width(), room.width()));
    } else {
        // The alignment moves the result around inside the huge rectangle, but only its size is
        // kept.
        needs = metrics.boundingRect(QRect(0, 0, 100000, 100000), int(label->alignment()), text).size();
    }
    // A line may lose part of its descent to a tight box; more than that hides letters.
    const int heightSlack = std::max(slack, metrics.descent());
    // With a room of 40x14 and a descent of 4, a text 41 px wide and 18 px high still passes; 42
    // px of width or 19 px of height is a cut.
    if (needs.width() > room.width() + slack || needs.height() > room.height() + heightSlack)
        return Finding{Finding::CutOff, nameOf(label), text,
                       QStringLiteral("needs %1x%2 px, has %3x%4%5")
                           .arg(needs.width())
                           .arg(needs.height())
                           .arg(room.width())
                           .arg(room.height())
                           .arg(label->wordWrap() ? QStringLiteral(" (word-wrapped)") : QString())};
    // The text fits its own label here, but may still be cut further out, so its box is placed as
    // the alignment and layout direction put it.
    const QRect box = QStyle::alignedRect(label->layoutDirection(), label->alignment(), needs, room);
    return clippedByAncestor(label, box, text);
}

std::optional<Finding> buttonCut(const QAbstractButton* button) {
    QString text = button->text();
    // Drops mnemonic markers, which take no width: "&Save" is measured as "Save". In "A && B" only
    // the second ampersand matches, leaving the "A & B" that is drawn.
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    if (text.trimmed().isEmpty() || text.contains(QChar(0x2026)))
        return std::nullopt;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    // Buttons of other kinds keep their whole rectangle as room; for the three below the style
    // subtracts frames or indicators, using the state filled into the option.
    QRect room = button->rect();
    QStyle* style = button->style();
    if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    } else if (qobject_cast<const QCheckBox*>(button)) {
        room = style->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
    } else if (qobject_cast<const QRadioButton*>(button)) {
        room = style->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
    }
    // The icon and 4 px more come off the left: a room of 100 px with a 16 px icon leaves 80 for
    // the text.
    if (!button->icon().isNull())
        room.setLeft(room.left() + button->iconSize().width() + 4);
    const QFontMetrics metrics(button->font());
    const QSize needs(metrics.horizontalAdvance(text), metrics.height());
    if (needs.width() > room.width() + slack)
        return Finding{Finding::CutOff, nameOf(button), text,
                       QStringLiteral("needs %1 px, has %2").arg(needs.width()).arg(room.width())};
    const QRect box =
        QStyle::alignedRect(button->layoutDirection(), Qt::AlignCenter,
                            QSize(needs.width(), std::min(needs.height(), room.height())), room);
    return clippedByAncestor(button, box, text);
}

// Whether a person can press, type into or tab to the widget.
bool isControl(const QWidget* w) {
    // Checked before the type tests, because the line edit inside a spin box or an editable combo
    // box would otherwise count as a control of its own.
    for (const QWidget* up = w->parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<const QComboBox*>(up) || qobject_cast<const QAbstractSpinBox*>(up) ||
            qobject_cast<const QScrollBar*>(up))
            return false; // a part of a control, named with it
    const bool textEditor = qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
    // Must come before the slider test below, since QScrollBar is a QAbstractSlider. Text editors
    // are scroll areas too, hence their exemption; they count only while editable.
    if (qobject_cast<const QScrollBar*>(w) || qobject_cast<const QTabBar*>(w) || isViewport(w) ||
        (qobject_cast<const QAbstractScrollArea*>(w) && !textEditor))
        return false;
    if (const auto* edit = qobject_cast<const QTextEdit*>(w))
        return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(w))
        return !edit->isReadOnly();
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
        qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
        qobject_cast<const QAbstractSlider*>(w))
        return true;
    // A selectable text takes the focus to be copied from, and reads out as its text.
    if (qobject_cast<const QLabel*>(w) && !qobject_cast<const TapLabel*>(w))
        return false;
    // Remaining widgets, TapLabel included, are judged by focus policy: StrongFocus contains the
    // TabFocus bit, ClickFocus does not.
    return (w->focusPolicy() & Qt::TabFocus) != 0;
}

// An explicitly set name wins; otherwise the accessibility interface supplies one, which for a
// button can come from its text. Without an interface the result is empty, and audit treats that
// as a missing name.
QString accessibleNameOf(QWidget* w) {
    if (!w->accessibleName().trimmed().isEmpty())
        return w->accessibleName();
    if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w))
        return face->text(QAccessible::Name);
    return {};
}

// Fills the text of a NoName finding. An empty line edit gives its placeholder, since that is what
// shows; kinds not handled here, such as combo boxes, give an empty string.
QString visibleTextOf(const QWidget* w) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->text().isEmpty() ? edit->placeholderText() : edit->text();
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    return {};
}

} // namespace

QString Finding::describe() const {
    const QString what = kind == CutOff ? QStringLiteral("cut off") : QStringLiteral("no accessible name");
    // One arg call with all four strings replaces the markers in a single pass, so a "%1" inside a
    // widget's text is not expanded again.
    return QStringLiteral("%1: %2 \"%3\" (%4)").arg(what, widget, text, detail);
}

QList<Finding> audit(QWidget* root) {
    QList<Finding> findings;
    // findChildren searches all depths but leaves out the root, so the list is seeded with it.
    QList<QWidget*> widgets{root};
    widgets += root->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        // isVisible is also false when an ancestor is hidden, so a page that was never shown
        // yields no findings.
        if (!w->isVisible())
            continue;
        std::optional<Finding> cut;
        if (const auto* label = qobject_cast<const QLabel*>(w))
            cut = labelCut(label);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            cut = buttonCut(button);
        if (cut)
            findings.append(*cut);
        // Independent of the cut test, so one button can yield two findings, the cut first. A
        // disabled control is excused from having a name, but its text has still been measured
        // above.
        if (w->isEnabled() && isControl(w) && accessibleNameOf(w).trimmed().isEmpty())
            findings.append(Finding{Finding::NoName, nameOf(w), visibleTextOf(w),
                                    QStringLiteral("a control without a name for screen readers")});
    }
    return findings;
}

} // namespace tour
