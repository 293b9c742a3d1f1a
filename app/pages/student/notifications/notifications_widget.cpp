/*
 * Presents one notification as a focusable card with its date, a shortened message and its sender
 * in quotes. A click or key press goes to open, which passes the full text to a bottom sheet if
 * the message has more than six words by wordCount. The full text is kept in m_text, because the
 * label may show only part of it.
 */
#include "pages/student/notifications/notifications_widget.h"

#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "pages/student/notifications/notification_bottom_sheet.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// Styles the label it is given and returns the same one, so that creation and styling fit in one
// expression.
QLabel* line(QLabel* label, double size, int weight, const QColor& colour) {
    label->setAccessibleName(label->text());
    label->setFont(theme::font(size, weight));
    label->setStyleSheet(
        QStringLiteral("color: %1; border: none; background: transparent;").arg(theme::css(colour)));
    return label;
}

} // namespace

NotificationsWidget::NotificationsWidget(QString date, QString message, QString from, QWidget* parent)
    : QFrame(parent)
    , m_text(std::move(message)) {
    setObjectName(QStringLiteral("NotificationsWidget"));
    setAccessibleName(m_text);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The id selector limits the white box and its border to the card itself.
    setStyleSheet(QStringLiteral("#NotificationsWidget { background: white; border: 1px solid %1; "
                                 "border-radius: 12px; }")
                      .arg(theme::css(theme::crumbGrey)));
    const double w = kitW();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(px(w / 30), px(w / 40), px(w / 30), px(w / 40));
    layout->setSpacing(px(w / 80));

    m_date = line(new QLabel(formatDate(date), this), w / 32, QFont::Normal, theme::subtleGrey);
    m_date->setObjectName(QStringLiteral("notificationDate"));
    layout->addWidget(m_date);

    auto* text = new ElidedLabel(m_text, this);
    m_message = line(text, w / 28, QFont::DemiBold, theme::darkGrey);
    m_message->setObjectName(QStringLiteral("notificationMessage"));
    // Set again because line() took the name from the label's text(), which need not be the whole
    // message in an elided label.
    m_message->setAccessibleName(m_text);
    layout->addWidget(m_message);

    m_from = line(new QLabel(QStringLiteral("'") + from + QStringLiteral("'"), this), w / 32, QFont::Normal,
                  theme::subtleGrey);
    m_from->setObjectName(QStringLiteral("notificationFrom"));
    layout->addWidget(m_from);
}

// Tries the form with milliseconds first, then the one without; text that parses as neither is
// returned unchanged. A time of 14:07 becomes 2:07 PM, with English month names in either
// language.
QString NotificationsWidget::formatDate(const QString& date) {
    QDateTime at = QDateTime::fromString(date, Qt::ISODateWithMs);
    if (!at.isValid())
        at = QDateTime::fromString(date, Qt::ISODate);
    if (!at.isValid())
        return date;
    // The wall-clock time of the text: no conversion to the local zone.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(at, QStringLiteral("dd MMM yyyy ,h:mm AP"));
}

// Counts spaces, not real words: an empty message gives 1, a double space adds one too many, and a
// line break adds nothing.
int NotificationsWidget::wordCount(const QString& message) {
    return int(message.count(QChar(u' '))) + 1;
}

void NotificationsWidget::open() {
    // Five spaces make six words and open nothing; a sixth space opens the sheet.
    if (wordCount(m_text) <= 6)
        return;
    // The builder captures a copy, so it does not depend on this card, which a rebuild of the list
    // may delete.
    const QString text = m_text;
    engine::detach(this,
                   engine::navigator().showBottomSheet([text] { return new NotificationBottomSheet(text); }));
}

void NotificationsWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        open();
    QFrame::mouseReleaseEvent(event);
}

void NotificationsWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        open();
        // Returning here leaves the key handled; other keys go to the base class, which ignores
        // them so that a parent can use them.
        return;
    }
    QFrame::keyPressEvent(event);
}
