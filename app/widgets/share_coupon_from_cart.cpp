/*
 * Lays out a scrolling sheet for a friends coupon and carries out its two actions. Using the
 * coupon checks it against the cart's amounts and, when it fits, writes it into the cart
 * controller's coupon fields; sharing builds an invitation text and passes it to the share engine.
 * The coupon given to the constructor supplies what the sheet displays, while the actions also
 * read the wallet controller at the moment of the tap. The wallet has to be registered, whereas
 * the drawer and the cart may be absent and are tested before use.
 */
#include "widgets/share_coupon_from_cart.h"

#include "Controller/cart_controller.h"
#include "Controller/my_drawer_controller.h"
#include "Controller/wallet_controller.h"
#include "constants/app_state.h"
#include "constants/download_page.h"
#include "engine/registry/registry.h"
#include "engine/share/share.h"
#include "engine/store/key_value_store.h"
#include "utils/checkout_amounts.h"
#include "utils/translation.h"
#include "widgets/coupons/coupon_widget.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Asks isRegistered() before find(), so a missing controller comes back as null and the caller has
// to test for it.
template <class T> std::shared_ptr<T> registeredOrNull() {
    engine::Registry& registry = engine::registry();
    return registry.isRegistered<T>() ? registry.find<T>() : nullptr;
}

QLabel* centredText(const QString& value, double size, int weight, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(value, parent);
    label->setAccessibleName(value);
    label->setFont(theme::font(size, weight));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(colour)));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// The coupon as the checkout holds the one it applies: a fixed amount in KD.
models::my_coupons::MyCoupons asCheckoutCoupon(const models::FriendsCoupons& coupon, const QString& id,
                                               const QString& amount) {
    // Fields not set below keep their defaults, and of each student only the first and last name
    // are carried over.
    models::my_coupons::MyCoupons held;
    bool readable = false;
    const qint64 number = id.toLongLong(&readable);
    // The text id wins when the whole of it parses as a number: "42" gives 42, while an empty text
    // or "4a" falls back to the coupon's own id, which may itself be missing.
    held.id = readable ? std::optional<qint64>(number) : coupon.id;
    held.code = coupon.code;
    held.amount = amount;
    held.forFriends = 1;
    held.isFixed = 1;
    held.registeredCount = coupon.students.size();
    held.studentsLeft = coupon.studentsLeft;
    for (const models::Students& s : coupon.students) {
        models::my_coupons::Student student;
        student.firstName = s.firstName;
        student.lastName = s.lastName;
        held.students.append(student);
    }
    return held;
}

} // namespace

ShareCouponFromCart::ShareCouponFromCart(models::FriendsCoupons coupon, bool hideUse, QWidget* parent)
    : QWidget(parent)
    , m_coupon(std::move(coupon))
    , m_wallet(engine::registry().find<WalletController>())
    , m_drawer(registeredOrNull<MyDrawerController>())
    , m_cart(registeredOrNull<CartController>()) {
    setObjectName(QStringLiteral("ShareCouponFromCart"));
    setLayoutDirection(kitDirection());
    const double w = kitW();
    // A fixed share of the kit height: 770 gives 700. Content taller than that is reached through
    // the scroll area.
    setFixedHeight(px(kitH() / 1.1));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The sheet follows the viewport's width, and with the horizontal bar off the content scrolls
    // only up and down.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);
    auto* sheet = new SheetFrame(30, px(w / 20));
    // The sheet is created without a parent; setWidget() makes the scroll area its owner.
    scroll->setWidget(sheet);
    // The cast is unchecked, so it relies on SheetFrame having a QVBoxLayout as its layout.
    auto* layout = static_cast<QVBoxLayout*>(sheet->layout());
    layout->setSpacing(px(w / 30));

    // The language picks the picture and the widget type that draws it. Both branches set the same
    // object name and accessible name, so a lookup works in either language.
    const bool english = !kitIsArabic();
    const QSize pictureSize(px(w * 0.6), px(w * 0.4));
    if (english) {
        auto* picture = new QLabel(sheet);
        picture->setObjectName(QStringLiteral("friendsPicture"));
        picture->setAccessibleName(Translation::translate(QStringLiteral("New friends coupon")));
        picture->setPixmap(assetPixmap(QStringLiteral("assets/images/frienden.png"), pictureSize, false,
                                       devicePixelRatioF()));
        picture->setAlignment(Qt::AlignCenter);
        layout->addWidget(picture);
    } else {
        auto* picture = new SvgView(QStringLiteral("assets/images/friendsar.svg"),
                                    Translation::translate(QStringLiteral("New friends coupon")), sheet);
        picture->setObjectName(QStringLiteral("friendsPicture"));
        picture->setFixedSize(pictureSize);
        layout->addWidget(picture, 0, Qt::AlignHCenter);
    }

    // The count comes from the coupon given to the constructor and is not refreshed later; a
    // missing one leaves a gap in the sentence.
    m_required = centredText(Translation::translate(QStringLiteral(
                                 "The number of Student(s) required to activate the voucher is")) +
                                 u' ' + m_coupon.studentsNumber.value_or(QString()) + u' ' +
                                 Translation::translate(QStringLiteral("Student(s)")),
                             w / 26, QFont::DemiBold, theme::darkGrey, sheet);
    m_required->setObjectName(QStringLiteral("studentsRequired"));
    layout->addWidget(m_required);
    auto* onlyCourses =
        centredText(Translation::translate(QStringLiteral("This coupon is only valid for courses")), w / 30,
                    QFont::Normal, theme::error, sheet);
    onlyCourses->setObjectName(QStringLiteral("onlyCourses"));
    layout->addWidget(onlyCourses);

    m_card = new CouponWidget(m_coupon, 0, 1, true, true, sheet);
    layout->addWidget(m_card);
    // Takes up the spare height when the content is shorter than the viewport, which keeps the
    // buttons at the bottom.
    layout->addStretch(1);

    // With hideUse set, m_use stays null, and so does what useButton() returns.
    if (!hideUse) {
        m_use = kitButton(Translation::translate(QStringLiteral("Use")), theme::darkBlue, Qt::white,
                          theme::darkBlue, kitH() / 16, w / 26, 10, QFont::Bold, sheet);
        m_use->setObjectName(QStringLiteral("useCoupon"));
        m_use->setAccessibleName(m_use->text());
        connect(m_use, &QAbstractButton::clicked, this, &ShareCouponFromCart::use);
        layout->addWidget(m_use);
    }
    m_share = kitButton(Translation::translate(QStringLiteral("Share to friends")), Qt::white,
                        theme::darkGrey, theme::darkGrey, kitH() / 16, w / 26, 10, QFont::Bold, sheet);
    m_share->setObjectName(QStringLiteral("shareCoupon"));
    m_share->setAccessibleName(m_share->text());
    connect(m_share, &QAbstractButton::clicked, this, &ShareCouponFromCart::share);
    layout->addWidget(m_share);
}

// Subtracts the coupon, the coins' value and the free balance from the total and accepts a
// remainder of exactly 0. With total 10, coupon 5, 20 coins at 0.1, balance 10 and debts 8, the
// room is 10 - 5 - 2 - 2 = 1 and it fits; with debts 4 the free balance is 6, the room is -3 and
// it does not.
bool ShareCouponFromCart::fitsThePayment(const CartController& cart, const QString& amount) {
    using checkout_amounts::Amount;
    const Amount balance = Amount::read(cart.balanceUse.value());
    const Amount debts = Amount::read(cart.totalDebts.value());
    const Amount total = Amount::read(cart.totalNoDebts.value());
    const Amount coins = Amount::read(cart.coinsUse.value());
    const Amount rate = Amount::read(cart.myCoins.value().coinToDinar.value_or(QString()));
    // Debts use up the balance first. The floor at zero matters: with balance 3 and debts 5, a
    // plain difference of -2 would be subtracted below and enlarge the room by 2.
    const Amount beyondDebts = balance > debts ? balance - debts : Amount();
    const Amount room = total - Amount::read(amount) - coins.times(rate) - beyondDebts;
    return room >= Amount();
}

// Takes the amount and id from the wallet but the code and students from the sheet's coupon. An
// empty amount returns early and leaves the sheet open; in the other cases the sheet closes, even
// when there is no cart or the coupon does not fit and nothing was applied.
void ShareCouponFromCart::use() {
    const QString amount = m_wallet->amount;
    if (amount.isEmpty())
        return;
    if (m_cart && fitsThePayment(*m_cart, amount)) {
        // Applied as the checkout's own Apply leaves a fixed coupon: in the field, shown as the
        // discount chip and removable there.
        CartController& cart = *m_cart;
        const QString code = m_coupon.code.value_or(QString());
        cart.couponController = code;
        cart.couponText = code;
        // These fields describe one applied coupon together, so a change to one of them has to
        // keep the others in step: the code appears in three places and the wallet's id in two.
        cart.selectedCoupon = asCheckoutCoupon(m_coupon, m_wallet->id, amount);
        cart.couponId = m_wallet->id;
        cart.isValidCoupon = true;
        cart.isApplied = true;
        cart.couponNotApplied = false;
        checkout_amounts::Inputs in;
        in.couponValue = amount;
        // The cart gets the value as checkout_amounts computes it, not the raw wallet text.
        cart.couponUse = checkout_amounts::couponValueOf(in, 1, amount);
    }
    closeSheet(this);
}

// Works from its arguments alone. Each list entry becomes a line and each empty entry a blank
// line, so the code stands by itself between two blank lines. An amount of "5" reads "5KD for each
// of us" in the English text.
QString ShareCouponFromCart::invitationText(const Invitation& i, bool english) {
    QStringList lines;
    if (english) {
        lines << QStringLiteral("Hello, I’m") + u' ' + i.firstName + u' ' + i.lastName +
                     QStringLiteral(", I have a friends’ discount coupon from ZEPH app for") + u' ' +
                     i.amount + QStringLiteral("KD ") + QStringLiteral("for each of us.")
              << QString()
              << QStringLiteral("We need to be total of ") + i.studentsNumber +
                     QStringLiteral(" students using the same coupon to get the discount each.")
              << QString() << QStringLiteral("Coupon Code:") << QString() << i.code << QString()
              << QStringLiteral("Download ZEPH app from here") << i.downloadPage;
    } else {
        lines << QStringLiteral("مرحبا، أنا") + u' ' + i.firstName + u' ' + i.lastName +
                     QStringLiteral("، لدي كوبون خصم أصدقاء من تطبيق ZEPH بقيمة") + u' ' + i.amount +
                     QStringLiteral("KD ") + QStringLiteral("لكل واحد منا.")
              << QString()
              << QStringLiteral("يجب أن نكون إجمالي ") + i.studentsNumber + u' ' +
                     QStringLiteral("طلاب بنفس كوبون الأصدقاء لنحصل على الخصم لكل طالب.")
              << QString() << QStringLiteral("كود الكوبون:") << QString() << i.code << QString()
              << QStringLiteral("حمل التطبيق من هنا") << i.downloadPage;
    }
    return lines.join(u'\n');
}

void ShareCouponFromCart::share() {
    // The names as they are now: the summary may have loaded after the sheet opened.
    models::Shortprofile profile;
    // Without a drawer controller the profile stays empty, and both names become empty texts in
    // the invitation.
    if (m_drawer)
        profile = m_drawer->shortprofile.value();
    Invitation invitation;
    invitation.firstName = profile.firstName.value_or(QString());
    invitation.lastName = profile.lastName.value_or(QString());
    invitation.amount = m_coupon.amount.value_or(QString());
    invitation.code = m_coupon.code.value_or(QString());
    // Read from the wallet's current friend coupon, unlike the amount and code, which come from
    // the coupon this sheet was opened with.
    invitation.studentsNumber = m_wallet->friendCoupon.value().studentsNumber.value_or(QString());
    invitation.downloadPage = appDownloadPage();
    // The stored language, not the one shown, chooses the invitation's.
    const engine::KeyValueStore* store = languageStore();
    // Only a stored value of exactly "en" gives the English text; no store, no entry or another
    // value gives the Arabic one.
    const bool english = store && store->value(QStringLiteral("lang")).toString() == u"en";
    engine::ShareRequest request;
    request.text = invitationText(invitation, english);
    if (isLargeScreen)
        request.anchor = QRect(QPoint(400, 550), QPoint(800, 1180));
    // Closed first: the share sheet opens over the checkout, not over this sheet.
    closeSheet(this);
    // Uses only the local request, which was filled before the sheet closed. Further values from
    // members belong above closeSheet() as well.
    engine::share(request);
}
