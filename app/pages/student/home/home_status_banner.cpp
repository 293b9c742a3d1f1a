/*
 * Draws the payment state of a Home as one centred label in a rounded frame and turns a click or
 * key press into a push of the billing route. Colour and tab are fixed in the constructor from the
 * Home passed in, so new data needs a new banner. Whether the label exists depends on the server
 * flag at construction, and painting relies on that.
 */
#include "pages/student/home/home_status_banner.h"

#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

HomeStatusBanner::HomeStatusBanner(const models::home::Home& home, QWidget* parent)
    : QWidget(parent)
    , m_colour(colourOf(home.color.value_or(QString())))
    , m_tab(home.toDebt.value_or(0) == 1 ? 1 : 2) {
    setObjectName(QStringLiteral("statusBanner"));
    auto* layout = new QVBoxLayout(this);
    // The early return leaves m_label null, sets no focus policy and fixes the height at 0;
    // paintEvent tests the null label before it uses it.
    if (!serverIsLiveIsTrue()) {
        layout->setContentsMargins(0, 0, 0, 0);
        setFixedHeight(0);
        return;
    }
    const double w = kitW();
    layout->setContentsMargins(px(w / 25), px(8), px(w / 25), px(8));
    QString amount = home.amount.value_or(QString()) + u' ' + Translation::translate(QStringLiteral("KD"));
    // After Arabic words the amount and its currency would swap places; isolated left to right they
    // read as every other price does.
    if (kitIsArabic())
        amount = QChar(0x2066) + amount + QChar(0x2069);
    const QString text = Translation::translate(home.status.value_or(QString())) + amount;
    m_label = new QLabel(text, this);
    m_label->setObjectName(QStringLiteral("statusText"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setFont(theme::font(w / 30, QFont::DemiBold));
    m_label->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(m_colour)));
    m_label->setContentsMargins(px(8), px(8), px(8), px(8));
    layout->addWidget(m_label);
    setAccessibleName(text);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

QColor HomeStatusBanner::colourOf(const QString& color) {
    if (color == u"green")
        return QColor(0x27, 0xAE, 0x60);
    if (color == u"red")
        return QColor(0xF4, 0x43, 0x36);
    return QColor(0xF8, 0x8B, 0x25);
}

void HomeStatusBanner::onTap() {
    // The flag is read again at each tap, so a banner built while the server was live stops
    // navigating once it no longer is.
    if (!serverIsLiveIsTrue())
        return;
    engine::detach(this, engine::navigator().pushNamed(RouteName::billing, m_tab));
}

void HomeStatusBanner::paintEvent(QPaintEvent*) {
    if (!m_label)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_colour, 1));
    p.setBrush(Qt::white);
    // A pen of width 1 is centred on its path; moving each edge in by half a pixel keeps the whole
    // border inside the label's area.
    p.drawRoundedRect(QRectF(m_label->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

void HomeStatusBanner::mouseReleaseEvent(QMouseEvent* event) {
    // The release counts only inside the banner, so a press that is dragged off it does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        onTap();
}

void HomeStatusBanner::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        onTap();
    else
        QWidget::keyPressEvent(event);
}
