#pragma once

#include "Controller/sending_controller.h"
#include "engine/async/in_flight.h"
#include "engine/async/load_step.h"
#include "models/cart_model.h"
#include "models/installments.h"
#include "models/my_coupons.h"
#include "models/mycoins.h"
#include "utils/checkout_amounts.h"

#include <QList>
#include <QProperty>
#include <QString>

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>

class ApiResponse;

// The student's cart and checkout: the loaded cart and instalment plans, the cart operations that
// start from the cart page, and what the checkout pages compute and read (balance, coins, coupons,
// the amounts to apply, the created order). Registered once for the process by the first binding
// that asks for it.
class CartController : public SendingController {
    Q_OBJECT

public:
    // Bindings register it for good: every page of the cart and checkout finds the same one.
    static constexpr bool livesForTheProcess = true;

    CartController();
    ~CartController() override;

    // --- The cart and the instalment plans ---

    QProperty<models::cart::CartModel> cartModel;
    QProperty<models::Installments> installments;
    // The "message" of the last plans reply.
    QProperty<QString> installmentsMessage;
    // The chosen instalment option's id, the one the block marks and whose schedule and first
    // payment it shows, and that the coupon requests and the order send (0: no plans yet). Only a
    // plans load that is kept sets it, together with the plans: a pick takes the option picked,
    // any other load (the cart opening, a cart change) the server's "selected_option".
    QProperty<int> installmentOptionId{0};
    // The chosen option's position in the plans' options (0 when the plans do not hold it).
    int selectedInstallmentIndex() const;
    // The cart page's load: loading from a cart load that shows its placeholder until the plans
    // that follow it came (openCart), failed with why (a translation key, or the server's own
    // message of a refusal) when the last cart load failed. The page shows it with a retry.
    engine::LoadStep cartLoad{engine::LoadState::loading()};
    // The plans' load: loading while one that shows its loading state runs, failed with why when
    // the last one failed.
    engine::LoadStep plansLoad;
    // An option switch in the instalment block is reloading the plans.
    QProperty<bool> installmentOptionLoading{false};
    // Asks the cart page to scroll its content to the end (the instalment block does, when it grows).
    QProperty<int> scrollToEndRequests{0};
    // Why the last add to the cart or removal from it did not go through (a translation key: the
    // client's text of a lost connection or a time-out, else "Something went wrong"), the cart's
    // reload after it included; empty when it did or nothing was sent. Written as the operation ends,
    // so its caller reads its own.
    QProperty<QString> changeFailure;

    // --- Checkout state ---

    // The wallet balance exactly as the server sent it.
    QProperty<QString> walletBalance;
    QProperty<models::Mycoins> myCoins;
    QProperty<QList<models::my_coupons::MyCoupons>> coupons;
    QProperty<models::my_coupons::MyCoupons> selectedCoupon;
    // Amounts as decimal texts: the applied coupon's id, and what the coupon, the balance and the
    // coins take off.
    QProperty<QString> couponId{QStringLiteral("0.00")};
    QProperty<QString> couponUse{QStringLiteral("0.00")};
    QProperty<QString> balanceUse{QStringLiteral("0.00")};
    QProperty<QString> coinsUse{QStringLiteral("0.00")};
    // The amount the checkout page was opened for, the debts within it and the plan's total without
    // debts, as decimal texts.
    QProperty<QString> amountToPay{QStringLiteral("0")};
    QProperty<QString> totalDebts{QStringLiteral("0")};
    QProperty<QString> totalNoDebts{QStringLiteral("0")};
    QProperty<double> balanceSliderValue{0.0};
    QProperty<double> coinsSliderValue{0.0};
    QProperty<bool> showBalance{false};
    QProperty<bool> showCoins{false};
    QProperty<bool> isApplied{false};
    QProperty<bool> isValidCoupon{false};
    QProperty<bool> couponNotApplied{false};
    // The coupon code field's text: the code check sends what it holds.
    QProperty<QString> couponController;
    QProperty<QString> couponText;
    QProperty<bool> couponsLoading{false};
    QProperty<bool> coinsLoading{false};
    QProperty<bool> balanceLoading{false};
    QProperty<bool> termsLoading{false};
    QProperty<models::cart::Order> order;
    // The payment link of the last instalment or friends-coupon payment.
    QProperty<QString> paymentLink;
    // The checkout's four loads (coupons, coins, balance, terms): loading while one runs, failed
    // with why when one did; its retry goes on from the load that failed.
    engine::LoadStep checkoutLoad;
    // The last payment page was left without reaching its success address: the checkout says that
    // the payment did not go through until the next payment starts or the checkout opens again.
    QProperty<bool> paymentNotTaken{false};
    // Why the last payment request (an order, an instalment payment, a friends-coupon order) did not
    // go through (a translation key); empty when the server answered it or nothing was sent.
    QProperty<QString> paymentFailure;
    // Why the last code check did not reach the server (a translation key); empty when it was
    // answered, accepted or refused.
    QProperty<QString> couponFailure;
    // The instalment payment's balance and coins (loadWallet): loading while they load, failed with
    // why when one of them did.
    engine::LoadStep walletLoad;

    // --- Cart operations ---

    // Loads the cart into cartModel; without `fromcart` it puts cartLoad in loading first (openCart
    // ends it). A refusal keeps the cart held and fails cartLoad.
    [[nodiscard]] QCoro::Task<> getCart(bool fromcart = false);
    // The cart page's opening and retry: the cart, then the plans of a cart that came (the option
    // the server puts in force comes with them); cartLoad ends with them.
    [[nodiscard]] QCoro::Task<> openCart();
    // Loads the plans for option `optionId` (0 or less: none); `hasLoading` shows their loading
    // state. The option the server puts in force with them becomes the chosen one. A load that did
    // not go through fails plansLoad with why.
    [[nodiscard]] QCoro::Task<> getInstallments(int optionId, bool hasLoading = true);
    // The student picks the option of `id`: its plan is loaded without the loading state, under
    // installmentOptionLoading, and the option is taken only with it. True when it was taken; a
    // pick while another one loads, or one that did not go through, answers false.
    [[nodiscard]] QCoro::Task<bool> chooseInstallmentOption(int id);
    // Adds or removes the item of `id` and item code `code` (the codes of CartKind), then reloads the
    // cart and the plans; the busy overlay shows meanwhile. True when the server took the change. A
    // second call for the same item while one runs sends nothing and answers false. False too when
    // a request did not go through, and changeFailure says why.
    [[nodiscard]] QCoro::Task<bool> addToCartNew(qint64 id, int code);
    [[nodiscard]] QCoro::Task<bool> removeFromCart(qint64 id, int code);
    // Empties the cart (closing the confirmation sheet it is started from), clears every in-cart mark
    // the client holds and reloads the cart. True when the server emptied it; a request that did not
    // go through is logged.
    [[nodiscard]] QCoro::Task<bool> clearCart();
    // The cart as it stands holds nothing: no debt and no item.
    bool cartIsEmpty() const;

    // --- The checkout's operations, as its controls run them ---

    // A clean coupon and nothing applied, for a checkout opened to pay `amount` (the panels stay as
    // they were left). False, with the load failed and no retry, when no amount can be read.
    bool resetCheckout(const QString& amount);
    // The instalment payment's own figures, for paying `amount` (a decimal text): no coupon, coins
    // or balance used, no debts, the sliders at zero; nothing of an earlier checkout counts.
    void resetInstallmentPay(const QString& amount);
    // The checkout's loads from step `from` (0: all four) one after the other, under checkoutLoad.
    [[nodiscard]] QCoro::Task<> loadCheckout(int from = 0);
    // Runs the loads again from the one that failed; nothing while they run or none failed.
    void retryCheckout();
    // The failed load can be run again (an unreadable amount cannot). Read with checkoutLoad.
    bool checkoutRetryable() const { return m_checkoutFailedStep >= 0; }
    // One of the checkout's loads runs. Observable.
    bool checkoutLoadsRunning() const;
    // The figures held, as the checkout's amounts read them.
    checkout_amounts::Inputs checkoutInputs() const;
    // The coupon field's text changed: a changed code is no coupon to send; a code typed in full is
    // checked at once.
    void typeCoupon(const QString& typed);
    // Apply: waits for the loads and for a check of the code still running, then applies the coupon
    // when the server took it and it fits. A second Apply while one runs waits for it and applies
    // nothing of its own. True when the coupon is applied.
    [[nodiscard]] QCoro::Task<bool> applyCoupon();
    // An Apply runs. Observable.
    bool isApplyingCoupon();
    // A coupon card tapped: its code replaces the field's and is checked.
    [[nodiscard]] QCoro::Task<> pickCoupon(models::my_coupons::MyCoupons coupon);
    // The applied coupon's cross: the field, the coupon and its discount are cleared.
    void removeCoupon();
    // Opens the balance (or coins) panel, closing the other one, or closes it.
    void toggleCheckoutPanel(bool balance);
    // Pay Now with a typed code that is not applied: the field warns, and true is answered.
    bool warnOfUnappliedCode();
    // The coupon code has at most this many characters; a code of this length is checked at once.
    static constexpr int couponCodeLength = 9;

    // --- Checkout requests ---

    [[nodiscard]] QCoro::Task<> getMyBalance();
    [[nodiscard]] QCoro::Task<> getMyCoins();
    // The balance, then the coins, for the instalment payment, under balanceLoading and walletLoad.
    [[nodiscard]] QCoro::Task<> loadWallet();
    // The coupons usable with the chosen option; `withFriendCoupon` is 0 or 1.
    [[nodiscard]] QCoro::Task<> getMyCoupons(int withFriendCoupon);
    // Checks the code in couponController; true when the server accepted it (couponId and
    // selectedCoupon then hold it). The same code for the same option as the last answer is not
    // asked again: that answer is given (a refusal shows its message again). A check asked for while
    // one runs waits for it, and so meets its answer. False, with couponFailure, when the check did
    // not go through.
    [[nodiscard]] QCoro::Task<bool> couponByCode();
    // A code check runs. Observable.
    bool isCheckingCoupon();
    // The next check asks the server whatever it answered before (a checkout that opens, an order).
    void forgetCouponAnswer();
    // Places the order from the amounts held, then opens the payment page or the paid dialog. The
    // three payments say in paymentFailure why one did not go through.
    [[nodiscard]] QCoro::Task<> createOrder();
    // Pays the due payments of `paymentIds`, in that order.
    [[nodiscard]] QCoro::Task<> installmentPay(QList<qint64> paymentIds);
    // Pays a friends-coupon order without waiting for the friends; `balance` is the balance to apply.
    [[nodiscard]] QCoro::Task<> withdrawFriendCoupon(qint64 orderId, QString balance);
    // Asks what a refund of the order would give (`checkOnly` 1), or carries it out (0).
    [[nodiscard]] QCoro::Task<> refundOrder(qint64 orderId, int checkOnly);
    // A payment page closed, `paid` when it reached its success address: a payment that did not go
    // through is said (paymentNotTaken), and whatever happened is read again (reloadAfterPayment).
    void paymentPageLeft(bool paid);
    // After a payment page closed: the home (its counts and bought marks), the cart, the plans of the
    // chosen option, the balance and the coins as the server now has them; the balance and coins
    // applied are kept within what was read, and after an order of the cart the checkout's amount is
    // its plan's first payment again. A failed load is logged and the others still run.
    [[nodiscard]] QCoro::Task<> reloadAfterPayment();

    // A payment runs (the order, an instalment payment or a friends-coupon order): the pay buttons
    // are disabled meanwhile. Observable.
    bool isPaying();

    // The id the coupon requests send for the chosen option: installmentOptionId, or "null" when
    // the plans have no options.
    QString selectedOptionText() const;
    // The "coins" and "balance" members of the order: the amount rounded to two places, or "0.00"
    // when it is 0 or less.
    static models::JsonValue coinsToSend(const QString& coins);
    static models::JsonValue balanceToSend(const QString& balance);

private:
    // Opens what a payment link leads to: the payment page titled `title`, or the paid dialog when it
    // is empty (`freeOrder`: the order itself cost nothing, and the dialog stays until it leaves).
    // `paid` is the order of this payment, empty for one that placed none.
    void openPayment(const QString& link, const QString& title, bool freeOrder,
                     const models::cart::Order& paid);
    // The closing steps every change of the cart shares: the cart reload, then the plans. Runs
    // whether or not the change failed; gives back the change's `error`, or else the reload's own.
    struct Outcome {
        std::exception_ptr error; // a task cannot hold a bare exception_ptr
    };
    [[nodiscard]] QCoro::Task<Outcome> reloadAfterChange(bool withPlans, std::exception_ptr error);
    // Ends a change of the cart: logs a failure and says it in changeFailure.
    bool settleChange(const char* what, bool done, const std::exception_ptr& error);
    // A payment's request that did not go through: logged, and said in paymentFailure.
    void paymentFailed(const char* what, const std::exception& error);
    // After a payment: the checkout of the cart's order takes its plan's first payment as its amount
    // (a coupon worked out on another amount is dropped), and no balance or coins beyond what was
    // just read stay applied.
    void settleFiguresAfterPayment();
    // The last payment page opened was for a new order of the cart (not instalments or a friends
    // coupon's order), whose amount follows the plan.
    bool m_paidCartOrder = false;
    // After a cart load: when the server's cart holds no item, the course pages' records held
    // (reached again with Back) lose their in-cart marks.
    void unmarkWhatLeftTheCart();
    // Loads the plans for `optionId`; true when the reply was kept. A kept reply sets
    // installmentOptionId: to `optionId` for a pick (`picked`) that the plans offer, else to the
    // option the server put in force.
    [[nodiscard]] QCoro::Task<bool> loadPlans(int optionId, bool hasLoading, bool picked);
    // The cart and checkout requests running now, by operation (and item): a second one is not sent.
    engine::InFlightKeys m_requests;
    // The server's last answer to a code check: the accepted coupon, or the message of a refusal.
    struct CouponAnswer {
        QString code;
        QString option;
        std::optional<models::my_coupons::MyCoupons> accepted;
        QString refusal;
    };
    std::optional<CouponAnswer> m_couponAnswer;
    // The code in the field checked by the server, after any check still running; false when it
    // was refused or the code changed meanwhile.
    [[nodiscard]] QCoro::Task<bool> checkCode();
    // The Apply running now; a second caller awaits its end.
    engine::InFlight m_applying;
    // The load of the checkout that failed (0 to 3), or -1.
    int m_checkoutFailedStep = -1;
};
