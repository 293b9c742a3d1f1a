/*
 * Shows the terms and conditions before payment and starts the payment once the user agrees. The
 * body and the Agree button each follow the controllers' observable state: the body is rebuilt as
 * loading bars, an error with a retry, or the text, while the button is enabled only when the
 * terms are loaded and no payment runs. A retry changes that same state, so both parts follow
 * without being told. Agreeing closes the dialog first, so the payment runs on copied values and
 * does not need the dialog to exist.
 */
#include "widgets/cart_terms_dialog_widget.h"

#include "Controller/cart_controller.h"
#include "Controller/my_drawer_controller.h"
#include "engine/async/detach.h"
#include "engine/async/final_step.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/app_loading.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

const QColor termsGrey{0x6B, 0x72, 0x80};
const QColor agreeGrey{0xBD, 0xBD, 0xBD};

// The widths of the loading bars, as parts of the window's width.
constexpr double barWidths[] = {1, 1 / 2.0, 1, 1 / 3.0, 1, 1 / 1.5, 1, 1 / 2.0, 1, 1 / 3.0, 1, 1 / 1.5};

} // namespace

CartTermsDialogWidget::CartTermsDialogWidget(const QString& termsText, bool isLockedOrder, qint64 orderId,
                                             QWidget* parent)
    : QWidget(parent)
    , m_cart(engine::registry().find<CartController>())
    , m_drawer(engine::registry().find<MyDrawerController>())
    , m_initialText(termsText)
    , m_isLockedOrder(isLockedOrder)
    , m_orderId(orderId) {
    setObjectName(QStringLiteral("cartTermsDialog"));
    setLayoutDirection(kitDirection());
    const double w = kitW();
    auto* column = new QVBoxLayout(this);
    // Clear of the dialog's circle, which stands over the card's top edge.
    column->setContentsMargins(px(w / 25), px(w / 8), px(w / 25), px(w / 25));
    column->setSpacing(px(w / 30));
    // No emoji after it: no face the program draws with has one.
    const QString titleText = Translation::translate(QStringLiteral("Terms & Conditions"));
    auto* title = new QLabel(titleText, this);
    title->setObjectName(QStringLiteral("termsTitle"));
    title->setAccessibleName(titleText);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(theme::font(w / 22, QFont::Bold));
    column->addWidget(title);

    auto* terms = new QWidget(this);
    terms->setObjectName(QStringLiteral("termsBody"));
    // The stretch gives the spare height to the body, so the title and the button keep theirs.
    column->addWidget(terms, 1);
    // The observables that buildTerms reads decide when the body is built again.
    engine::rebuild(terms, [this](QWidget* container) { buildTerms(container); });

    m_agree = kitButton(Translation::translate(QStringLiteral("Agree")), theme::darkBlue, Qt::white, {},
                        w / 9, w / 26, 10, QFont::Bold, this);
    m_agree->setObjectName(QStringLiteral("termsAgree"));
    column->addWidget(m_agree);
    connect(m_agree, &QAbstractButton::clicked, this, &CartTermsDialogWidget::agree);
    // The loading, loaded and paying states are read outside untracked, so they are what this
    // watch reacts to; reads made while the button is being updated add nothing to them.
    engine::watch(this, [this] {
        const bool ready = !m_cart->termsLoading.value() && m_drawer->termsLoaded.value();
        const bool paying = m_cart->isPaying();
        engine::untracked([&] {
            m_agree->setEnabled(ready && !paying);
            m_agree->setAccessibleDescription(paying ? Translation::translate(QStringLiteral("Loading"))
                                                     : QString());
            // The colour follows the terms alone: during a payment the button is disabled but
            // stays blue, and the accessible description tells of the wait.
            const QColor ground = ready ? theme::darkBlue : agreeGrey;
            m_agree->setStyleSheet(
                QStringLiteral(
                    "QPushButton { background: %1; color: white; border: none; border-radius: 10px; }")
                    .arg(theme::css(ground)));
        });
    });
}

// The children are deleted while the members still exist. Left to QWidget's destructor, they would
// go after m_cart and m_drawer, which the callbacks of this dialog read.
CartTermsDialogWidget::~CartTermsDialogWidget() {
    engine::deleteChildren(this);
}

void CartTermsDialogWidget::buildTerms(QWidget* container) {
    // The container has to come with a QVBoxLayout already set, as the cast is unchecked.
    auto* column = static_cast<QVBoxLayout*>(container->layout());
    column->setContentsMargins(0, 0, 0, 0);
    const double w = kitW();
    // All three values are read before the first return, so every build reads the same set
    // whichever branch it takes.
    const bool loading = m_cart->termsLoading.value();
    const bool loaded = m_drawer->termsLoaded.value();
    const QString text = m_drawer->termsText.value();
    // Loading is tested first, so a retry replaces the error with the bars even though the terms
    // are still not loaded.
    if (loading) {
        column->setSpacing(px(w / 60));
        // With a window width of 400, the part 1/2 gives a bar of 400 * 0.5 * 0.8 = 160, and a
        // full part gives 320.
        for (double part : barWidths)
            column->addWidget(new AppLoading(w * part * 0.8, w / 30, 4, {}, container));
        return;
    }
    if (!loaded) {
        // The terms did not come: why, and a way to ask again.
        const QString why = Translation::translate(QStringLiteral("Something went wrong"));
        auto* error = new QLabel(why, container);
        error->setObjectName(QStringLiteral("termsError"));
        error->setAccessibleName(why);
        error->setWordWrap(true);
        error->setAlignment(Qt::AlignCenter);
        error->setFont(theme::font(w / 28));
        column->addWidget(error);
        const QString again = Translation::translate(QStringLiteral("Retry"));
        QAbstractButton* retry = kitButton(again, Qt::white, theme::darkBlue, theme::darkBlue, w / 11, w / 28,
                                           10, QFont::Normal, container);
        retry->setObjectName(QStringLiteral("termsRetry"));
        // Pressing this changes termsLoading, which rebuilds the body and so replaces this very
        // button.
        connect(retry, &QAbstractButton::clicked, this, [this] { engine::detach(this, retryTerms()); });
        column->addWidget(retry);
        return;
    }
    auto* browser = new QTextBrowser(container);
    browser->setObjectName(QStringLiteral("termsText"));
    browser->setAccessibleName(Translation::translate(QStringLiteral("Terms & Conditions")));
    // A click on a link in the terms must not make the browser load it in place of the text.
    browser->setOpenLinks(false);
    browser->setFrameShape(QFrame::NoFrame);
    browser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    browser->setFont(theme::font(w / 30));
    QPalette palette = browser->palette();
    palette.setColor(QPalette::Text, termsGrey);
    browser->setPalette(palette);
    // The text given to the constructor fills in when the loaded one is empty.
    browser->setHtml(text.isEmpty() ? m_initialText : text);
    browser->setMinimumHeight(px(kitH() / 3));
    column->addWidget(browser);
}

// Both controllers are held by shared pointers of the coroutine's own, so they last through the
// wait.
QCoro::Task<> CartTermsDialogWidget::retryTerms() {
    const std::shared_ptr<CartController> cart = m_cart;
    const std::shared_ptr<MyDrawerController> drawer = m_drawer;
    cart->termsLoading = true;
    // The step is tied to a named local that lasts until the coroutine ends. The flag is therefore
    // cleared after the wait and also when loading throws; otherwise the bars would stay and Agree
    // would remain disabled.
    const auto ending = engine::finalStep([cart] { cart->termsLoading = false; });
    auto loading = drawer->terms();
    co_await loading;
}

void CartTermsDialogWidget::agree() {
    // The same conditions that enable the button are tested again here, so agreeing has no effect
    // in a state where the button should be disabled.
    if (m_cart->termsLoading.value() || !m_drawer->termsLoaded.value() || m_cart->isPaying())
        return;
    // Everything the payment needs is copied before closeSheet, after which the dialog's members
    // are no longer read.
    const std::shared_ptr<CartController> cart = m_cart;
    const bool locked = m_isLockedOrder;
    const qint64 order = m_orderId;
    // The dialog goes first: the payment may open the gateway's page over the checkout.
    closeSheet(this);
    // Detached with the controller and not with the dialog, which is closing.
    engine::detach(cart.get(), pay(cart, locked, order));
}

// Works only from its arguments, which the coroutine keeps by value.
QCoro::Task<> CartTermsDialogWidget::pay(std::shared_ptr<CartController> cart, bool isLockedOrder,
                                         qint64 orderId) {
    // A locked order already exists, so its id is passed on together with the current balance
    // choice. Otherwise a new order is created and orderId is not used.
    if (isLockedOrder) {
        auto paying = cart->withdrawFriendCoupon(orderId, cart->balanceUse.value());
        co_await paying;
    } else {
        // Either branch is awaited to its end before paymentFailure is read; an empty failure
        // shows no message.
        auto ordering = cart->createOrder();
        co_await ordering;
    }
    // The order did not go through: say why; the checkout stays as it was.
    if (const QString failure = cart->paymentFailure.value(); !failure.isEmpty())
        engine::showSnackBar(Translation::translate(failure), true);
}
