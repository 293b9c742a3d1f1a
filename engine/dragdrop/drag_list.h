#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QKeyEvent;
class QVBoxLayout;

namespace engine {

// One column of row widgets that a person puts in a new order: by dragging a row with the left
// button, or with Alt+Up and Alt+Down while the focus is in a row. The last row is the filler: it
// stays last, cannot be moved, and nothing is dropped after it.
//
// The list moves the row on screen at once and then reports the move; the owner changes its
// records and may hand over new rows (setRows), which keep the focus at the moved row's place.
// The pointer is tracked by the list itself rather than through QDrag: a drag never leaves the
// list, and it behaves the same on every platform plugin, offscreen included.
class DragList : public QWidget {
    Q_OBJECT
public:
    // (old item index, old list index, new item index, new list index); the new item index is the
    // row's place once it has been taken out and put back.
    using MoveHandler = std::function<void(int oldItem, int oldList, int newItem, int newList)>;

    explicit DragList(QWidget* parent = nullptr);
    ~DragList() override;

    // The rows, the filler last; the list takes them. The rows it held are deleted on a later turn,
    // since the one that reported a move may still be handling its event.
    void setRows(const QList<QWidget*>& rows);
    QList<QWidget*> rows() const { return m_rows; }
    int count() const { return static_cast<int>(m_rows.size()); }

    void setMoveHandler(MoveHandler handler) { m_onMove = std::move(handler); }
    // The list's own index in its owner's lists, reported with every move (0 by default).
    void setListIndex(int index) { m_listIndex = index; }
    void setSpacing(int spacing);

    // The place where a drag let go at `y` (in the list's coordinates) puts the row at `from`.
    int dropIndex(int from, int y) const;
    // Whether a drag runs.
    bool dragging() const { return m_dragFrom >= 0 && m_dragging; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int movableCount() const { return m_rows.isEmpty() ? 0 : static_cast<int>(m_rows.size()) - 1; }
    int indexOfRow(const QObject* object) const;
    // The row that holds `object` among its controls; -1: none.
    int rowAround(const QObject* object) const;
    // Alt+Up, Alt+Down and Escape for the row at `index`; true when the key was the list's.
    bool keyPressed(int index, QKeyEvent* key);
    int rowHoldingFocus() const;
    void move(int from, int to, bool keepFocus);
    void showMarker(int from, int y);
    void endDrag();

    QVBoxLayout* m_layout;
    QList<QWidget*> m_rows;
    MoveHandler m_onMove;
    int m_listIndex = 0;
    // The pressed row and where, and whether the pointer went far enough to drag it.
    int m_dragFrom = -1;
    QPoint m_pressAt;
    bool m_dragging = false;
    QWidget* m_marker;
    // After a move by the keyboard: the place whose row takes the focus when new rows come.
    int m_focusAfter = -1;
};

} // namespace engine
