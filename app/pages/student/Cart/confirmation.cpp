/*
 * Lays out the checkout page once as a column of fixed boxes, then keeps their contents in step
 * with CartController's observable values through watches and rebuilds. What a watch or builder
 * reads decides when it runs again, so widget changes made inside the watches are wrapped in
 * engine::untracked. Taps and typing go to the controller, and the changed values come back to the
 * page by the same watches. After construction a queued open() resets the checkout and awaits its
 * loads; until it ends, m_opening makes the page count as loading, which keeps Pay Now disabled
 * and hides an older failure.
 */
#include "pages/student/Cart/confirmation.h"

#include "Controller/cart_controller.h"
#include "Controller/my_drawer_controller.h"
#include "binding/cart_binding.h"
#include "engine/async/detach.h"
#include "engine/async/final_step.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "pages/student/Cart/use_balance_widget.h"
#include "utils/translation.h"
#include "widgets/app_loading.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cart_terms_dialog_widget.h"
#include "widgets/cus_appbar.h"
#include "widgets/custom_dialog.h"
#include "widgets/failure_view.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/tap_frame.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using checkout_amounts::Amount;
using models::my_coupons::MyCoupons;

namespace {

using card_parts::fill;

const QColor orange{0xF8, 0x8B, 0x25};
const QColor band{0xF0, 0xF0, 0xF0};
const QColor chipBorder{0xE0, 0xE0, 0xE0};
const QColor studentBlue{0x00, 0x73, 0xFA};
const QColor debtRed{0xEB, 0x57, 0x57};
const QColor appliedGrey{0xE1, 0xE1, 0xE1};
const QColor fieldGrey{0xBD, 0xBD, 0xBD};

// Taken from the controller so that the field's limit and the controller's idea of a code's length
// cannot drift apart.
constexpr int codeLength = CartController::couponCodeLength;

// Keys are read as UTF-8 because some contain characters outside ASCII, such as the bullet in "•
// student" and the curly apostrophe in "Coupon’s Discount".
QString translated(const char* key) {
    return Translation::translate(QString::fromUtf8(key));
}

// The accessible name is copied from the text once, here. Code that changes the text later must
// set the accessible name too, as the watch on the amount label does.
QLabel* text(const QString& shown, double size, const QColor& colour, QWidget* parent,
             int weight = QFont::Normal) {
    auto* l = new QLabel(shown, parent);
    l->setAccessibleName(shown);
    l->setFont(theme::font(size, weight));
    card_parts::setTextColour(l, colour);
    return l;
}

// A white chip with a light grey border, its figure in the product's face, left to right.
QLabel* chip(const QString& figure, const QString& name, QWidget* parent) {
    const double w = kitW();
    auto* l = new QLabel(figure, parent);
    l->setObjectName(name);
    l->setAccessibleName(figure);
    l->setLayoutDirection(Qt::LeftToRight);
    l->setFont(theme::font(w / 32, QFont::DemiBold));
    l->setStyleSheet(QStringLiteral("QLabel { background: white; color: %1; border: 1px solid %2;"
                                    " border-radius: 8px; padding: 2px 8px; }")
                         .arg(theme::css(theme::darkGrey), theme::css(chipBorder)));
    return l;
}

// A plain child widget does not paint its palette's Window colour by itself, so without
// autoFillBackground the line would take up its 2 pixels and stay invisible.
QWidget* divider(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedHeight(2);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, theme::dividerGrey);
    line->setPalette(palette);
    return line;
}

// A coupon as a card of the strip: its code, its value and, for a friends coupon, how many joined.
class CouponCard : public TapFrame {
public:
    // Without a coupon the card becomes a placeholder of the same size: three loading bars, no
    // focus, and an early return before anything reads the coupon. The equal size keeps the strip
    // from jumping when real cards replace the placeholders. The sizes are fractions of kitW(): at
    // 390 the card is 150 wide.
    CouponCard(const std::optional<MyCoupons>& coupon, QWidget* parent)
        : TapFrame(parent) {
        const double w = kitW();
        setObjectName(coupon ? QStringLiteral("couponCard") : QStringLiteral("couponPlaceholder"));
        setFixedSize(px(w / 2.6), px(w / 4.2));
        setFocusPolicy(coupon ? Qt::StrongFocus : Qt::NoFocus);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(px(w / 18), px(w / 40), px(w / 30), px(w / 40));
        column->setSpacing(px(w / 120));
        if (!coupon) {
            setAccessibleName(translated("Loading"));
            column->addWidget(new AppLoading(w / 5, w / 28, 4, {}, this));
            column->addWidget(new AppLoading(w / 7, w / 28, 4, {}, this));
            column->addWidget(new AppLoading(w / 6, w / 32, 4, {}, this));
            return;
        }
        // A coupon without the flag is shown as a friends coupon, with the icon and the joined
        // count; a flag of 0 turns both off.
        const bool friends = coupon->forFriends.value_or(1) != 0;
        auto* top = new QHBoxLayout;
        QLabel* code = text(coupon->code.value_or(QString()), w / 28, orange, this, QFont::Bold);
        code->setObjectName(QStringLiteral("couponCode"));
        top->addWidget(code, 1);
        if (friends)
            top->addWidget(card_parts::picture(QStringLiteral("assets/images/friend_coupon.svg"),
                                               {px(w / 20), px(w / 20)},
                                               translated("Create a friends coupon"), this));
        column->addLayout(top);
        const QString amount = coupon->amount.value_or(QStringLiteral("0"));
        // A fixed coupon shows its amount as received, so "5.000" becomes "5.000 KD". Otherwise,
        // also when isFixed is absent, the amount is a percentage: 15000000 micros divided by
        // 1000000 shows as "15%".
        const QString value = coupon->isFixed.value_or(0) == 1
                                  ? amount + u' ' + translated("KD")
                                  : QString::number(Amount::read(amount).micros() / 1000000) + u'%';
        QLabel* worth = text(value, w / 26, theme::darkGrey, this, QFont::Bold);
        worth->setObjectName(QStringLiteral("couponValue"));
        worth->setLayoutDirection(Qt::LeftToRight);
        column->addWidget(worth);
        if (friends) {
            QLabel* joined = text(QString::number(coupon->registeredCount.value_or(0)) +
                                      QStringLiteral(" Currently registered "),
                                  w / 40, theme::subtleGrey, this);
            joined->setObjectName(QStringLiteral("couponJoined"));
            column->addWidget(joined);
        }
        column->addStretch(1);
        // Code and value together name the card for a screen reader, which would otherwise meet a
        // focusable frame with no name.
        setAccessibleName(coupon->code.value_or(QString()) + u' ' + value);
    }

protected:
    // Draws the coupon picture over the whole card; the labels are child widgets and are painted
    // on top of it. TapFrame's own painting is not called. Passing the device pixel ratio lets the
    // picture be rendered for the screen's real density.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawPixmap(rect(), assetPixmap(QStringLiteral("assets/images/coupon_card.svg"), size(), false,
                                               devicePixelRatioF()));
    }
};

} // namespace

// The cart controller must be in the registry before the page is made, because the watches and
// builders set up here read through it. The navigator's argument is copied at once, so a later
// navigation cannot change what open() hands to the controller.
Confirmation::Confirmation(Options options, QWidget* parent)
    : QWidget(parent)
    , m_cart(engine::registry().find<CartController>())
    , m_drawer(engine::registry().find<MyDrawerController>())
    , m_options(options)
    , m_argument(engine::navigator().arguments().toString()) {
    setObjectName(QStringLiteral("Confirmation"));
    setAccessibleName(translated("Cart"));
    setLayoutDirection(kitDirection());
    fill(this, Qt::white);
    const double w = kitW();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Translated here: the bar shows its title's last crumb as it is given.
    layout->addWidget(new CusAppbar(translated("Cart"), {}, this));

    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("confirmationScroll"));
    scroller->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's width, so long texts wrap inside the page; with the
    // horizontal bar switched off, wider content could not be scrolled to.
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    fill(body, Qt::white);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(w / 40));
    const int side = px(w / 25);
    // Adds a named box to the column for good and lets engine::rebuild refill it. A builder that
    // adds nothing leaves its box in place, so a section that turns up later still appears in its
    // proper position. Builders cast the box's layout to QVBoxLayout, so they depend on
    // engine::rebuild supplying one.
    const auto section = [&](const char* name, std::function<void(QWidget*)> builder, bool inset = true) {
        auto* box = new QWidget(body);
        box->setObjectName(QString::fromLatin1(name));
        column->addWidget(box);
        // The builder and margins are captured by value because rebuilds happen long after this
        // helper's locals are gone. The margins are set again on each run, before the builder adds
        // its widgets.
        engine::rebuild(box, [builder, inset, side](QWidget* container) {
            container->layout()->setContentsMargins(inset ? side : 0, 0, inset ? side : 0, 0);
            builder(container);
        });
        return box;
    };

    // The amount band.
    auto* amountBand = new QWidget(body);
    amountBand->setObjectName(QStringLiteral("amountBand"));
    fill(amountBand, band);
    auto* bandRow = new QHBoxLayout(amountBand);
    bandRow->setContentsMargins(side, px(w / 30), side, px(w / 30));
    bandRow->addWidget(
        text(translated("Amount To Be Paid"), w / 26, theme::darkGrey, amountBand, QFont::Bold), 1);
    // Starts empty; the watch below fills it in and refreshes it.
    QLabel* amount = text(QString(), w / 26, theme::darkGrey, amountBand, QFont::Bold);
    amount->setObjectName(QStringLiteral("amountToPay"));
    amount->setLayoutDirection(Qt::LeftToRight);
    bandRow->addWidget(amount);
    column->addWidget(amountBand);
    engine::watch(amount, [this, amount] {
        // Read outside untracked() on purpose: these reads are what make the watch run again when
        // a figure or the loading state changes.
        const QString shown = checkout_amounts::amountText(inputs());
        engine::untracked([&] {
            amount->setText(shown);
            amount->setAccessibleName(shown);
        });
    });

    section("checkoutFailure", [this](QWidget* c) { buildFailure(c); });
    // A locked order takes no coupon, so these boxes are not made at all. m_field and m_apply then
    // stay null, and couponField() and applyButton() return null: callers must check in that mode.
    if (!m_options.isLockedOrder) {
        section("couponHeading", [this](QWidget* c) { buildHeading(c); });
        auto* fieldBox = buildCouponField(body);
        fieldBox->setContentsMargins(side, 0, side, 0);
        column->addWidget(fieldBox);
        section("friendsStatus", [this](QWidget* c) { buildFriendsStatus(c); });
        section("couponList", [this](QWidget* c) { buildCouponList(c); });
        section("couponDiscount", [this](QWidget* c) { buildDiscount(c); });
    }
    column->addWidget(divider(body));

    // The balance row and its panel; the coins row and its panel.
    const auto toggleRow = [&](bool balance) {
        auto* row = new TapFrame(body);
        row->setObjectName(balance ? QStringLiteral("balanceRow") : QStringLiteral("coinsRow"));
        row->setAccessibleName(translated(balance ? "Use Balance" : "Use coins"));
        row->setFocusPolicy(Qt::StrongFocus);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(side, px(w / 60), side, px(w / 60));
        line->setSpacing(px(w / 40));
        line->addWidget(card_parts::picture(balance ? QStringLiteral("assets/images/balance_wallet.svg")
                                                    : QStringLiteral("assets/images/coins_icon.svg"),
                                            {px(w / 16), px(w / 16)}, row->accessibleName(), row));
        line->addWidget(text(row->accessibleName(), w / 28, theme::darkGrey, row, QFont::Bold), 1);
        auto* chipBox = new QWidget(row);
        line->addWidget(chipBox);
        engine::rebuild(chipBox, [this, balance](QWidget* container) {
            container->layout()->setContentsMargins(0, 0, 0, 0);
            const QString stored = balance ? m_cart->balanceUse.value() : m_cart->coinsUse.value();
            // The comparison is with the exact text: "0.00" means no chip, whereas another
            // spelling of zero, such as "0", would show one. Code that clears these amounts has to
            // store this spelling.
            if (stored == u"0.00")
                return;
            // The balance chip formats the stored text alone. The coins chip is worked out from
            // inputs(), so it is also rebuilt when another figure behind it changes.
            const QString figure = balance ? checkout_amounts::balanceChipText(stored)
                                           : checkout_amounts::coinsChipText(inputs());
            container->layout()->addWidget(chip(
                figure, balance ? QStringLiteral("balanceChip") : QStringLiteral("coinsChip"), container));
        });
        line->addWidget(card_parts::picture(QStringLiteral("assets/images/arrow_down.svg"),
                                            {px(w / 24), px(w / 24)}, row->accessibleName(), row));
        // The row holds no open or closed state of its own; buildPanel() follows the controller's
        // showBalance and showCoins.
        connect(row, &TapFrame::tapped, this, [this, balance] { m_cart->toggleCheckoutPanel(balance); });
        column->addWidget(row);
    };
    toggleRow(true);
    // No side margins here, so that the panel can use the column's full width.
    section(
        "balancePanelBox", [this](QWidget* c) { buildPanel(c, true); }, false);
    column->addWidget(divider(body));
    if (!m_options.isLockedOrder)
        toggleRow(false);
    // A coins panel left open at an earlier visit shows in either mode.
    section(
        "coinsPanelBox", [this](QWidget* c) { buildPanel(c, false); }, false);
    section("debtRow", [this](QWidget* c) { buildDebt(c); });
    column->addSpacing(px(w / 5));
    column->addStretch(1);
    // The body was created without a parent; from here the scroll area owns it and deletes it.
    scroller->setWidget(body);
    layout->addWidget(scroller, 1);

    // Pay Now, under the list.
    auto* bottom = new QWidget(this);
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(0, px(w / 40), 0, px(w / 30));
    m_pay = kitButton(translated("Pay Now"), theme::darkBlue, Qt::white, {}, w / 8, w / 26, 12, QFont::Bold,
                      bottom);
    m_pay->setObjectName(QStringLiteral("payNow"));
    m_pay->setFixedWidth(px(w / 1.3));
    bottomRow->addWidget(m_pay, 0, Qt::AlignHCenter);
    layout->addWidget(bottom);
    connect(m_pay, &QAbstractButton::clicked, this, &Confirmation::payNow);
    // Keeps the button's label, enabled state and spoken description in step. Values are read
    // first and the button is changed inside untracked(), so the changes themselves cannot trigger
    // another run.
    engine::watch(m_pay, [this] {
        const checkout_amounts::Inputs in = inputs();
        QString label = translated("Pay Now");
        // While the coins load, the label is the bare "Pay Now" without a figure. The marks U+2066
        // and U+2069 isolate the figure as left-to-right text, so its digits and unit keep their
        // order inside a right-to-left label.
        if (!m_cart->coinsLoading.value())
            label += QStringLiteral(" \u2066") + checkout_amounts::payNowText(in) + QStringLiteral("\u2069");
        const bool paying = m_cart->isPaying();
        // failure() is not read while the page is loading. That is enough, because the end of
        // loading runs the watch again and the failure is read then.
        const bool ready = !in.loading && failure().isEmpty() && !paying;
        engine::untracked([&] {
            m_pay->setText(label);
            m_pay->setAccessibleName(label);
            m_pay->setEnabled(ready);
            m_pay->setAccessibleDescription(paying || in.loading ? translated("Loading") : QString());
        });
    });

    // After the first frame.
    QTimer::singleShot(0, this, [this] { engine::detach(this, open()); });
}

Confirmation::~Confirmation() {
    // The views read the controller: they go before the page's own fields.
    engine::deleteChildren(this);
}

// Pushes the page directly instead of by route name, since the order's id has to reach the
// constructor. The options are captured by value because the factory may run after this function
// has returned. The amount travels as the navigation argument and ends up in m_argument.
QCoro::Task<QVariant> Confirmation::pushLockedOrder(qint64 orderId, const QString& amount) {
    Options options;
    options.isLockedOrder = true;
    options.orderId = orderId;
    return engine::navigator().push<Confirmation>([options] { return new Confirmation(options); }, amount,
                                                  bindingOf<CartBinding>());
}

// Starts from the controller's figures and replaces their loading flag with the page's own, which
// also covers the time before open() has started any load. Without this, figures left from an
// earlier visit could pass as current in the first frames.
checkout_amounts::Inputs Confirmation::inputs() const {
    checkout_amounts::Inputs in = m_cart->checkoutInputs();
    in.loading = loadsRunning();
    return in;
}

// m_opening starts out true, so the page counts as loading from its construction. While it is true
// the controller is not asked; when it turns false, a watch that called this runs again and begins
// to follow the controller's loads.
bool Confirmation::loadsRunning() const {
    return m_opening.value() || m_cart->checkoutLoadsRunning();
}

QString Confirmation::failure() const {
    // Until the opening has run, a failure held is an earlier visit's.
    if (m_opening.value())
        return QString();
    // One copy of the state is taken, so the test and the text returned belong to the same moment.
    // Callers treat an empty string as no failure.
    const engine::LoadState state = m_cart->checkoutLoad.state.value();
    return state.isFailed() ? state.failure : QString();
}

Amount Confirmation::calcTotal() const {
    return checkout_amounts::calcTotal(inputs());
}

// Runs once, started by the zero timer in the constructor. The local shared pointer keeps the
// controller alive across the wait, and the guarded pointer lets the ending step notice that the
// page has been closed meanwhile.
QCoro::Task<> Confirmation::open() {
    const std::shared_ptr<CartController> cart = m_cart;
    QPointer<Confirmation> self(this);
    // Held in a local so that it runs on either way out: the early return after a refused reset,
    // or the end of the loads. Otherwise m_opening could stay true and Pay Now would remain
    // disabled.
    const auto ending = engine::finalStep([self] {
        if (self) {
            // Cleared before the signal, so that a listener asking loadsRunning() no longer gets
            // the opening's answer.
            self->m_opening = false;
            emit self->loadsEnded();
        }
    });
    // m_argument is read before the first suspension, while the page is sure to exist; after the
    // wait nothing here touches the page except through the guarded pointer.
    if (!cart->resetCheckout(m_argument))
        co_return;
    auto loading = cart->loadCheckout();
    co_await loading;
}

// Takes no payment itself: it opens the terms dialog, which receives the locked flag and the
// order's id and carries on from there. A code typed but not applied is dealt with first, so the
// user gets that warning even when one of the later checks would also stop the call.
void Confirmation::payNow() {
    if (m_cart->warnOfUnappliedCode())
        return;
    // Repeats the conditions that disable the button, because this method is public and can be
    // called without a click. The overlay check keeps a second call from stacking another dialog
    // on the first.
    if (loadsRunning() || !failure().isEmpty() || m_cart->isPaying() || engine::navigator().isOverlayOpen())
        return;
    // The terms and options are copied for the dialog's factory, so it does not reach back into
    // the page when it runs.
    const QString terms = m_drawer->termsText.value();
    const Options options = m_options;
    engine::detach(this, engine::navigator().showDialog([terms, options] {
        return new CustomDialog(QStringLiteral("assets/images/term_and_condition.svg"), true,
                                new CartTermsDialogWidget(terms, options.isLockedOrder, options.orderId));
    }));
}

// The dialog's content comes from a factory set in kitPages(). With none set, the button does
// nothing.
void Confirmation::openFriendsCoupon() {
    const auto& content = kitPages().typesFriendCoupon;
    if (!content)
        return;
    // Although `content` is a reference, this capture copies the factory, so the lambda does not
    // depend on the kitPages() entry staying unchanged.
    engine::detach(this, engine::navigator().showDialog([content] {
        return new CustomDialog(QStringLiteral("assets/images/friend_coupon_icon.svg"), true, content());
    }));
}

// Shows no popup: it goes back one page. The flag is set before back(), so a repeated call, even
// one made during the navigation, cannot close the page underneath as well.
void Confirmation::showExitPopup() {
    if (m_left)
        return;
    m_left = true;
    engine::navigator().back();
}

// Unlike the sections around it, this box is built once and updated in place. A rebuild would
// replace the line edit while the user types and lose its focus and cursor. It also sets m_field
// and m_apply.
QWidget* Confirmation::buildCouponField(QWidget* parent) {
    const double w = kitW();
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("couponFieldBox"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(w / 80));
    auto* frame = new QFrame(box);
    frame->setObjectName(QStringLiteral("couponFrame"));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(px(w / 40), px(w / 120), px(w / 120), px(w / 120));
    row->setSpacing(px(w / 60));
    m_field = new QLineEdit(frame);
    m_field->setObjectName(QStringLiteral("couponField"));
    m_field->setPlaceholderText(translated("Coupon"));
    m_field->setAccessibleName(translated("Coupon"));
    // The limit also holds for text set from code: QLineEdit cuts a longer string in setText().
    m_field->setMaxLength(codeLength);
    m_field->setFrame(false);
    m_field->setFont(theme::font(w / 28));
    row->addWidget(m_field, 1);
    auto* remove = new IconButton(QStringLiteral("assets/images/close_small.svg"), {px(w / 22), px(w / 22)},
                                  translated("Remove"), false, frame);
    remove->setObjectName(QStringLiteral("removeCoupon"));
    row->addWidget(remove);
    m_apply =
        kitButton(translated("Apply"), theme::darkBlue, Qt::white, {}, w / 11, w / 30, 8, QFont::Bold, frame);
    m_apply->setObjectName(QStringLiteral("applyCoupon"));
    m_apply->setFixedWidth(px(w / 5));
    row->addWidget(m_apply);
    column->addWidget(frame);
    QLabel* warning = text(translated("*You must apply the coupon"), w / 34, debtRed, box);
    warning->setObjectName(QStringLiteral("mustApplyCoupon"));
    column->addWidget(warning);

    // textEdited fires for the user's edits and not for setText(), so the watch below can write
    // the controller's text into the field without sending it back as typing.
    connect(m_field, &QLineEdit::textEdited, this,
            [this](const QString& typed) { m_cart->typeCoupon(typed); });
    // The task is detached on the controller, not on the page, because the coupon's state belongs
    // to the controller and may outlast this page.
    connect(m_apply, &QAbstractButton::clicked, this,
            [this] { engine::detach(m_cart.get(), m_cart->applyCoupon()); });
    connect(remove, &QAbstractButton::clicked, this, [this] { m_cart->removeCoupon(); });
    // Follows the coupon's state in the controller and applies it to the field, the remove button,
    // the warning, the frame and Apply in one go. The values are read up front, so a change in one
    // of them refreshes the whole box.
    engine::watch(box, [this, frame, remove, warning] {
        const QString held = m_cart->couponController.value();
        const QString typed = m_cart->couponText.value();
        const bool applied = m_cart->isApplied.value();
        const bool mustApply = m_cart->couponNotApplied.value();
        // Also while the code typed in full is being checked: Apply then would only wait for it.
        const bool applying = m_cart->isApplyingCoupon() || m_cart->isCheckingCoupon();
        engine::untracked([&] {
            // Written only when different: setText() moves the cursor to the end and drops the
            // selection and undo history, which would disturb someone editing in the middle of a
            // code.
            if (m_field->text() != held)
                m_field->setText(held);
            // The exact opposite of `locked` below. With "AB12" typed and applied, the field is
            // closed and the remove button shows; with a coupon applied but no typed text, the
            // field stays open and the remove button is hidden.
            m_field->setEnabled(typed.isEmpty() || !applied);
            const bool locked = !typed.isEmpty() && applied;
            remove->setVisible(locked);
            warning->setVisible(mustApply);
            frame->setStyleSheet(
                QStringLiteral("QFrame#couponFrame { border: 1px solid %1; border-radius: 10px; }")
                    .arg(theme::css(mustApply ? debtRed : fieldGrey)));
            // Only a running apply or check disables the button. An applied code changes its
            // colours, not its enabled state.
            m_apply->setEnabled(!applying);
            m_apply->setAccessibleDescription(applying ? translated("Loading") : QString());
            m_apply->setStyleSheet(
                QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px; }")
                    .arg(theme::css(locked ? appliedGrey : theme::darkBlue),
                         locked ? QStringLiteral("black") : QStringLiteral("white")));
        });
    });
    return box;
}

// Rebuilt when the instalments or the cart change. The declaration line appears for a first
// payment above zero, and the friends coupon button needs at least one course in the cart.
void Confirmation::buildHeading(QWidget* container) {
    auto* column = static_cast<QVBoxLayout*>(container->layout());
    const double w = kitW();
    column->setSpacing(px(w / 60));
    const QString first = m_cart->installments.value().firstPayNoPackage.value_or(QString());
    if (Amount::read(first) > Amount()) {
        auto* line = new QLabel(container);
        line->setObjectName(QStringLiteral("couponDeclaration"));
        line->setWordWrap(true);
        line->setFont(theme::font(w / 32));
        // The sentence is built twice: plain for screen readers, and as HTML for the coloured
        // amount. In the HTML the parts are escaped, so a "<" or "&" in a translation or amount
        // shows as a character instead of being read as markup.
        const QString plain = translated("Coupon Declaration") + u' ' + first + translated("KD");
        line->setAccessibleName(plain);
        line->setText(translated("Coupon Declaration").toHtmlEscaped() +
                      QStringLiteral(" <span style=\"color:%1\">%2%3</span>")
                          .arg(theme::css(orange), first.toHtmlEscaped(), translated("KD").toHtmlEscaped()));
        column->addWidget(line);
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(px(w / 40));
    row->addWidget(card_parts::picture(QStringLiteral("assets/images/colored_coupon.svg"),
                                       {px(w / 16), px(w / 16)}, translated("Use Coupon"), container));
    row->addWidget(text(translated("Use Coupon"), w / 28, theme::darkGrey, container, QFont::Bold), 1);
    if (!m_cart->cartModel.value().courses.isEmpty()) {
        QAbstractButton* friends =
            kitButton(QStringLiteral("+ ") + translated("Create a friends coupon"), Qt::white, orange, orange,
                      w / 12, w / 34, 8, QFont::Bold, container);
        friends->setObjectName(QStringLiteral("createFriendsCoupon"));
        friends->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        connect(friends, &QAbstractButton::clicked, this, &Confirmation::openFriendsCoupon);
        row->addWidget(friends);
    }
    column->addLayout(row);
    column->addSpacing(px(w / 60));
    column->addWidget(text(translated("Select Coupon"), w / 30, theme::darkGrey, container, QFont::DemiBold));
}

// Shows something only for a valid, selected friends coupon; here an absent forFriends flag counts
// as no. The coupon is read before the test, so the box follows both the coupon and its validity
// whichever way the test goes.
void Confirmation::buildFriendsStatus(QWidget* container) {
    const MyCoupons coupon = m_cart->selectedCoupon.value();
    if (!m_cart->isValidCoupon.value() || coupon.forFriends.value_or(0) != 1)
        return;
    auto* column = static_cast<QVBoxLayout*>(container->layout());
    const double w = kitW();
    // A missing count reads as 0 and fails this test, so the dereference below is reached with a
    // value present. A count of 2 gives "until you and 2 more student register".
    if (coupon.studentsLeft.value_or(0) >= 1) {
        QLabel* left =
            text(QStringLiteral("The course(s) will not be active until you and ") +
                     QString::number(*coupon.studentsLeft) + QStringLiteral(" more student register"),
                 w / 32, theme::darkGrey, container);
        left->setObjectName(QStringLiteral("studentsLeft"));
        left->setWordWrap(true);
        column->addWidget(left);
    }
    if (coupon.students.isEmpty())
        return;
    // As in the heading, two versions grow side by side: escaped HTML for the label and plain text
    // for the accessible name. Names are user data, so they must not enter the HTML unescaped.
    QString html = translated("Currently registered").toHtmlEscaped() + QStringLiteral(": ");
    QString plain = translated("Currently registered") + QStringLiteral(": ");
    for (const models::my_coupons::Student& s : coupon.students) {
        const QString name = s.firstName.value_or(QString()) + u' ' + s.lastName.value_or(QString());
        html += translated("• student").toHtmlEscaped() +
                QStringLiteral(" : <b><u style=\"color:%1\">%2</u></b> ")
                    .arg(theme::css(studentBlue), name.toHtmlEscaped());
        plain += translated("• student") + QStringLiteral(" : ") + name + u' ';
    }
    auto* students = new QLabel(html, container);
    students->setObjectName(QStringLiteral("registeredStudents"));
    // The loop ends each entry with a space; trimming removes the last one from the spoken text.
    students->setAccessibleName(plain.trimmed());
    students->setWordWrap(true);
    students->setFont(theme::font(w / 32));
    column->addWidget(students);
}

// Loading shows four placeholders, with the heading above them if coupons from before are still
// held. Loaded with coupons shows the heading and the real cards. Loaded with none leaves the
// section empty.
void Confirmation::buildCouponList(QWidget* container) {
    auto* column = static_cast<QVBoxLayout*>(container->layout());
    const double w = kitW();
    const bool loading = m_cart->couponsLoading.value();
    const QList<MyCoupons> coupons = m_cart->coupons.value();
    if (!coupons.isEmpty())
        column->addWidget(
            text(translated("Available Coupons"), w / 30, theme::darkGrey, container, QFont::DemiBold));
    if (!loading && coupons.isEmpty())
        return;
    auto* strip = new QScrollArea(container);
    strip->setObjectName(QStringLiteral("couponStrip"));
    strip->setFrameShape(QFrame::NoFrame);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setWidgetResizable(true);
    // One card's height plus w/40 for the horizontal scroll bar beneath. At a kitW() of 840 that
    // is about 200 + 21 = 221; without the extra, the bar would cover the lower edge of the cards.
    strip->setFixedHeight(px(w / 4.2) + px(w / 40));
    auto* cards = new QWidget;
    fill(cards, Qt::white);
    auto* row = new QHBoxLayout(cards);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(w / 40));
    if (loading) {
        // The placeholders are not connected to anything, so tapping one picks no coupon.
        for (int i = 0; i < 4; ++i)
            row->addWidget(new CouponCard(std::nullopt, cards));
    } else {
        for (const MyCoupons& coupon : coupons) {
            auto* card = new CouponCard(coupon, cards);
            // The coupon is captured by value: the list it comes from is a local that ends with
            // this builder, while the card stays on screen.
            connect(card, &TapFrame::tapped, this,
                    [this, coupon] { engine::detach(m_cart.get(), m_cart->pickCoupon(coupon)); });
            row->addWidget(card);
        }
    }
    row->addStretch(1);
    strip->setWidget(cards);
    column->addWidget(strip);
}

// Returns before reading couponUse when no coupon is applied, so until then the box depends on
// isApplied alone. Applying a coupon reruns the builder, which then follows the discount too.
void Confirmation::buildDiscount(QWidget* container) {
    if (!m_cart->isApplied.value())
        return;
    const double w = kitW();
    auto* row = new QHBoxLayout;
    row->addWidget(text(translated("Coupon’s Discount"), w / 28, theme::darkGrey, container, QFont::Bold), 1);
    row->addWidget(chip(checkout_amounts::couponChipText(m_cart->couponUse.value()),
                        QStringLiteral("couponChip"), container));
    static_cast<QVBoxLayout*>(container->layout())->addLayout(row);
}

// Three states: closed adds nothing, loading adds the placeholder, otherwise the real panel is
// made. The panel is created untracked because its constructor's reads would otherwise count as
// this builder's, and a change of amount would replace the panel while the user is working in it.
void Confirmation::buildPanel(QWidget* container, bool balance) {
    const bool open = balance ? m_cart->showBalance.value() : m_cart->showCoins.value();
    if (!open)
        return;
    const bool loading = balance ? m_cart->balanceLoading.value() : m_cart->coinsLoading.value();
    auto* column = static_cast<QVBoxLayout*>(container->layout());
    if (loading) {
        // The same placeholder stands in for the balance panel and the coins panel.
        addBalancePanelPlaceholder(column, container);
        return;
    }
    // The panel reads the amounts itself: its reads are not this builder's.
    engine::untracked([&] { column->addWidget(new UseBalanceWidget(balance, container)); });
}

void Confirmation::buildDebt(QWidget* container) {
    // One snapshot serves both the test and the text, so the row cannot be shown for one set of
    // figures and filled from another.
    const checkout_amounts::Inputs in = inputs();
    if (!checkout_amounts::showsDebtRow(in))
        return;
    const double w = kitW();
    auto* row = new QHBoxLayout;
    row->addWidget(text(translated("Due Debt Amount"), w / 28, debtRed, container, QFont::Bold), 1);
    QLabel* debt = text(checkout_amounts::debtText(in), w / 28, debtRed, container, QFont::Bold);
    debt->setObjectName(QStringLiteral("debtAmount"));
    debt->setLayoutDirection(Qt::LeftToRight);
    row->addWidget(debt);
    static_cast<QVBoxLayout*>(container->layout())->addLayout(row);
}

// Can show two separate messages: a payment that did not go through, and a failed opening. The
// first does not depend on the second and appears even while the page is loading.
void Confirmation::buildFailure(QWidget* container) {
    // The `this->` is needed: the new local already hides the method's name inside its own
    // initialiser.
    const QString failure = this->failure();
    const double w = kitW();
    auto* column = static_cast<QVBoxLayout*>(container->layout());
    if (m_cart->paymentNotTaken.value()) {
        QLabel* notTaken = text(translated("The payment did not go through"), w / 30, debtRed, container);
        notTaken->setObjectName(QStringLiteral("paymentNotTaken"));
        notTaken->setWordWrap(true);
        column->addWidget(notTaken);
    }
    if (failure.isEmpty())
        return;
    // Stays empty when the controller says a retry is not possible, and failureView() is then
    // handed an empty function. The lambda may hold `this` because the view is a child of the page
    // and is deleted with it.
    std::function<void()> retry;
    if (m_cart->checkoutRetryable())
        retry = [this] { m_cart->retryCheckout(); };
    column->addWidget(failureView(failure, QStringLiteral("checkout"), std::move(retry), container));
}
