/*
 * Arranges items in rows and starts a new row when the next item would not fit with the minimum
 * gap. heightForWidth() and setGeometry() share arrange(), the first to measure and the second to
 * place, so the height given for a width agrees with the rows placed in it.
 */
#include "widgets/levels/wrap_layout.h"

#include <QWidget>

WrapLayout::WrapLayout(QWidget* parent, int minimumGap)
    : QLayout(parent)
    , m_minimumGap(minimumGap) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(minimumGap);
}

// The layout owns its items; takeAt() returns null once the list is empty, which ends the loop.
WrapLayout::~WrapLayout() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void WrapLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

int WrapLayout::count() const {
    return int(m_items.size());
}

QLayoutItem* WrapLayout::itemAt(int index) const {
    // value() gives null for an index out of range, as callers that walk a QLayout expect.
    return m_items.value(index);
}

QLayoutItem* WrapLayout::takeAt(int index) {
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

QSize WrapLayout::sizeHint() const {
    return minimumSize();
}

// Only the largest single item counts, because rows can wrap down to one item each.
QSize WrapLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

Qt::Orientations WrapLayout::expandingDirections() const {
    return {};
}

bool WrapLayout::hasHeightForWidth() const {
    return true;
}

int WrapLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

void WrapLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrapLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int y = area.y();
    int index = 0;
    // Items that report themselves empty, such as hidden widgets, get neither a place nor a gap.
    QList<QLayoutItem*> visible;
    for (QLayoutItem* item : m_items)
        if (!item->isEmpty())
            visible.append(item);
    while (index < visible.size()) {
        // As many items as fit with the smallest gap; at least one.
        int rowWidth = 0;
        int end = index;
        while (end < visible.size()) {
            const int w = visible[end]->sizeHint().width();
            const int needed = rowWidth + (end > index ? m_minimumGap : 0) + w;
            if (end > index && needed > area.width())
                break;
            rowWidth = needed;
            ++end;
        }
        int itemsWidth = 0;
        int rowHeight = 0;
        for (int i = index; i < end; ++i) {
            itemsWidth += visible[i]->sizeHint().width();
            rowHeight = qMax(rowHeight, visible[i]->sizeHint().height());
        }
        const int n = end - index;
        // Two items of 30 in a width of 100 leave 40, shared as three gaps of about 13.3. A lone
        // item wider than the row gets a gap of 0.
        const double gap = qMax(0.0, double(area.width() - itemsWidth) / (n + 1));
        if (apply) {
            double x = area.x() + gap;
            for (int i = index; i < end; ++i) {
                const QSize size = visible[i]->sizeHint();
                QRect place(QPoint(int(x), y), size);
                // Mirrors the place within the row: in an area from 0 to 99, an item at 10 to 39
                // moves to 60 to 89.
                if (QWidget* w = visible[i]->widget(); w && w->isRightToLeft())
                    place.moveLeft(area.x() + area.right() - place.right());
                visible[i]->setGeometry(place);
                x += size.width() + gap;
            }
        }
        y += rowHeight;
        index = end;
        if (index < visible.size())
            y += spacing();
    }
    // The top margin is already part of y, so only the bottom one is added.
    return y - rect.y() + contentsMargins().bottom();
}
