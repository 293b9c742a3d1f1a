#include "widgets/drawer_item.h"

#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QPainter>

DrawerItem::DrawerItem(const QString& icon, const QString& titleKey, std::function<void()> onTap,
                       QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_titleKey(titleKey) {
    const double w = kitW();
    m_iconSize = px(w / 16);
    m_gap = px(w / 30);
    setText(Translation::translate(titleKey));
    setAccessibleName(text());
    setFont(theme::font(w / 26, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(px(w / 8));
    if (onTap)
        connect(this, &QAbstractButton::clicked, this, std::move(onTap));
}

QSize DrawerItem::sizeHint() const {
    const int textWidth = fontMetrics().horizontalAdvance(text());
    return {2 * m_gap + m_iconSize + m_gap + textWidth, height()};
}

QSize DrawerItem::minimumSizeHint() const {
    return sizeHint();
}

void DrawerItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (!isEnabled())
        painter.setOpacity(0.4);
    const QRect iconBox(rtl ? width() - m_gap - m_iconSize : m_gap, (height() - m_iconSize) / 2, m_iconSize,
                        m_iconSize);
    painter.drawPixmap(iconBox, assetPixmap(m_icon, iconBox.size(), false, devicePixelRatioF()));
    const int textStart = m_gap + m_iconSize + m_gap;
    const QRect textBox = rtl ? QRect(m_gap, 0, width() - textStart - m_gap, height())
                              : QRect(textStart, 0, width() - textStart - m_gap, height());
    painter.setPen(theme::darkGrey);
    painter.setFont(font());
    painter.drawText(textBox, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), text());
    painter.setOpacity(1.0);
    if (hasFocus()) {
        painter.setPen(QPen(theme::primary, 1, Qt::DotLine));
        painter.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 4, 4);
    }
}
