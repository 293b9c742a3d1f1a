/*
 * Paints a grey band between two empty margins, in a widget whose fixed height is the sum of the
 * three.
 */
#include "widgets/my_divider.h"

#include "constants/app_state.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QPainter>

// At w = 360, with all flags false, the band is 3.6 and both margins are 12; compact makes them
// 7.2 above and 0 below.
DividerMetrics dividerMetrics(double w, bool thin, bool compact, bool largeScreen) {
    DividerMetrics m;
    m.band = thin ? w / 120 : (largeScreen ? w / 60 : w / 100);
    m.above = compact ? w / 50 : (largeScreen ? w / 40 : w / 30);
    m.below = compact ? 0 : m.above;
    return m;
}

MyDivider::MyDivider(bool thin, bool compact, QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(Translation::translate(QStringLiteral("Divider")));
    const DividerMetrics m = dividerMetrics(kitW(), thin, compact, isLargeScreen);
    // Keeps the band visible where a narrow window would bring it down to 0.
    m_band = std::max(1, px(m.band));
    m_above = px(m.above);
    m_below = px(m.below);
    setFixedHeight(m_above + m_band + m_below);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MyDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRect(0, m_above, width(), m_band), theme::dividerGrey);
}
