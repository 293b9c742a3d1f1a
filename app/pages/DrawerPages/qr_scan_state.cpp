/*
 * Shows one message centred between two stretches, with an "ok" button at the foot that calls
 * confirm(). The message is kept as given and is not translated here.
 */
#include "pages/DrawerPages/qr_scan_state.h"

#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cus_appbar.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>

QRScanState::QRScanState(QString message, QWidget* parent)
    : QWidget(parent)
    , m_message(std::move(message)) {
    setObjectName(QStringLiteral("QRScanState"));
    setAccessibleName(Translation::translate(QStringLiteral("QR Scan")));
    setLayoutDirection(kitDirection());
    card_parts::fill(this, theme::background);
    const double w = kitW();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new CusAppbar(QStringLiteral("QR Scan"), {}, this));
    layout->addStretch(1);
    // Reads m_message and not the parameter, which was moved from in the initialiser list.
    auto* text = card_parts::text(m_message, w / 22, QFont::Bold, theme::darkGrey, this);
    text->setObjectName(QStringLiteral("qrScanMessage"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    // Caps the text at three lines: with a line spacing of 20 the label is at most 60 high, and a
    // longer message is cut.
    text->setMaximumHeight(text->fontMetrics().lineSpacing() * 3);
    layout->addWidget(text);
    layout->addStretch(1);
    auto* ok = kitButton(Translation::translate(QStringLiteral("ok")), theme::darkBlue, Qt::white, {}, w / 8,
                         w / 24, 10, QFont::Medium, this);
    ok->setObjectName(QStringLiteral("qrScanOk"));
    connect(ok, &QAbstractButton::clicked, this, &QRScanState::confirm);
    layout->addWidget(ok);
    // Replaces the zero margins set above, for the app bar as well, since it shares this layout.
    layout->setContentsMargins(px(w / 20), 0, px(w / 20), px(w / 15));
}

void QRScanState::confirm() {
    // Detached without an owner, because clearing the stack takes this page away too.
    engine::detach(nullptr, engine::navigator().clearAndOpen(RouteName::home));
}
