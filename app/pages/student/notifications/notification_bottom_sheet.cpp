/*
 * Shows one message in a sheet frame as wrapped rich text, which is what allows the wider line
 * height.
 */
#include "pages/student/notifications/notification_bottom_sheet.h"

#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QVBoxLayout>

NotificationBottomSheet::NotificationBottomSheet(QString message, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("NotificationBottomSheet"));
    setAccessibleName(message);
    const double w = kitW();
    SheetFrame* frame = fillWithSheet(this, 30, px(w / 20));

    const double size = w / 26;
    // A line height of one and a half times the font size.
    const QString html = QStringLiteral("<p style=\"line-height:150%;\">%1</p>")
                             .arg(message.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")));
    m_message = new QLabel(html, frame);
    m_message->setObjectName(QStringLiteral("notificationFullText"));
    m_message->setTextFormat(Qt::RichText);
    // The plain message, because the label's own text holds the paragraph markup.
    m_message->setAccessibleName(message);
    m_message->setWordWrap(true);
    m_message->setFont(theme::font(size, QFont::DemiBold));
    m_message->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::darkGrey)));
    frame->layout()->addWidget(m_message);
}
