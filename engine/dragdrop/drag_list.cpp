/*
 * Keeps row widgets in a vertical layout and reorders them by pointer or keyboard. An event filter
 * on the rows and their controls feeds both ways: a press notes the row, motion past the drag
 * distance starts the drag and places the marker, and the release takes its target from dropIndex.
 * Both ways end in move, which changes m_rows and the layout before it calls the handler. The two
 * must keep the same order, since dropIndex reads the rows' geometry by index.
 */
#include "engine/dragdrop/drag_list.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace engine {

namespace {

QScrollArea* scrollAreaAround(QWidget* widget) {
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w))
            return area;
    return nullptr;
}

} // namespace

DragList::DragList(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_marker(new QWidget(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The line where a dragged row would land.
    m_marker->setObjectName(QStringLiteral("dragListMarker"));
    // The marker lies over the rows and would otherwise take mouse events meant for them.
    m_marker->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A plain child widget paints no background of its own; this fills it with the Window colour
    // set below.
    m_marker->setAutoFillBackground(true);
    QPalette palette = m_marker->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
    m_marker->setPalette(palette);
    m_marker->hide();
}

DragList::~DragList() = default;

void DragList::setSpacing(int spacing) {
    m_layout->setSpacing(spacing);
}

// The rows passed in must be new widgets: one that the list already holds would still be deleted
// by the deleteLater below.
void DragList::setRows(const QList<QWidget*>& rows) {
    // Read before the old rows are hidden, because hiding the focused widget takes its focus away.
    // A place left by a keyboard move goes first.
    const int focusAt = m_focusAfter >= 0 ? m_focusAfter : rowHoldingFocus();
    m_focusAfter = -1;
    endDrag();
    for (QWidget* old : std::as_const(m_rows)) {
        old->removeEventFilter(this);
        m_layout->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    m_rows = rows;
    for (QWidget* row : std::as_const(m_rows)) {
        row->setParent(this);
        row->installEventFilter(this);
        // A control of the row (its settings button) takes the arrow keys for itself otherwise.
        for (QWidget* control : row->findChildren<QWidget*>())
            control->installEventFilter(this);
        m_layout->addWidget(row);
        row->show();
    }
    // Rows parented after the marker are stacked above it and would cover it.
    m_marker->raise();
    if (focusAt >= 0 && focusAt < count())
        m_rows.at(focusAt)->setFocus(Qt::OtherFocusReason);
}

int DragList::indexOfRow(const QObject* object) const {
    for (int i = 0; i < count(); ++i)
        if (m_rows.at(i) == object)
            return i;
    return -1;
}

int DragList::rowHoldingFocus() const {
    const QWidget* focus = QApplication::focusWidget();
    for (int i = 0; i < count(); ++i)
        if (focus && (focus == m_rows.at(i) || m_rows.at(i)->isAncestorOf(focus)))
            return i;
    return -1;
}

// Three movable rows, each 40 high without spacing, have their middles at 19, 59 and 99. Row 0 let
// go at y = 70 finds slot 2, before the third row, and the result is 1: it ends up between the
// other two.
int DragList::dropIndex(int from, int y) const {
    const int movable = movableCount();
    if (movable == 0)
        return from;
    // The slot before the first row whose middle lies below the pointer; past them all, the slot
    // before the filler.
    int slot = movable;
    for (int i = 0; i < movable; ++i) {
        if (y < m_rows.at(i)->geometry().center().y()) {
            slot = i;
            break;
        }
    }
    // Slots are counted with the dragged row still in place; taking it out moves every later slot
    // up by one.
    const int to = slot > from ? slot - 1 : slot;
    return std::clamp(to, 0, movable - 1);
}

void DragList::showMarker(int from, int y) {
    const int to = dropIndex(from, y);
    // Above the row that will follow the moved one, or below the row it will follow.
    const QRect target = m_rows.at(to)->geometry();
    // Half the spacing puts the line in the middle of the gap: 4 pixels from the target row's edge
    // when the spacing is 8.
    const int at =
        to > from ? target.bottom() + m_layout->spacing() / 2 : target.top() - m_layout->spacing() / 2;
    const int thickness = 3;
    // Above a first row at the top edge the line would start at -1, so it is held at 0.
    m_marker->setGeometry(0, std::max(0, at - thickness / 2), width(), thickness);
    m_marker->setVisible(to != from);
    m_marker->raise();
    if (QScrollArea* area = scrollAreaAround(this)) {
        const QPoint inArea = mapTo(area->widget(), QPoint(width() / 2, y));
        // Scrolls until the pointer has 40 pixels of room above and below, so a drag near the edge
        // brings further rows into view.
        area->ensureVisible(inArea.x(), inArea.y(), 0, 40);
    }
}

void DragList::endDrag() {
    m_dragFrom = -1;
    m_dragging = false;
    m_marker->hide();
}

// Both indexes must be those of movable rows. The handler runs last and may delete the list, so
// neither this method nor its callers touch a member afterwards.
void DragList::move(int from, int to, bool keepFocus) {
    QWidget* row = m_rows.at(from);
    m_rows.move(from, to);
    m_layout->removeWidget(row);
    // The marker is a child but not in the layout, so layout positions equal row indexes.
    m_layout->insertWidget(to, row);
    if (keepFocus) {
        // Set before the handler runs, since a setRows called from it reads this place.
        m_focusAfter = to;
        if (QScrollArea* area = scrollAreaAround(this))
            area->ensureWidgetVisible(row);
    }
    // A copy: the handler may set new rows, or delete this list.
    const MoveHandler onMove = m_onMove;
    if (onMove)
        onMove(from, m_listIndex, to, m_listIndex);
}

// isAncestorOf is false for the row itself, so this finds controls only.
int DragList::rowAround(const QObject* object) const {
    const auto* widget = qobject_cast<const QWidget*>(object);
    for (int i = 0; widget && i < count(); ++i)
        if (m_rows.at(i)->isAncestorOf(widget))
            return i;
    return -1;
}

bool DragList::keyPressed(int index, QKeyEvent* key) {
    if (key->key() == Qt::Key_Escape && dragging()) {
        endDrag();
        return true;
    }
    // Arrow keys on the keypad carry an extra modifier, which is masked out; Alt+Shift+Up still
    // does not count.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::AltModifier || (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down))
        return false;
    const int to = index + (key->key() == Qt::Key_Up ? -1 : 1);
    // With four rows the last is the filler and three can move: Alt+Down on row 2 gives 3 and is
    // refused, as is either key on the filler.
    if (index < movableCount() && to >= 0 && to < movableCount())
        move(index, to, true);
    return true; // at either end the key does nothing else
}

bool DragList::eventFilter(QObject* watched, QEvent* event) {
    const int index = indexOfRow(watched);
    if (index < 0) {
        // Keys pressed in a row's control; its mouse events reach the row itself.
        if (event->type() == QEvent::KeyPress)
            if (const int owner = rowAround(watched); owner >= 0)
                return keyPressed(owner, static_cast<QKeyEvent*>(event));
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton && index < movableCount()) {
            m_dragFrom = index;
            m_pressAt = press->globalPosition().toPoint();
            m_dragging = false;
        }
        return false; // the row still sees its press
    }
    case QEvent::MouseMove: {
        auto* motion = static_cast<QMouseEvent*>(event);
        // A move event names no single button, so the held ones are checked through buttons().
        if (m_dragFrom < 0 || !(motion->buttons() & Qt::LeftButton))
            return false;
        const QPoint global = motion->globalPosition().toPoint();
        // The distance matters only until the drag starts; coming back near the press point does
        // not end it.
        if (!m_dragging && (global - m_pressAt).manhattanLength() < QApplication::startDragDistance())
            return false;
        m_dragging = true;
        showMarker(m_dragFrom, mapFromGlobal(global).y());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() != Qt::LeftButton || m_dragFrom < 0)
            return false;
        // Copied out first because endDrag resets both, and endDrag has to come before move, whose
        // handler may delete the list.
        const bool dragged = m_dragging;
        const int from = m_dragFrom;
        const int to = dropIndex(from, mapFromGlobal(release->globalPosition().toPoint()).y());
        endDrag();
        if (!dragged)
            return false; // a tap
        if (to != from)
            move(from, to, false);
        return true; // a drag is no tap
    }
    case QEvent::KeyPress:
        return keyPressed(index, static_cast<QKeyEvent*>(event));
    default:
        return false;
    }
}

} // namespace engine
