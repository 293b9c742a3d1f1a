/*
 * Offers the ways of paying the cart and leads from a choice to the checkout. The plan copied at
 * construction fixes which options are listed, while the controller's current plan supplies the
 * amounts and the schedule. A tap runs choose(), which notes the position in m_asked, asks the
 * controller for that option's plan and then raises scrollToEndRequests, the counter the cart page
 * watches. payNow() passes the first payment's total on to the confirmation route once its checks
 * are met.
 */
#include "pages/student/Cart/cart_installments_widget.h"

#include "Controller/cart_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "models/name_model.h"
#include "pages/student/Cart/cart_installment_item_widget.h"
#include "pages/student/Cart/installments_item_widget.h"
#include "utils/translation.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <QCoro/QCoroTimer>

#include <chrono>

namespace {

QString tx(const char* key) {
    return Translation::translate(QString::fromUtf8(key));
}

// The first payment of the plan in force: what Pay Now pays.
QString firstTotal(const models::Installments& plan) {
    // first() must not be called on an empty list, so an empty schedule gives empty text, as a
    // missing total does.
    return plan.installments.isEmpty() ? QString() : plan.installments.first().total.value_or(QString());
}

// The server's word on why the cart is paid at once, alone on a sheet.
class DeclarationSheet : public QWidget {
public:
    explicit DeclarationSheet(const QString& message) {
        setObjectName(QStringLiteral("declarationSheet"));
        const double w = kitW();
        SheetFrame* sheet = fillWithSheet(this, 30, px(w / 20));
        auto* text = new QLabel(message, sheet);
        text->setObjectName(QStringLiteral("declarationText"));
        text->setAccessibleName(message);
        // By default QLabel guesses the format; with plain text, any markup in the message is
        // shown as written.
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setFont(theme::font(w / 26));
        sheet->layout()->addWidget(text);
    }
};

} // namespace

CartInstallmentsWidget::CartInstallmentsWidget(const models::Installments& plan, QWidget* parent)
    : QWidget(parent)
    , m_plan(plan)
    , m_cart(engine::registry().find<CartController>()) {
    setObjectName(QStringLiteral("CartInstallmentsWidget"));
    engine::rebuild(this, [this](QWidget* container) { build(container); });
}

// The children are deleted while m_plan, m_cart and m_asked still exist, since build() and the
// click handlers use them.
CartInstallmentsWidget::~CartInstallmentsWidget() {
    engine::deleteChildren(this);
}

void CartInstallmentsWidget::build(QWidget* container) {
    auto* column = static_cast<QVBoxLayout*>(container->layout());
    const double w = kitW();
    column->setSpacing(px(w / 40));
    const models::Installments current = m_cart->installments.value();
    const bool loading = m_cart->installmentOptionLoading.value();
    // The card tapped shows as chosen while its plan loads; else the controller's option.
    const int asked = m_asked.value();
    // With option 0 in force and a tap on 2, card 2 is marked while loading. If the plan is
    // refused, the mark falls back to 0.
    const int selected = loading && asked >= 0 ? asked : m_cart->selectedInstallmentIndex();
    m_pay = nullptr;

    // Both conditions are needed: one option whose discount is exactly the text "0". A lone option
    // with "5" is still drawn as a card, while a single one shows just its schedule and the link
    // that explains it.
    const bool single = m_plan.installmentOptions.size() == 1 &&
                        m_plan.installmentOptions.first().discountPercentage == QStringLiteral("0");
    auto* heading = new QHBoxLayout;
    QLabel* title = new QLabel(tx("installments"), container);
    title->setAccessibleName(title->text());
    title->setFont(theme::font(w / 24, QFont::Bold));
    heading->addWidget(title, 1);
    if (single) {
        auto* why = new TapLabel(tx("installment_payment_declaration"), container);
        why->setObjectName(QStringLiteral("declaration"));
        why->setAccessibleName(why->text());
        why->setFocusPolicy(Qt::StrongFocus);
        why->setCursor(Qt::PointingHandCursor);
        why->setFont(theme::font(w / 32));
        QPalette palette = why->palette();
        palette.setColor(QPalette::WindowText, theme::secondary);
        why->setPalette(palette);
        // The message is read at the click, so the sheet shows the current one even if it changed
        // since this build.
        connect(why, &TapLabel::clicked, this, [cart = m_cart] {
            const QString message = cart->installmentsMessage.value();
            engine::detach(nullptr, engine::navigator().showBottomSheet(
                                        [message] { return new DeclarationSheet(message); }));
        });
        heading->addWidget(why);
    }
    column->addLayout(heading);

    if (!single) {
        for (qsizetype p = 0; p < m_plan.installmentOptions.size(); ++p) {
            // The current plan may list fewer options than the copy; value() then falls back to
            // the copied option instead of reading out of range.
            const models::InstallmentOption option =
                current.installmentOptions.value(p, m_plan.installmentOptions[p]);
            const bool chosen = p == selected;
            auto* card = new InstallmentsItemWidget(current.total.value_or(QString()), chosen, option,
                                                    current.installments, loading, container);
            card->setObjectName(QStringLiteral("installmentOption%1").arg(p));
            connect(card, &InstallmentsItemWidget::tapped, this,
                    [this, p] { engine::detach(m_cart.get(), choose(int(p))); });
            column->addWidget(card);
            // The schedule sits directly under its card, so it moves when another card is chosen.
            if (chosen)
                column->addWidget(new CartInstallmentItemWidget(current.installments, loading,
                                                                current.totalLecturesPrice, container));
        }
    } else {
        column->addWidget(new CartInstallmentItemWidget(current.installments, loading,
                                                        current.totalLecturesPrice, container));
    }

    // The amount and its currency read as one, left to right, in an Arabic label too.
    m_pay = kitButton(tx("Pay Now") + QStringLiteral(" \u2066") + firstTotal(current) + u' ' + tx("KD") +
                          QStringLiteral("\u2069"),
                      theme::darkBlue, Qt::white, {}, w / 8, w / 26, 12, QFont::Bold, container);
    m_pay->setObjectName(QStringLiteral("cartPayNow"));
    connect(m_pay, &QAbstractButton::clicked, this, [this] { payNow(); });
    column->addSpacing(px(w / 40));
    column->addWidget(m_pay);
}

// This widget can be replaced while the plan loads, so after a wait its members are touched only
// if self is still set. The local copy keeps the controller usable either way.
QCoro::Task<> CartInstallmentsWidget::choose(int position) {
    QPointer<CartInstallmentsWidget> self(this);
    const std::shared_ptr<CartController> cart = m_cart;
    // One option's plan at a time: a tap while one reloads does nothing.
    if (cart->installmentOptionLoading.value() || position < 0 ||
        position >= m_plan.installmentOptions.size())
        co_return;
    // A tap on the option already in force loads nothing but still asks for the end of the page.
    if (position != cart->selectedInstallmentIndex()) {
        // The controller is asked by id, while the cards are marked by position. A missing id is
        // sent as 0.
        const int id = int(m_plan.installmentOptions[position].id.value_or(0));
        m_asked = position;
        // The option is taken only with its plan; else the one before stays, and the block says why.
        auto choosing = cart->chooseInstallmentOption(id);
        const bool taken = co_await choosing;
        if (self)
            m_asked = -1;
        // A refused option ends here, without the scroll.
        if (!taken)
            co_return;
    }
    // The page reads the end of its scroll range once, so the new schedule needs time to be laid
    // out before the request.
    auto waiting = QCoro::sleepFor(std::chrono::milliseconds(200));
    co_await waiting;
    cart->scrollToEndRequests = cart->scrollToEndRequests.value() + 1;
}

// The first kind found gives the name: a cart with one course and two lectures is named after the
// course. With none of the three the result is empty.
QString CartInstallmentsWidget::storeDisplayName(const std::shared_ptr<CartController>& cart) {
    const models::cart::CartModel held = cart->cartModel.value();
    if (!held.courses.isEmpty())
        return held.courses.first().name.translated();
    if (!held.subCourses.isEmpty())
        return held.subCourses.first().name.translated();
    if (!held.lectures.isEmpty())
        return held.lectures.first().name.translated();
    return {};
}

// The order of the checks matters: while the server flag is false the store purchase comes first,
// so neither a loading plan nor a missing session holds it back.
void CartInstallmentsWidget::payNow() {
    if (!serverIsLiveIsTrue()) {
        if (const auto& store = kitPages().storePurchase)
            store(storeDisplayName(m_cart));
        return;
    }
    // During a reload the amount may still belong to the option before, so no payment is started.
    if (m_cart->installmentOptionLoading.value())
        return;
    if (sessionToken.value().isEmpty()) {
        engine::detach(nullptr, engine::navigator().pushNamed(RouteName::login));
        return;
    }
    // The amount is read again at the click through firstTotal(), which also supplied the button's
    // text.
    engine::detach(nullptr, engine::navigator().pushNamed(RouteName::confirmation,
                                                          firstTotal(m_cart->installments.value())));
}
