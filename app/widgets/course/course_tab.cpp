/*
 * Paints a checkable tab by hand: icon and label as one group, mirrored for right-to-left layouts.
 * The selected state is fixed at construction and decides font weight, colours and underline;
 * painting reads m_selected and not isChecked(), so a new look needs a new tab.
 */
#include "widgets/course/course_tab.h"

#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

const QColor idleLabel{0x35, 0x35, 0x35};

} // namespace

CourseTab::CourseTab(const QString& label, const QString& asset, bool selected, const Look& look,
                     QWidget* parent)
    : QAbstractButton(parent)
    , m_asset(asset)
    , m_selected(selected)
    , m_look(look) {
    setText(label);
    setAccessibleName(label);
    setCheckable(true);
    setChecked(selected);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(theme::font(look.fontSize, selected ? QFont::Bold : QFont::Medium));
}

QSize CourseTab::sizeHint() const {
    const QFontMetrics metrics(font());
    const int icon = metrics.height();
    // With a font height of 20 and a label 60 wide the hint is 20 + 6 + 60 + 8 = 94 by 36.
    return {icon + 6 + metrics.horizontalAdvance(text()) + 8, metrics.height() + 16};
}

QSize CourseTab::minimumSizeHint() const {
    return sizeHint();
}

void CourseTab::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = m_selected ? m_look.label : idleLabel;
    const QFontMetrics metrics(font());
    const int icon = metrics.height();
    const int room = icon + 6 + metrics.horizontalAdvance(text());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Icon and label are centred together in the tab's width.
    const int start = std::max(4, (width() - room) / 2);
    // The 4 pixels taken off the height keep the icon clear of the underline.
    const int top = (height() - 4 - icon) / 2;
    const QRect iconBox(rtl ? width() - start - icon : start, top, icon, icon);
    QPixmap picture = assetPixmap(m_asset, iconBox.size(), false, devicePixelRatioF());
    if (m_selected && !picture.isNull()) {
        QPainter tint(&picture);
        // SourceIn keeps the picture's alpha and replaces its colour, so one asset serves both
        // states.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(picture.rect(), m_look.icon);
    }
    painter.drawPixmap(iconBox, picture);
    painter.setPen(colour);
    painter.setFont(font());
    const int textStart = start + icon + 6;
    // Mirrored, the rectangle ends textStart before the right edge, which puts the right-aligned
    // label just left of the icon.
    const QRect label = rtl ? QRect(0, 0, width() - textStart, height() - 4)
                            : QRect(textStart, 0, width() - textStart, height() - 4);
    painter.drawText(label, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), text());
    if (m_selected)
        painter.fillRect(QRect(0, height() - 2, width(), 2), m_look.label);
}
