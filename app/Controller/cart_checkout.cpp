// The checkout requests of the cart controller: balance, coins, coupons, the code check, the order,
// the instalment and friends-coupon payments, and the refund of an order.
#include "Controller/cart_controller.h"

#include "Controller/controller_views.h"
#include "Controller/home_controller.h"
#include "Controller/keep_registered.h"
#include "Controller/subscriptions_controller.h"
#include "engine/async/detach.h"
#include "engine/async/final_step.h"
#include "engine/navigation/navigator.h"
#include "engine/overlay/overlays.h"
#include "models/read_rules.h"
#include "services/network_service/api_exception.h"
#include "services/network_service/api_path.h"
#include "services/network_service/envelope.h"
#include "services/network_service/network_service.h"
#include "utils/decimal_text.h"

#include <QDebug>

#include <stdexcept>

using envelope::dataOf;
using envelope::succeeded;

namespace {

// Every payment goes through the one gateway the server speaks to.
const QString paymentMethod = QStringLiteral("myfatoora");

// Throws instead of returning. The order and payment methods call it inside their try, so it ends
// up in paymentFailure; in refundOrder no catch stands around it, so it leaves the coroutine.
[[noreturn]] void noUsableReply(const char* path) {
    throw std::runtime_error(std::string(path) + ": the reply was taken over by the status policy");
}

// `hundredths` as the shortest decimal with at least one decimal digit: 500 is "5.0", 346 "3.46".
QString shortestDecimal(qint64 hundredths) {
    // 1234 splits into whole 12 and part 34. The one caller, coinsToSend, passes amounts above 0,
    // so a negative remainder does not come up.
    const qint64 whole = hundredths / 100;
    const qint64 part = hundredths % 100;
    if (part == 0)
        return QString::number(whole) + QStringLiteral(".0");
    // A last digit of 0 is dropped: 350 has part 50 and is written "3.5".
    if (part % 10 == 0)
        return QString::number(whole) + u'.' + QString::number(part / 10);
    // The part is padded to two digits. 305 has part 5 and must become "3.05"; without the padding
    // it would read "3.5".
    return QString::number(whole) + u'.' + QStringLiteral("%1").arg(part, 2, 10, QLatin1Char('0'));
}

// An amount to apply, in hundredths, when it is a number above 0.
std::optional<qint64> positiveHundredths(const QString& text) {
    const std::optional<qint64> amount = decimal_text::hundredths(text);
    // Text that gives no amount and an amount of 0 or less both end as nullopt, so callers have a
    // single case for "nothing to apply".
    if (!amount || *amount <= 0)
        return std::nullopt;
    return amount;
}

// Returns a reference into `data`, so the reply has to outlive its use. A key that is missing and
// a value that is not a text throw the same ReadError, which names the record and the key.
const models::JsonValue& textMember(const models::JsonValue& data, QStringView key, const char* record) {
    const models::JsonValue* value = data.member(key);
    if (!value || !value->isText())
        throw models::ReadError(QString::fromLatin1(record), key.toString(), QStringLiteral("not a text"));
    return *value;
}

QString messageText(const ApiResponse& reply, const char* record) {
    // The message is read from the top level of the reply, not from the part that dataOf gives.
    return textMember(reply.json(), u"message", record).text();
}

// Coins and balance are converted by the two public helpers: coins always go as text, a balance
// above 0 goes as a number.
JsonBody orderBody(const QString& coins, const QString& balance, int optionId, const QString& couponId) {
    JsonBody body{{QStringLiteral("coins"), CartController::coinsToSend(coins)},
                  {QStringLiteral("balance"), CartController::balanceToSend(balance)},
                  {QStringLiteral("installment_option_id"), optionId},
                  {QStringLiteral("method"), paymentMethod}};
    // The key is left out unless the id reads as a number above 0. The reset values "0" and "0.00"
    // and an empty id therefore all mean an order without a coupon.
    if (positiveHundredths(couponId.isEmpty() ? QStringLiteral("0.00") : couponId))
        body.append(models::JsonValue::Member(QStringLiteral("coupon_id"), couponId));
    return body;
}

// The balance goes out as the text the caller handed in, without the conversion that orderBody
// makes.
JsonBody withdrawBody(qint64 orderId, const QString& balance) {
    return JsonBody{{QStringLiteral("order_id"), orderId},
                    {QStringLiteral("balance"), balance},
                    {QStringLiteral("method"), paymentMethod}};
}

// `checkOnly` is sent as a number. refundOrder treats 0 as the refund itself and any other value
// as a question about it.
JsonBody refundBody(qint64 orderId, int checkOnly) {
    return JsonBody{{QStringLiteral("order_id"), orderId}, {QStringLiteral("check_only"), checkOnly}};
}

FormFields installmentFields(const QString& balance, const QList<qint64>& paymentIds) {
    FormFields fields{{QStringLiteral("balance"), balance}, {QStringLiteral("method"), paymentMethod}};
    // Each id gets its own indexed key: the ids 7 and 9 become payment_ids[0]=7 and
    // payment_ids[1]=9. An empty list sends only the balance and the method.
    for (qsizetype i = 0; i < paymentIds.size(); ++i)
        fields.append({QStringLiteral("payment_ids[%1]").arg(i), QString::number(paymentIds[i])});
    return fields;
}

// The gateway's own page is named after it; any other payment page is "processing".
QString paymentTitle(const QString& link) {
    // The link is lowered first because paymentMethod is in lower case and contains() compares
    // case by default.
    return link.toLower().contains(paymentMethod) ? paymentMethod : QStringLiteral("processing");
}

// Only writes to the log. A view that was not set leaves the user on the current page and raises
// no error.
void reportUnbuilt(const char* view) {
    qInfo().noquote() << "checkout:" << view << "is not available";
}

} // namespace

// Text in both cases: 1250 hundredths go as "12.5", while nothing usable goes as "0.00".
models::JsonValue CartController::coinsToSend(const QString& coins) {
    const std::optional<qint64> amount = positiveHundredths(coins);
    return amount ? models::JsonValue(shortestDecimal(*amount)) : models::JsonValue(QStringLiteral("0.00"));
}

// The JSON type depends on the amount: 1250 hundredths go as the number 12.5, but nothing usable
// goes as the text "0.00".
models::JsonValue CartController::balanceToSend(const QString& balance) {
    const std::optional<qint64> amount = positiveHundredths(balance);
    return amount ? models::JsonValue(double(*amount) / 100.0) : models::JsonValue(QStringLiteral("0.00"));
}

// The keys must be the ones that createOrder, installmentPay and withdrawFriendCoupon enter with.
// A coupon check or a refund under way does not count as paying.
bool CartController::isPaying() {
    // Each flag is read, so that a binding follows all three.
    const bool order = m_requests.bindableRunning(QStringLiteral("order")).value();
    const bool instalments = m_requests.bindableRunning(QStringLiteral("installmentPay")).value();
    const bool friends = m_requests.bindableRunning(QStringLiteral("withdrawFriendCoupon")).value();
    return order || instalments || friends;
}

// The option as it goes into the coupon queries. Without any options it is the word "null"; with
// options, installmentOptionId must name one of them, or this throws.
QString CartController::selectedOptionText() const {
    const QList<models::InstallmentOption>& options = installments.value().installmentOptions;
    if (options.isEmpty())
        return QStringLiteral("null");
    const int chosen = installmentOptionId.value();
    for (const models::InstallmentOption& option : options)
        if (option.id == chosen)
            return QString::number(chosen);
    throw std::out_of_range("the chosen instalment option is not in the plans");
}

// An empty link means there is no page to pay on, so the paid dialog is shown instead. Both are
// started detached: the caller goes on at once and its busy sign ends without waiting for the user
// to close them.
void CartController::openPayment(const QString& link, const QString& title, bool freeOrder,
                                 const models::cart::Order& paid) {
    engine::Navigator& navigator = engine::navigator();
    if (!link.isEmpty()) {
        const auto& page = controllerViews().paymentWebView;
        if (!page)
            return reportUnbuilt("the payment page");
        // The builder holds copies of the view function, the link, the title and the order, since
        // it may run after this method has returned and its reference parameters are gone.
        engine::detach(this,
                       navigator.pushPage(QStringLiteral("/WebViewContainer"),
                                          [page, link, title, paid] { return page(link, title, paid); }));
        return;
    }
    // `freeOrder` matters only on this path: it is passed to the dialog and, negated, decides
    // whether a tap beside it closes it.
    const auto& dialog = controllerViews().paidDialog;
    if (!dialog)
        return reportUnbuilt("the paid dialog");
    // A free order leaves for the home by itself: a tap beside it must not close it first.
    engine::detach(this, navigator.showDialog([dialog, freeOrder, paid] { return dialog(freeOrder, paid); },
                                              !freeOrder));
}

// Raises no loading flag of its own; loadWallet, loadCheckout and reloadAfterPayment do that
// around it. A ReadError goes on to whichever of them awaits it.
QCoro::Task<> CartController::getMyBalance() {
    // The coroutine frame holds the controller through the wait below. Without it, walletBalance
    // could be written after the last owner let go. The coroutines further down in this file hold
    // it for the same reason.
    auto self = shared_from_this();
    auto request = network.getwithToken(QStringLiteral("user/my_wallet"));
    const ApiResponse reply = co_await request;
    // A reply that tests false leaves the former balance in place.
    if (!reply)
        co_return;
    // The balance is kept exactly as the server wrote it.
    walletBalance = textMember(reply.json(), u"data", "user/my_wallet").text();
}

QCoro::Task<> CartController::getMyCoins() {
    auto self = shared_from_this();
    auto request = network.getwithToken(QStringLiteral("user/my_coins"));
    const ApiResponse reply = co_await request;
    if (!reply)
        co_return;
    // The record is read in full before it is assigned, so a reply that cannot be read leaves the
    // former coins untouched.
    myCoins = models::Mycoins::fromJson(dataOf(reply));
}

// Loads the balance and then the coins as one step of walletLoad. Exceptions stop here: they
// become the step's failure text, so whoever awaits this sees no throw.
QCoro::Task<> CartController::loadWallet() {
    auto self = shared_from_this();
    std::optional<engine::LoadStep::Run> run = walletLoad.begin();
    balanceLoading = true;
    // Runs at every exit, after a failure too, so the flag cannot stay raised.
    const auto ending = engine::finalStep([this] { balanceLoading = false; });
    try {
        // The coins are asked for only after the balance has been read. If the balance throws, the
        // coins request is not made and the whole step counts as failed.
        auto balance = getMyBalance();
        co_await balance;
        auto coins = getMyCoins();
        co_await coins;
        run->succeed();
    } catch (const std::exception& error) {
        run->fail(failureMessage(std::current_exception()));
        qWarning().noquote() << "balance and coins load failed:" << error.what();
    }
}

QCoro::Task<> CartController::getMyCoupons(int withFriendCoupon) {
    auto self = shared_from_this();
    // Emptied before the request, so coupons listed for another instalment option are not shown
    // while this runs, or after it is refused or fails.
    coupons = QList<models::my_coupons::MyCoupons>();
    const QString path = withQuery(QStringLiteral("user/my_coupons"),
                                   {{QStringLiteral("with_friend_coupon"), QString::number(withFriendCoupon)},
                                    {QStringLiteral("installment_option_id"), selectedOptionText()}});
    auto request = network.getwithToken(path);
    const ApiResponse reply = co_await request;
    if (!succeeded(reply))
        co_return;
    coupons =
        models::readList<models::my_coupons::MyCoupons>(dataOf(reply), QStringLiteral("user/my_coupons"));
}

// Reads the same "coupon" key that couponByCode enters, as a bindable value, so a binding follows
// the check from start to end.
bool CartController::isCheckingCoupon() {
    return m_requests.bindableRunning(QStringLiteral("coupon")).value();
}

// Makes the next couponByCode ask the server even for the same code and option. createOrder and
// resetCheckout call it.
void CartController::forgetCouponAnswer() {
    m_couponAnswer.reset();
}

// Checks the code in the field. True means couponId and selectedCoupon now hold the accepted
// coupon. On false, couponFailure tells the cases apart: it has text when the check itself failed
// and is empty when the server turned the code down.
QCoro::Task<bool> CartController::couponByCode() {
    auto self = shared_from_this();
    auto flight = m_requests.enter(QStringLiteral("coupon"));
    // A loop and not a single wait: when the running check ends, another waiter may enter first,
    // and then this one has to wait again.
    while (!flight) {
        // A check runs: this one waits for it, and then meets its answer below.
        auto running = m_requests.lowered(QStringLiteral("coupon"));
        co_await running;
        flight = m_requests.enter(QStringLiteral("coupon"));
    }
    // Read after the wait, so the code that stands in the field now is the one checked. The copies
    // also keep the remembered answer tied to what was asked, even if the field changes during the
    // request.
    const QString code = couponController.value();
    const QString option = selectedOptionText();
    // An Apply right after the check as the code was typed, or a second click, asks nothing new.
    if (m_couponAnswer && m_couponAnswer->code == code && m_couponAnswer->option == option) {
        couponFailure = QString();
        // An accepted answer is stored only after its id was found present, so the id can be
        // dereferenced here.
        if (const std::optional<models::my_coupons::MyCoupons> accepted = m_couponAnswer->accepted) {
            couponId = QString::number(*accepted->id);
            selectedCoupon = *accepted;
            co_return true;
        }
        // A remembered refusal is shown again, so a second click still gets a visible answer
        // without a request.
        engine::showSnackBar(m_couponAnswer->refusal, true);
        co_return false;
    }
    // Dropped before asking. Only status 200 and status 300 store a new answer, so after an
    // exception or any other status the same code is asked again.
    m_couponAnswer.reset();
    QString refusal;
    engine::showBusy();
    const auto ending = engine::finalStep([] { engine::hideBusy(); });
    // The code goes into the query as a value: "&", "#" or "?" in it change nothing else.
    const QString path =
        withQuery(QStringLiteral("coupon/check_by_code"),
                  {{QStringLiteral("code"), code}, {QStringLiteral("installment_option_id"), option}});
    // Declared outside the try because the refusal cases after it still need the status.
    int status = 0;
    try {
        auto request = network.getWithStatus(path);
        const ApiResponse reply = co_await request;
        status = reply.statusCode();
        if (status == 200) {
            const models::JsonValue& data = dataOf(reply);
            auto coupon = models::my_coupons::MyCoupons::fromJson(data);
            if (!coupon.id)
                throw models::ReadError(QStringLiteral("coupon/check_by_code"), QStringLiteral("id"),
                                        QStringLiteral("missing"));
            couponId = QString::number(*coupon.id);
            // The answer takes its copy before the next line moves the coupon away. In the other
            // order it would remember a moved-from coupon.
            m_couponAnswer = CouponAnswer{code, option, coupon, {}};
            selectedCoupon = std::move(coupon);
            couponFailure = QString();
            co_return true;
        }
        // Statuses 201 to 219 are turned into an exception, so they take the same path as a
        // network failure and fill couponFailure.
        if (status > 200 && status <= 219)
            throw FetchDataException(
                QStringLiteral("Error occured while Communication with Server with StatusCode : ") +
                QString::number(status));
        // Read inside the try, because a reply without a message text throws and then counts as a
        // failed check, not as a refusal.
        if (status == 300)
            refusal = messageText(reply, "coupon/check_by_code");
    } catch (const std::exception& error) {
        qWarning().noquote() << "coupon/check_by_code failed:" << error.what();
        couponFailure = failureMessage(std::current_exception());
        co_return false;
    }
    couponFailure = QString();
    if (status == 300) {
        // Stored without a coupon, which marks it as a refusal. Status 426 is not stored, so that
        // code is sent to the server again next time.
        m_couponAnswer = CouponAnswer{code, option, std::nullopt, refusal};
        engine::showSnackBar(refusal, true);
    } else if (status == 426) {
        // A friends coupon that another student has just used.
        if (const auto& sorry = controllerViews().sorryFriendCoupon)
            engine::detach(this, engine::navigator().showDialog(sorry));
        else
            reportUnbuilt("the friends-coupon dialog");
    }
    co_return false;
}

// Must be called from inside a catch block: std::current_exception() is empty anywhere else, and
// the text for the user is made from it.
void CartController::paymentFailed(const char* what, const std::exception& error) {
    qWarning().noquote() << what << "failed:" << error.what();
    paymentFailure = failureMessage(std::current_exception());
}

QCoro::Task<> CartController::createOrder() {
    auto self = shared_from_this();
    paymentFailure = QString();
    // While an order runs, a second tap gets no flight and returns without sending another one.
    // The flight is held to the end of the coroutine, which keeps isPaying true for that long.
    auto flight = m_requests.enter(QStringLiteral("order"));
    if (!flight)
        co_return;
    // A new attempt clears the mark of the last one; paymentPageLeft sets it again if this payment
    // is not taken.
    paymentNotTaken = false;
    // Built before the first wait, so the order carries the figures as they stood at the tap, even
    // if a slider moves afterwards.
    const JsonBody body =
        orderBody(coinsUse.value(), balanceUse.value(), installmentOptionId.value(), couponId.value());
    // The order may use the coupon up: a later check asks the server again.
    forgetCouponAnswer();
    engine::showBusy();
    const auto ending = engine::finalStep([] { engine::hideBusy(); });
    try {
        auto request = network.postwithtoken(QStringLiteral("order/create"), body);
        const ApiResponse reply = co_await request;
        // A reply that tests false is raised as a failure and gets a text in paymentFailure. One
        // that arrived but did not succeed ends quietly here, with paymentFailure still empty.
        if (!reply)
            noUsableReply("order/create");
        if (!succeeded(reply))
            co_return;
        models::cart::Order placed = models::cart::Order::fromJson(dataOf(reply));
        order = placed;
        // Set before the payment opens, because settleFiguresAfterPayment reads it once the page
        // is left: when true, the amount and the debts are taken anew from the first plan.
        m_paidCartOrder = true;
        // A missing link becomes an empty one, which makes openPayment show the paid dialog in its
        // free-order form.
        openPayment(placed.paymentLink.value_or(QString()), QStringLiteral("processing"), true, placed);
    } catch (const std::exception& error) {
        paymentFailed("order/create", error);
    }
}

// The ids are taken by value, so the coroutine frame owns them across the request.
QCoro::Task<> CartController::installmentPay(QList<qint64> paymentIds) {
    auto self = shared_from_this();
    paymentFailure = QString();
    auto flight = m_requests.enter(QStringLiteral("installmentPay"));
    if (!flight)
        co_return;
    paymentNotTaken = false;
    engine::showBusy();
    const auto ending = engine::finalStep([] { engine::hideBusy(); });
    try {
        auto request = network.postListwithtoken(QStringLiteral("order/installment_pay"),
                                                 installmentFields(balanceUse.value(), paymentIds));
        const ApiResponse reply = co_await request;
        if (!reply)
            noUsableReply("order/installment_pay");
        if (!succeeded(reply))
            co_return;
        // The link must be present as a text; otherwise the ReadError lands in the catch below and
        // becomes paymentFailure. An empty text is accepted and leads to the paid dialog.
        paymentLink = textMember(dataOf(reply), u"payment_link", "order/installment_pay").text();
        // This payment is not for the cart, so settleFiguresAfterPayment keeps the amount to pay
        // and the coupon and only caps the balance and the coins.
        m_paidCartOrder = false;
        openPayment(paymentLink.value(), paymentTitle(paymentLink.value()), false, {});
    } catch (const std::exception& error) {
        paymentFailed("order/installment_pay", error);
    }
}

// Runs like installmentPay, but the balance comes from the caller instead of balanceUse. Both
// arguments are held by value across the wait.
QCoro::Task<> CartController::withdrawFriendCoupon(qint64 orderId, QString balance) {
    auto self = shared_from_this();
    paymentFailure = QString();
    auto flight = m_requests.enter(QStringLiteral("withdrawFriendCoupon"));
    if (!flight)
        co_return;
    paymentNotTaken = false;
    engine::showBusy();
    const auto ending = engine::finalStep([] { engine::hideBusy(); });
    try {
        auto request = network.postwithtoken(QStringLiteral("order/withdraw_friend_coupon"),
                                             withdrawBody(orderId, balance));
        const ApiResponse reply = co_await request;
        if (!reply)
            noUsableReply("order/withdraw_friend_coupon");
        if (!succeeded(reply))
            co_return;
        paymentLink = textMember(dataOf(reply), u"payment_link", "order/withdraw_friend_coupon").text();
        // As with instalments, the cart's own amounts are not replaced after this payment.
        m_paidCartOrder = false;
        openPayment(paymentLink.value(), paymentTitle(paymentLink.value()), false, {});
    } catch (const std::exception& error) {
        paymentFailed("order/withdraw_friend_coupon", error);
    }
}

// With `checkOnly` 0 the refund is made and its message shown; with another value only the
// confirmation sheet is opened. Exceptions from the request are not caught here and reach whoever
// awaits this.
QCoro::Task<> CartController::refundOrder(qint64 orderId, int checkOnly) {
    auto self = shared_from_this();
    // The key holds the order's id: a second call for order 12 returns at once, while order 13 can
    // run beside it.
    auto flight = m_requests.enter(QStringLiteral("refund:") + QString::number(orderId));
    if (!flight)
        co_return;
    engine::showBusy();
    const auto ending = engine::finalStep([] { engine::hideBusy(); });
    auto request = network.postwithtoken(QStringLiteral("order/refund"), refundBody(orderId, checkOnly));
    const ApiResponse reply = co_await request;
    if (!reply)
        noUsableReply("order/refund");
    engine::Navigator& navigator = engine::navigator();
    const models::JsonValue& data = dataOf(reply);
    if (!succeeded(reply)) {
        // A refused check shows only the REST client's snack bar.
        if (checkOnly == 0) {
            const QString message = messageText(reply, "order/refund");
            if (const auto& popUp = controllerViews().withdrawPopUp)
                engine::detach(this, navigator.showDialog([popUp, message] { return popUp(message); }));
        }
        co_return;
    }
    if (checkOnly == 0) {
        // Detached, so the message below does not wait for the home to load.
        engine::detach(this, registerOrKeep<HomeController>()->getHome(true));
        // The server has already accepted the refund here. A course list that cannot be read is
        // therefore only logged, and the message is still shown.
        try {
            const models::ObjectReader r(data, QStringLiteral("order/refund"));
            const QList<qint64> courses = r.integerList(QStringLiteral("package_courses_ids"));
            // The subscriptions controller is looked up, and registered if need be, only when
            // there are courses to take out.
            if (!courses.isEmpty()) {
                const std::shared_ptr<SubscriptionsController> subscriptions =
                    registerOrKeep<SubscriptionsController>();
                for (qint64 id : courses)
                    subscriptions->removeCourse(id);
            }
        } catch (const std::exception& error) {
            qInfo().noquote() << "order/refund:" << error.what();
        }
        const QString message = messageText(reply, "order/refund");
        if (const auto& popUp = controllerViews().withdrawPopUp)
            engine::detach(this, navigator.showDialog([popUp, message] { return popUp(message); }));
        co_return;
    }
    // The check: the order's menu makes way for the confirmation of what the refund would give.
    const models::ObjectReader r(data, QStringLiteral("order/refund"));
    const std::optional<QString> refunded = r.text(QStringLiteral("refuneded_amount"));
    // The status may come as a text or as a number, and the sheet gets text either way: the number
    // 2 becomes "2". Missing or of another type, it stays empty.
    const models::JsonValue* statusValue = data.member(u"status");
    QString status;
    if (statusValue && statusValue->isText())
        status = statusValue->text();
    else if (statusValue && statusValue->isNumber())
        status = QString::number(statusValue->toInteger());
    // Goes back only when an overlay is open, and before the new sheet is shown, so that the sheet
    // is not the one closed.
    if (navigator.isOverlayOpen())
        navigator.back();
    if (const auto& sheet = controllerViews().withdrawSureSheet)
        engine::detach(this, navigator.showBottomSheet([sheet, orderId, refunded, status] {
            return sheet(orderId, refunded, status);
        }));
    else
        reportUnbuilt("the refund confirmation");
}
