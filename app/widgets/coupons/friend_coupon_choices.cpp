/*
 * Offers the two ways into a friends' coupon and carries them out through the wallet and cart
 * controllers. One choice asks the wallet to create a coupon; the other closes the dialog and
 * opens a sheet where a friend's code is typed and checked. That sheet edits the cart's own coupon
 * property, so field and checkout hold the same text. The slow work runs in detached coroutines
 * that hold the controllers by shared pointer, and the code check watches its sheet through a
 * QPointer.
 */
#include "widgets/coupons/friend_coupon_choices.h"
#include "widgets/cards/card_parts.h"

#include "Controller/cart_controller.h"
#include "Controller/wallet_controller.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/tap_frame.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// These texts wrap.
QLabel* text(const QString& value, double size, int weight, const QColor& colour, QWidget* parent) {
    // Hides the shared helper of the same name within this code and adds the wrapping to it, so
    // long translations grow downwards.
    QLabel* label = card_parts::text(value, size, weight, colour, parent);
    label->setWordWrap(true);
    return label;
}

// One choice of the dialog: its title over what it means, the whole of it one button.
TapFrame* choice(const QString& titleKey, const QString& descriptionKey, QWidget* parent) {
    const double w = kitW();
    auto* frame = new TapFrame(parent);
    frame->setObjectName(QStringLiteral("FriendCouponChoice"));
    frame->setAccessibleName(Translation::translate(titleKey));
    frame->setFocusPolicy(Qt::StrongFocus);
    frame->setCursor(Qt::PointingHandCursor);
    frame->setStyleSheet(QStringLiteral("#FriendCouponChoice { border: 1px solid %1; border-radius: 10px; }")
                             .arg(theme::css(theme::primary)));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(px(12), px(10), px(12), px(10));
    column->setSpacing(px(4));
    column->addWidget(text(Translation::translate(titleKey), w / 26, QFont::Bold, theme::darkGrey, frame));
    column->addWidget(
        text(Translation::translate(descriptionKey), w / 32, QFont::Normal, theme::subtleGrey, frame));
    return frame;
}

// The wallet comes by value, so the coroutine's frame holds a share of it until the creation is
// over, whatever happens to the dialog.
[[nodiscard]] QCoro::Task<> createFromCart(std::shared_ptr<WalletController> wallet) {
    auto creating = wallet->CreateFriendCoupons(true);
    co_await creating;
    // Looked at after the await, when the outcome is known. The failure text serves as a
    // translation key; empty means there is nothing to report.
    if (const QString failure = wallet->createFailure.value(); !failure.isEmpty())
        engine::showSnackBar(Translation::translate(failure));
}

} // namespace

// Makes the dialog's content without a parent; whoever calls this has to give it one or delete it.
QWidget* typesFriendCoupon() {
    return new FriendCouponChoices;
}

// A plain function, so that joinWithCode() can hand it to the navigator, which builds the sheet
// from it.
QWidget* writeCodeCoupon() {
    return new WriteCodeCoupon;
}

FriendCouponChoices::FriendCouponChoices(QWidget* parent)
    : QWidget(parent)
    , m_wallet(engine::registry().find<WalletController>()) {
    setObjectName(QStringLiteral("typesFriendCoupon"));
    setLayoutDirection(kitDirection());
    const double w = kitW();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(w / 30));
    auto* heading = text(Translation::translate(QStringLiteral("Select Status")), w / 22, QFont::Bold,
                         theme::darkGrey, this);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    m_new =
        choice(QStringLiteral("New friends coupon"),
               QStringLiteral("Do you want to create a new coupon and be the leader of the group?"), this);
    m_new->setObjectName(QStringLiteral("newFriendsCoupon"));
    layout->addWidget(m_new);
    m_have = choice(QStringLiteral("You have friends coupon"),
                    QStringLiteral("You have a code from your friend and you want to join the group"), this);
    m_have->setObjectName(QStringLiteral("haveFriendsCoupon"));
    layout->addWidget(m_have);
    connect(m_new, &TapFrame::tapped, this, &FriendCouponChoices::create);
    connect(m_have, &TapFrame::tapped, this, &FriendCouponChoices::joinWithCode);
    // One coupon at a time: the choice waits while one is being created.
    QPointer<TapFrame> guarded = m_new;
    // The watch captures its own share of the wallet and a guarded pointer to the choice, so it
    // does not depend on the dialog object.
    const std::shared_ptr<WalletController> wallet = m_wallet;
    // The flag is read before the pointer is tested, so the wallet's state is read on each run
    // whether or not the choice still exists.
    engine::watch(m_new, [guarded, wallet] {
        const bool creating = wallet->bindableCreating().value();
        if (guarded)
            guarded->setEnabled(!creating);
    });
}

// Returns at once; a failure is reported later by createFromCart(). A second tap is held off by
// the watch in the constructor, which disables this choice while the wallet says it is creating.
void FriendCouponChoices::create() {
    // The wallet's: the dialog goes when the sheet takes its place.
    engine::detach(m_wallet.get(), createFromCart(m_wallet));
}

// The dialog is closed before the next sheet opens. That task gets no owner, because this widget
// is on its way out and the sheet must outlast it.
void FriendCouponChoices::joinWithCode() {
    closeSheet(this);
    engine::detach(nullptr, engine::navigator().showBottomSheet(writeCodeCoupon));
}

WriteCodeCoupon::WriteCodeCoupon(QWidget* parent)
    : QWidget(parent)
    , m_cart(engine::registry().find<CartController>()) {
    setObjectName(QStringLiteral("writeCodeCoupon"));
    setLayoutDirection(kitDirection());
    const double w = kitW();
    SheetFrame* frame = fillWithSheet(this, 30, px(w / 20));
    auto* layout = static_cast<QVBoxLayout*>(frame->layout());
    layout->setSpacing(px(w / 30));
    layout->addWidget(text(Translation::translate(QStringLiteral("You have friends coupon")), w / 22,
                           QFont::Bold, theme::darkGrey, frame));
    layout->addWidget(text(Translation::translate(QStringLiteral(
                               "You have a code from your friend and you want to join the group")),
                           w / 30, QFont::Normal, theme::subtleGrey, frame));
    m_field = new QLineEdit(frame);
    m_field->setObjectName(QStringLiteral("friendCode"));
    m_field->setPlaceholderText(Translation::translate(QStringLiteral("Coupon")));
    m_field->setAccessibleName(m_field->placeholderText());
    // The limit holds for pasted text as well as typed text.
    m_field->setMaxLength(9);
    m_field->setFont(theme::font(w / 26));
    m_field->setMinimumHeight(px(kitH() / 18));
    m_field->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #E0E0E0; border-radius: 10px;"
                                          " padding: 0 10px; }"));
    // The checkout's own coupon field: what is typed here is what the check sends.
    m_field->setText(m_cart->couponController.value());
    QPointer<QLineEdit> field = m_field;
    const std::shared_ptr<CartController> cart = m_cart;
    // Connected after the field is first filled, because the slot reaches m_check through
    // updateButton() and that button is made further down.
    connect(m_field, &QLineEdit::textChanged, this, [this, cart] {
        cart->couponController = m_field->text();
        updateButton();
    });
    // The other direction, from cart to field. The comparison ends the loop: typing "AB" sets the
    // property to "AB", this finds the field equal and leaves it alone, so the cursor does not
    // jump.
    engine::watch(m_field, [field, cart] {
        const QString value = cart->couponController.value();
        if (field && field->text() != value)
            field->setText(value);
    });
    layout->addWidget(m_field);
    m_check = kitButton(Translation::translate(QStringLiteral("Check")), theme::darkBlue, Qt::white,
                        theme::darkBlue, kitH() / 16, w / 26, 10, QFont::Bold, frame);
    m_check->setObjectName(QStringLiteral("checkFriendCode"));
    m_check->setAccessibleName(m_check->text());
    connect(m_check, &QAbstractButton::clicked, this, &WriteCodeCoupon::check);
    // Return comes from the field even while the button is disabled, which is why check() tests
    // the button's state itself.
    connect(m_field, &QLineEdit::returnPressed, this, &WriteCodeCoupon::check);
    layout->addWidget(m_check);
    // Sets the first state: a code already in the checkout makes the button usable at once, an
    // empty one leaves it disabled.
    updateButton();
}

// Must run after each change of m_checking or of the text. A field of spaces counts as empty.
void WriteCodeCoupon::updateButton() {
    m_check->setEnabled(!m_checking && !m_field->text().trimmed().isEmpty());
}

void WriteCodeCoupon::check() {
    if (!m_check->isEnabled())
        return;
    // Set before the request starts, so that another click or Return does not send a second one;
    // the coroutine clears it.
    m_checking = true;
    updateButton();
    QPointer<WriteCodeCoupon> self(this);
    const std::shared_ptr<CartController> cart = m_cart;
    // As a tapped coupon card does: the code is checked, not applied; the checkout's Apply applies it.
    cart->isApplied = false;
    // The earlier result is cleared before the request, so the checkout does not go on showing an
    // old coupon as valid while this one is being checked.
    cart->isValidCoupon = false;
    cart->couponUse = QStringLiteral("0.00");
    cart->couponText = cart->couponController.value();
    // The lambda captures nothing and takes its values as parameters, because a coroutine copies
    // parameters into its frame. Captures would live in the temporary lambda, which is gone before
    // the coroutine resumes.
    engine::detach(this,
                   [](QPointer<WriteCodeCoupon> self, std::shared_ptr<CartController> cart) -> QCoro::Task<> {
                       auto checking = cart->couponByCode();
                       const bool valid = co_await checking;
                       // On a failure isValidCoupon keeps the false written before the request;
                       // without one it takes the answer.
                       if (const QString failure = cart->couponFailure.value(); !failure.isEmpty())
                           engine::showSnackBar(Translation::translate(failure));
                       else
                           cart->isValidCoupon = valid;
                       // The sheet may have been closed during the await, so its members are
                       // touched after this test. The cart's update comes before it, since that
                       // does not need the sheet.
                       if (!self)
                           co_return;
                       self->m_checking = false;
                       self->updateButton();
                       // A refused code leaves the sheet open with the button enabled again, so
                       // the text can be corrected and retried.
                       if (valid)
                           closeSheet(self);
                   }(self, cart));
}

// A plain message without a controller: its texts are fixed translation keys.
SorryFriendCoupon::SorryFriendCoupon(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("SorryFriendCoupon"));
    setLayoutDirection(kitDirection());
    const double w = kitW();
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(px(w / 30));
    auto* title =
        text(Translation::translate(QStringLiteral("Sorry")), w / 20, QFont::Bold, theme::darkGrey, this);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* message = text(
        Translation::translate(QStringLiteral("This friends coupon has just been used by another student")),
        w / 28, QFont::Normal, theme::subtleGrey, this);
    message->setObjectName(QStringLiteral("sorryMessage"));
    message->setAlignment(Qt::AlignCenter);
    layout->addWidget(message);
    m_ok = kitButton(Translation::translate(QStringLiteral("OK")), theme::darkBlue, Qt::white,
                     theme::darkBlue, kitH() / 18, w / 26, 10, QFont::Bold, this);
    m_ok->setObjectName(QStringLiteral("sorryOk"));
    m_ok->setAccessibleName(m_ok->text());
    // OK does nothing but close the message; no coupon state is changed here.
    connect(m_ok, &QAbstractButton::clicked, this, [this] { closeSheet(this); });
    layout->addWidget(m_ok);
}
