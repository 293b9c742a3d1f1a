/*
 * Draws a column of white dashes whose count and size are fixed from the kit width at
 * construction, so later resizing only moves the column.
 */
#include "widgets/dash_line_view.h"

#include "constants/app_state.h"
#include "widgets/kit_support.h"

#include <QPainter>

#include <cmath>

// On a small screen a width of 420 gives 3 segments, each 1.05 wide and 4.2 high; a width below
// 140 gives none.
DashMetrics dashMetrics(double w, bool largeScreen) {
    return {int(std::floor(w / (largeScreen ? 190 : 140))), w / 400, largeScreen ? w / 170 : w / 100};
}

DashLineView::DashLineView(QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(QStringLiteral("Dashed line"));
    const DashMetrics m = dashMetrics(kitW(), isLargeScreen);
    m_segments = m.segments;
    m_width = m.width;
    m_height = m.height;
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

QSize DashLineView::sizeHint() const {
    // Each segment counts with its gap of 1: 3 segments of 4.2 need 15.6, rounded up to 16.
    return {std::max(1, int(std::ceil(m_width))), int(std::ceil(m_segments * (m_height + 1)))};
}

void DashLineView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double column = m_segments * (m_height + 1);
    // Negative when the widget is shorter than the column, which then loses the same amount at
    // both ends.
    double y = (height() - column) / 2;
    for (int i = 0; i < m_segments; ++i) {
        y += 1;
        painter.fillRect(QRectF((width() - m_width) / 2, y, m_width, m_height), Qt::white);
        y += m_height;
    }
}
