/*
 * Puts the scanner under a countdown and lets the camera go when time is up. The ticker starts in
 * the constructor, so the seconds run from the making of the page. Each timeout calls tick(),
 * which either updates the label or hands over to timeOut().
 */
#include "pages/DrawerPages/qr_scan.h"

#include "pages/DrawerPages/scanner.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cus_appbar.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString secondsLeft(int left) {
    return Translation::translate(QStringLiteral("%1 seconds left")).arg(left);
}

} // namespace

QRScan::QRScan(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("QRScan"));
    setAccessibleName(Translation::translate(QStringLiteral("QR Scan")));
    setLayoutDirection(kitDirection());
    card_parts::fill(this, theme::background);
    const double w = kitW();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new CusAppbar(QStringLiteral("QR Scan"), CusAppbar::Options{.backtohome = true}, this));
    m_countdown = card_parts::text(secondsLeft(maxSeconds), w / 28, QFont::Medium, theme::subtleGrey, this);
    m_countdown->setObjectName(QStringLiteral("qrCountdown"));
    m_countdown->setAlignment(Qt::AlignCenter);
    layout->addSpacing(px(w / 40));
    layout->addWidget(m_countdown);
    m_scanner = new Scanner(this);
    layout->addWidget(m_scanner, 1);
    // The ticker is the page's child: it never outlives the page.
    m_ticker = new QTimer(this);
    m_ticker->setInterval(1000);
    connect(m_ticker, &QTimer::timeout, this, &QRScan::tick);
    m_ticker->start();
}

QRScan::~QRScan() = default;

bool QRScan::isTicking() const {
    return m_ticker->isActive();
}

// The first tick shows 19 seconds left and the nineteenth shows 1. The twentieth goes to timeOut()
// instead, so a count of 0 is never shown.
void QRScan::tick() {
    // tick() is public, so it can still be called once the ticker has stopped; such a call changes
    // nothing.
    if (m_timedOut)
        return;
    ++m_ticks;
    if (m_ticks >= maxSeconds) {
        timeOut();
        return;
    }
    m_elapsedSeconds = m_ticks;
    m_countdown->setText(secondsLeft(maxSeconds - m_elapsedSeconds));
    m_countdown->setAccessibleName(m_countdown->text());
}

void QRScan::timeOut() {
    m_timedOut = true;
    m_elapsedSeconds = maxSeconds;
    m_ticker->stop();
    // The scanner itself stays, so a picture can still be opened.
    m_scanner->stopCamera();
    m_countdown->hide();
}
