/*
 * Paints one clickable menu entry in either of two shapes, a wide row or a square tile, from the
 * same icon and translated text. The constructor sets up the row, and setTile switches font, size
 * limits and the m_tile flag, which sizeHint and paintEvent read to choose their branch. Row
 * measures come from the kit width at construction, so m_iconSize and m_gap stay as they were if
 * that width changes later.
 */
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
    // An empty action is left unconnected, because a click would otherwise call an empty
    // std::function, which throws. The entry then still reacts to clicks but runs nothing itself.
    if (onTap)
        connect(this, &QAbstractButton::clicked, this, std::move(onTap));
}

void DrawerItem::setTile(bool tile) {
    m_tile = tile;
    const double w = kitW();
    if (tile) {
        // Three to a row inside the side menu, which is a little over two thirds of the window.
        setFont(theme::font(w / 38, QFont::Medium));
        // With a kit width of 540 a tile is 100 wide, so three take 300 of the roughly 360 that
        // two thirds of the width gives, leaving 60 for spacing.
        setFixedSize(px(w / 5.4), px(w / 5.4));
    } else {
        setFont(theme::font(w / 26, QFont::Medium));
        // setFixedSize pinned both the minimum and the maximum width. Both must be released here,
        // or an entry turned back into a row would keep the tile's width.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setFixedHeight(px(w / 8));
    }
    updateGeometry();
    update();
}

// A row needs three gaps: before the icon, between icon and text, and after the text. With a gap
// of 10, an icon of 20 and a text of 100 that is 150, and paintEvent then leaves exactly 100 for
// the text.
QSize DrawerItem::sizeHint() const {
    if (m_tile)
        return size();
    const int textWidth = fontMetrics().horizontalAdvance(text());
    return {2 * m_gap + m_iconSize + m_gap + textWidth, height()};
}

QSize DrawerItem::minimumSizeHint() const {
    return sizeHint();
}

void DrawerItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_tile) {
        painter.setPen(QPen(theme::shimmerBase, 1));
        painter.setBrush(Qt::white);
        // The one-pixel pen is centred on its path, so the half-pixel inset keeps the whole border
        // inside the widget and sharp on the pixel grid.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        // For a tile 100 high the badge is 40 across and starts at 12, and the icon, inset by a
        // quarter of the badge on each side, is 20.
        const int badge = height() * 2 / 5;
        const QRect badgeBox((width() - badge) / 2, height() / 8, badge, badge);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::lightGrey);
        painter.drawEllipse(badgeBox);
        const QRect iconBox = badgeBox.adjusted(badge / 4, badge / 4, -badge / 4, -badge / 4);
        painter.drawPixmap(iconBox, assetPixmap(m_icon, iconBox.size(), false, devicePixelRatioF()));
        painter.setPen(theme::darkGrey);
        painter.setFont(font());
        const QRect textBox(4, badgeBox.bottom() + height() / 14, width() - 8,
                            height() - badgeBox.bottom() - 4);
        painter.drawText(textBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
        return;
    }
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (!isEnabled())
        painter.setOpacity(0.4);
    // Right to left mirrors the row. At width 200 with a gap of 10 and an icon of 20, the icon
    // starts at 170 and the text box runs from 10 to 160, so the gap between them stays 10.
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
        // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's right and
        // bottom edges, hence the smaller rectangle.
        painter.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 4, 4);
    }
}
