/*
 * Shows the time left until an expiry string as "DD:HH:MM" on a red rounded ground. The
 * constructor builds the labels at zero and queues start(), which parses the string, measures the
 * gap to the clock once and starts a one-second timer. From then on addTime1() only subtracts from
 * the stored duration, so later clock changes have no effect. Each change of that duration is
 * followed by showDuration(), which rewrites the label.
 */
#include "widgets/cards/package_duration_widget.h"

#include "constants/app_state.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Pads to at least two digits and never cuts: 5 gives "05", 120 gives "120".
QString twoDigits(qint64 value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QLabel* cell(const QString& text, double size, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(theme::font(size, QFont::Bold));
    card_parts::setTextColour(label, Qt::white);
    return label;
}

} // namespace

PackageDurationWidget::PackageDurationWidget(QString expiredAt, bool fromHome, QWidget* parent)
    : QFrame(parent)
    , m_expiredAt(std::move(expiredAt)) {
    setObjectName(QStringLiteral("PackageDurationWidget"));
    const double w = kitW();
    const double width = isLargeScreen ? w / 7 : (fromHome ? w / 4.6 : w / 3.5);
    setFixedWidth(px(width));
    auto* column = new QVBoxLayout(this);
    const int inset = px(w / 120);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(0);
    const double size = isLargeScreen ? w / 60 : w / 34;
    m_time = cell(QString(), size, this);
    m_time->setObjectName(QStringLiteral("packageCountdownTime"));
    column->addWidget(m_time);
    auto* units = new QWidget(this);
    auto* unitRow = new QHBoxLayout(units);
    unitRow->setContentsMargins(0, 0, 0, 0);
    for (const char* unit : {"Day", "Hr", "Min"})
        unitRow->addWidget(cell(Translation::translate(QString::fromLatin1(unit)), size * 0.8, units), 1);
    column->addWidget(units);
    // Shows "00:00:00", which also stays on screen when start() finds an unreadable or past
    // expiry.
    showDuration();
    // The start value is taken once, after the first frame.
    QTimer::singleShot(0, this, [this] { start(); });
}

PackageDurationWidget::~PackageDurationWidget() {
    if (m_timer1)
        m_timer1->stop();
}

// Returns a reference to one shared function, so assigning to it changes the clock of every
// countdown that starts afterwards.
std::function<QDateTime()>& PackageDurationWidget::clock() {
    static std::function<QDateTime()> now;
    return now;
}

// With 1 day, 2 h, 3 min and 45 s left, hoursTotal is 26 and minutesTotal 1563, which split into
// 1, 2 and 3; the result is 93780 s.
std::chrono::seconds PackageDurationWidget::difference(const QDateTime& now, const QDateTime& expiry) {
    const qint64 remaining = now.msecsTo(expiry) * 1000; // microseconds
    const qint64 hoursTotal = remaining / 3600000000LL;
    const qint64 minutesTotal = remaining / 60000000LL;
    const qint64 days = hoursTotal / 24;
    // The C++ remainder keeps the sign of its left operand, so adding 24 brings it into 0..23: one
    // hour past the end gives 23.
    const qint64 hours = ((hoursTotal % 24) + 24) % 24;
    const qint64 minutes = ((minutesTotal % 60) + 60) % 60;
    qDebug().noquote() << "days : " << days;
    qDebug().noquote() << "hours : " << hoursTotal;
    qDebug().noquote() << "temp hours : " << hours;
    qDebug().noquote() << "minutes : " << minutesTotal;
    qDebug().noquote() << "temp minutes : " << minutes;
    return std::chrono::hours(days * 24 + hours) + std::chrono::minutes(minutes);
}

void PackageDurationWidget::start() {
    const QDateTime expiry = QDateTime::fromString(m_expiredAt, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!expiry.isValid())
        return;
    const auto& now = clock();
    const QDateTime current = now ? now() : QDateTime::currentDateTime();
    // An end already past shows zero; the split alone would show hours and minutes left.
    if (expiry <= current)
        return;
    // reset1() copies this value, so it has to be set first. The timer ticks only from the event
    // loop, after reset1() has run.
    m_countdownDuration1 = difference(current, expiry);
    startTimer1();
    reset1();
}

void PackageDurationWidget::startTimer1() {
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("packageCountdownTimer"));
    m_timer1->setInterval(std::chrono::seconds(1));
    connect(m_timer1, &QTimer::timeout, this, &PackageDurationWidget::addTime1);
    m_timer1->start();
}

void PackageDurationWidget::addTime1() {
    // Tested before it is stored, so the duration never goes negative. From 60 s, the 60th tick
    // shows zero and the 61st ends the timer.
    const auto s = m_duration1 - std::chrono::seconds(1);
    if (s < std::chrono::seconds(0)) {
        if (m_timer1) {
            m_timer1->stop();
            // This runs inside the timer's own timeout signal, so deletion waits for the event
            // loop.
            m_timer1->deleteLater();
            m_timer1 = nullptr;
        }
        return;
    }
    m_duration1 = s;
    showDuration();
}

void PackageDurationWidget::reset1() {
    m_duration1 = m_countdownDuration1;
    showDuration();
}

// 93780 s gives 1, 26 % 24 = 2 and 1563 % 60 = 3, shown as "01:02:03".
QString PackageDurationWidget::shownTime() const {
    const qint64 total = m_duration1.count();
    return twoDigits(total / 86400) + u':' + twoDigits(total / 3600 % 24) + u':' + twoDigits(total / 60 % 60);
}

void PackageDurationWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(235, 87, 87, qRound(0.85 * 255)));
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
}

void PackageDurationWidget::showDuration() {
    m_time->setText(shownTime());
    m_time->setAccessibleName(shownTime());
}
