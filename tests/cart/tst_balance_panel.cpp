// The balance and coins panel: its caps as tables of the cases that change a branch, and the
// slider and the field, which always show what the cart controller holds.
#include "checkout_pages_fixture.h"

#include "pages/student/Cart/use_balance_widget.h"
#include "utils/balance_panel_amounts.h"

#include <QLineEdit>
#include <QSlider>

using balance_panel::Figures;
using testing::CartFixture;

// Lets QTest keep Figures in a data column; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Figures)

namespace {

// The arguments go by position and eight of them are strings, so a swapped pair still compiles.
// The coins used and owned are counts; the other amounts are dinars, and `rate` is the dinars one
// coin is worth.
Figures figures(const QString& a, const QString& d, const QString& t, const QString& cpn, const QString& bal,
                const QString& coins, const QString& wallet, const QString& rate, qint64 owned) {
    Figures f;
    f.amountToPay = a;
    f.debtsTotal = d;
    f.totalNoDebts = t;
    f.couponValue = cpn;
    f.usedBalance = bal;
    f.usedCoins = coins;
    f.walletBalance = wallet;
    f.coinToDinar = rate;
    f.coins = owned;
    return f;
}

// The panel over a controller holding `in`.
struct Panel {
    // The widget is made last, so that it opens on a controller that already holds the figures.
    // The slider values are properties apart from the texts and have to be set to match them.
    explicit Panel(CartFixture& fixture, bool balance, const Figures& in) {
        fixture.openCart();
        cart = fixture.cart;
        cart->amountToPay = in.amountToPay;
        cart->totalDebts = in.debtsTotal;
        cart->totalNoDebts = in.totalNoDebts;
        cart->couponUse = in.couponValue;
        cart->balanceUse = in.usedBalance;
        cart->coinsUse = in.usedCoins;
        cart->walletBalance = in.walletBalance;
        models::Mycoins coins;
        coins.coins = in.coins;
        coins.coinToDinar = in.coinToDinar;
        cart->myCoins = coins;
        cart->balanceSliderValue = in.usedBalance.toDouble();
        cart->coinsSliderValue = in.usedCoins.toDouble();
        widget = std::make_unique<UseBalanceWidget>(balance);
    }
    // Members are destroyed in reverse order, so the widget goes before this reference to the
    // controller it shows.
    std::shared_ptr<CartController> cart;
    std::unique_ptr<UseBalanceWidget> widget;
};

} // namespace

// QTest runs a slot once for each row of its `_data` partner. The tests with a panel build a new
// fixture and panel per run, so no row starts from another's amounts.
class BalancePanel : public QObject {
    Q_OBJECT

private slots:
    void theBalanceCap_data() {
        QTest::addColumn<Figures>("in");
        QTest::addColumn<QString>("cap");
        QTest::newRow("the wallet, when it is less")
            << figures("50", "10", "40", "0", "0", "0", "12.5", "0.1", 0) << "12.50";
        QTest::newRow("the amount, when the wallet is more")
            << figures("50", "10", "40", "0", "0", "0", "100", "0.1", 0) << "50.00";
        // The coupon and 30 coins of 0.1 take 50 to 50 - 3.20 - 3.00 = 43.80. Adding the debts of
        // 10 gives 53.80, and a wallet of just that much is still its own cap. The next row adds
        // one hundredth and the cap drops to 43.80.
        QTest::newRow("just below the threshold, its own cap")
            << figures("50", "10", "40", "3.20", "0", "30", "53.80", "0.1", 30) << "53.80";
        QTest::newRow("just above, the amount less coupon and coins")
            << figures("50", "10", "40", "3.20", "0", "30", "53.81", "0.1", 30) << "43.80";
        QTest::newRow("a due instalment: never more than is due")
            << figures("12.5", "0", "0", "0.00", "0", "0.00", "20", "0.1", 40) << "12.50";
    }
    void theBalanceCap() {
        QFETCH(Figures, in);
        QFETCH(QString, cap);
        // The cap is compared as text, so its two decimals are checked too.
        QCOMPARE(balance_panel::balanceMax(in).fixed2(), cap);
    }

    void theCoinsCap_data() {
        QTest::addColumn<Figures>("in");
        QTest::addColumn<qint64>("cap");
        // 120 coins are worth 12 KD, less than the 40 KD without debts, so all may be used.
        QTest::newRow("all the coins, when they are worth less")
            << figures("50", "10", "40", "0", "0", "0", "0", "0.1", 120) << qint64(120);
        // 40 KD at 0.1 a coin is 400 coins, although 500 are owned.
        QTest::newRow("what the part without debts takes")
            << figures("50", "10", "40", "0", "0", "0", "0", "0.1", 500) << qint64(400);
        // Of the balance of 15, the debts absorb 10 and 5 reach the rest: 40 - 3.2 - 5 = 31.8 KD,
        // or 318 coins.
        QTest::newRow("the balance beyond the debts counts")
            << figures("50", "10", "40", "3.2", "15", "0", "0", "0.1", 500) << qint64(318);
        // The 5 beyond the debts leave 45 KD. Keeping one fils back makes it 44.999, which holds
        // 449 whole coins, not 450.
        QTest::newRow("no part without debts, a fils kept")
            << figures("50", "10", "0", "0", "15", "0", "0", "0.1", 500) << qint64(449);
        // A balance of 5 stays inside the debts of 10 and takes nothing off: 20 KD is 200 coins.
        QTest::newRow("no part without debts, balance within them")
            << figures("20", "10", "0", "0", "5", "0", "0", "0.1", 500) << qint64(200);
        // A rate of zero must not end in a division by it; the coupon of 50 also exceeds the 40 it
        // applies to.
        QTest::newRow("coins worth nothing, nothing left to take")
            << figures("50", "10", "40", "50", "0", "0", "0", "0", 5) << qint64(0);
    }
    void theCoinsCap() {
        QFETCH(Figures, in);
        QFETCH(qint64, cap);
        QCOMPARE(balance_panel::coinsMax(in), cap);
    }

    // A typed amount: what the field then shows and what is stored. Coins are 0.1 KD each and 12
    // may be used; the wallet holds 12.5 KD.
    void aTypedAmount_data() {
        QTest::addColumn<bool>("balance");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::newRow("coins: one dinar") << false << "1"
                                          << "1"
                                          << "10";
        // 0.55 KD is five and a half coins. The half is dropped, and the field is rewritten to the
        // worth of the five that are stored.
        QTest::newRow("coins: not a whole coin") << false << "0.55"
                                                 << "0.50"
                                                 << "5";
        // 5 KD would be 50 coins; the 12 allowed are worth 1.20 KD.
        QTest::newRow("coins: beyond the cap") << false << "5"
                                               << "1.20"
                                               << "12";
        // An amount the cap allows keeps the text as typed, so this shows 1.2 where the row above
        // shows 1.20.
        QTest::newRow("coins: exactly the cap") << false << "1.2"
                                                << "1.2"
                                                << "12";
        // The field stays empty for further typing while the controller already holds zero.
        QTest::newRow("coins: emptied") << false << ""
                                        << ""
                                        << "0.00";
        QTest::newRow("balance: a third decimal") << true << "7.123"
                                                  << "7.12"
                                                  << "7.12";
        // The field and the stored text differ in form here: 7 is shown, 7.0 is stored.
        QTest::newRow("balance: leading zeros") << true << "007"
                                                << "7"
                                                << "7.0";
        QTest::newRow("balance: a zero before the point") << true << "00.5"
                                                          << "0.5"
                                                          << "0.5";
        QTest::newRow("balance: beyond the wallet") << true << "20"
                                                    << "12.50"
                                                    << "12.50";
        QTest::newRow("balance: emptied") << true << ""
                                          << ""
                                          << "0.00";
    }
    void aTypedAmount() {
        QFETCH(bool, balance);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        CartFixture f;
        Panel p(f, balance, figures("50", "0", "40", "0.00", "3", "3", "12.5", "0.1", 12));
        p.widget->field()->setText(typed);
        // setText does not count as an edit by the user in Qt, so the panel's handler is called by
        // hand with the same text.
        p.widget->type(typed);
        QCOMPARE(p.widget->field()->text(), shown);
        QCOMPARE(balance ? p.cart->balanceUse.value() : p.cart->coinsUse.value(), stored);
        // The slider stands where the field says.
        const int at = balance ? int(checkout_amounts::Amount::read(stored).micros() / 10000)
                               : int(checkout_amounts::Amount::read(stored).micros() / 1000000);
        // The balance slider counts hundredths of a dinar (12.50 is 12,500,000 micros, position
        // 1250), the coins slider whole coins.
        QTRY_COMPARE(p.widget->slider()->value(), at);
    }

    // A move of the slider stores the amount and shows it; its range is the cap.
    void aMoveOfTheSlider_data() {
        QTest::addColumn<bool>("balance");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        // Position 725 is 7.25 KD, and the wallet of 12.5 KD gives the range of 1250.
        QTest::newRow("balance") << true << 725 << 1250 << "7.25"
                                 << "7.25";
        QTest::newRow("balance to nothing") << true << 0 << 1250 << "0.0"
                                            << "0.00";
        // The field shows what 7 coins are worth, 0.7 KD, while the controller stores their count.
        QTest::newRow("coins") << false << 7 << 12 << "0.7"
                               << "7";
        QTest::newRow("no coins") << false << 0 << 12 << "0.00"
                                  << "0.00";
    }
    void aMoveOfTheSlider() {
        QFETCH(bool, balance);
        QFETCH(int, to);
        QFETCH(int, maximum);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        CartFixture f;
        Panel p(f, balance, figures("50", "0", "40", "0.00", "3", "3", "12.5", "0.1", 12));
        QCOMPARE(p.widget->slider()->maximum(), maximum);
        // A QSlider reports nothing when set to the position it has. Both amounts start at 3,
        // which none of the rows moves to.
        p.widget->slider()->setValue(to);
        QCOMPARE(p.widget->field()->text(), shown);
        QCOMPARE(balance ? p.cart->balanceUse.value() : p.cart->coinsUse.value(), stored);
    }

    // A cap that shrank (a coupon applied since) is enforced at the next move of either amount.
    void aShrunkCapIsEnforcedAtTheNextMove() {
        CartFixture f;
        Panel p(f, false, figures("5", "0", "5", "0.00", "4", "0.00", "12.5", "0.1", 40));
        p.cart->couponUse = QStringLiteral("2");
        // After the coupon, 5 - 2 - 4 is below zero, so no coins may be used. The balance of 4 is
        // itself above what is left, yet stays until the next move.
        QTRY_COMPARE(p.widget->slider()->maximum(), 0);
        p.widget->field()->setText(QStringLiteral("1"));
        p.widget->type(QStringLiteral("1"));
        // Typing in the coins panel also cuts the other amount: the balance drops to 5 - 2 = 3,
        // and the dinar of coins is refused.
        QCOMPARE(p.cart->balanceUse.value(), QStringLiteral("3.0"));
        QCOMPARE(p.cart->balanceSliderValue.value(), 3.0);
        QCOMPARE(p.cart->coinsUse.value(), QStringLiteral("0.00"));
    }
};

QTEST_MAIN(BalancePanel)
#include "tst_balance_panel.moc"
