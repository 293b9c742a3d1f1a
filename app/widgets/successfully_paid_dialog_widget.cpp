/*
 * Shows the result of a payment and offers the way on to the subscriptions. The constructor builds
 * the column from top to bottom: the title, the coins line if there is one, a row for each order
 * id, then the button. A free order also starts a timer that opens the home, and the button's
 * handler stops it, so that the two ways out do not both run. successfullyPaidDialog() wraps this
 * content in the card.
 */
#include "widgets/successfully_paid_dialog_widget.h"

#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/lottie/lottie_view.h"
#include "engine/navigation/navigator.h"
#include "utils/translation.h"
#include "widgets/custom_dialog.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor linkBlue{0x00, 0x73, 0xFA};

QLabel* centred(const QString& text, double size, int weight, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAccessibleName(text);
    label->setFont(theme::font(size, weight));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, theme::darkGrey);
    label->setPalette(palette);
    return label;
}

} // namespace

// A missing count, zero and a negative one all give an empty text, which the constructor takes as
// the sign to leave the row out.
QString SuccessfullyPaidDialogWidget::coinsText(const models::cart::Order& paid) {
    if (!paid.coins || *paid.coins <= 0)
        return {};
    // With 20 coins, the text translated for the second line is " 20 coins", leading space and
    // number included.
    return Translation::translate(QStringLiteral("Congratulations, you have won")) + u'\n' +
           Translation::translate(u' ' + QString::number(*paid.coins) + QStringLiteral(" coins"));
}

SuccessfullyPaidDialogWidget::SuccessfullyPaidDialogWidget(bool isFreeOrder, models::cart::Order paid,
                                                           QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("SuccessfullyPaidDialogWidget"));
    setLayoutDirection(kitDirection());
    const double w = kitW();
    auto* column = new QVBoxLayout(this);
    // Clear of the dialog's circle, which stands over the card's top edge.
    column->setContentsMargins(px(w / 30), px(w / 8), px(w / 30), px(w / 30));
    column->setSpacing(px(w / 50));

    QLabel* title = centred(QStringLiteral("Paid successfully"), w / 22, QFont::Bold, this);
    title->setObjectName(QStringLiteral("paidTitle"));
    column->addWidget(title);
    const QString coins = coinsText(paid);
    if (!coins.isEmpty()) {
        QLabel* won = centred(coins, w / 28, QFont::Normal, this);
        won->setObjectName(QStringLiteral("paidCoins"));
        column->addWidget(won);
    }
    for (qint64 id : std::as_const(paid.orderIds)) {
        const QString start = Translation::translate(QStringLiteral("you have paid "));
        const QString subscription = Translation::translate(QStringLiteral("Subscription")) +
                                     QStringLiteral(" #") + QString::number(id);
        // Starts blank, since the text is set below as rich text. The accessible name then gets
        // the plain words, such as "you have paid Subscription #12", without the markup.
        QLabel* row = centred({}, w / 30, QFont::Normal, this);
        row->setObjectName(QStringLiteral("paidSubscription"));
        row->setTextFormat(Qt::RichText);
        row->setText(start.toHtmlEscaped() +
                     QStringLiteral("<span style=\"color:%1; text-decoration:underline\">%2</span>")
                         .arg(theme::css(linkBlue), subscription.toHtmlEscaped()));
        row->setAccessibleName(start + subscription);
        column->addWidget(row);
    }
    column->addSpacing(px(w / 40));
    m_subscriptions = kitButton(QStringLiteral("Go to Subscriptions"), theme::darkBlue, Qt::white, {}, w / 9,
                                w / 28, 10, QFont::Bold, this);
    m_subscriptions->setObjectName(QStringLiteral("goToSubscriptions"));
    connect(m_subscriptions, &QAbstractButton::clicked, this, [this] { goToSubscriptions(); });
    column->addWidget(m_subscriptions);

    // For an order that is not free there is no timer and m_returnHome stays null;
    // goToSubscriptions() and returnHomePending() test for that.
    if (isFreeOrder) {
        // Owned by this widget, so a dialog deleted within the half second takes its return home
        // with it.
        m_returnHome = new QTimer(this);
        m_returnHome->setSingleShot(true);
        m_returnHome->setInterval(500);
        connect(m_returnHome, &QTimer::timeout, this,
                [] { engine::detach(nullptr, engine::navigator().clearAndOpen(RouteName::home)); });
        m_returnHome->start();
    }
}

bool SuccessfullyPaidDialogWidget::returnHomePending() const {
    return m_returnHome && m_returnHome->isActive();
}

// The timer stops first, or it could open the home over the page chosen here. The button is
// disabled so that a second click cannot navigate again. After closeSheet() nothing of this widget
// is used.
void SuccessfullyPaidDialogWidget::goToSubscriptions() {
    if (m_returnHome)
        m_returnHome->stop();
    m_subscriptions->setEnabled(false);
    closeSheet(this);
    // Until the subscriptions page is in the route table, the home: never back to a page that pays.
    engine::Navigator& navigator = engine::navigator();
    if (navigator.match(RouteName::subscriptions))
        engine::detach(nullptr, navigator.clearAndOpen(RouteName::subscriptions, true));
    else
        engine::detach(nullptr, navigator.clearAndOpen(RouteName::home));
}

// The animation goes in as the dialog's header, so the icon path stays empty.
QWidget* successfullyPaidDialog(bool isFreeOrder, const models::cart::Order& paid) {
    auto* animation = new engine::LottieView(QStringLiteral(":/assets/lottie/paid_success.json"),
                                             QStringLiteral("Paid successfully"));
    animation->setFixedSize(50, 50);
    return new CustomDialog({}, false, new SuccessfullyPaidDialogWidget(isFreeOrder, paid), animation);
}
