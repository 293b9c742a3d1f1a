// The checkout's figures, computed from the texts the cart controller holds: the worked examples to
// the last fils, and the combinations of coupon, balance, coins and debts that change a branch.
#include "utils/checkout_amounts.h"

#include <QTest>

using checkout_amounts::Amount;
using checkout_amounts::Inputs;

// Feeds cart texts to checkout_amounts and compares the figures and texts that come back, one data
// row per case. Each test slot is paired with a slot of the same name plus _data, which declares
// the typed columns and fills the rows. QtTest runs that slot first and then the test once per
// row, and QFETCH needs the column's exact name and type. The rows of the first two tables start
// from example(), and with() alters a copy where a row needs another figure. The metatype declared
// here lets Inputs travel in such a column.
Q_DECLARE_METATYPE(Inputs)

namespace {

// A = 50, D = 10, F = 40, one coin 0.1 KD, 30 coins and 15 KD of balance, as the checkout shows them.
Inputs example(const QString& balance = QStringLiteral("15"),
               const QString& coupon = QStringLiteral("0.00")) {
    // The defaults work out like this: 30 coins at 0.1 are worth 3, and the balance of 15 pays the
    // 10 of debts first and leaves 5. The first payment of 40 therefore comes down to 40 - 5 - 3 =
    // 32 before a coupon.
    Inputs in;
    in.amountToPay = QStringLiteral("50");
    in.debtsTotal = QStringLiteral("10");
    in.firstPayNoPackage = QStringLiteral("40");
    in.usedBalance = balance;
    in.usedCoins = QStringLiteral("30");
    in.coinToDinar = QStringLiteral("0.1");
    in.couponValue = coupon;
    return in;
}

// Takes the inputs by value, so `change` edits a copy and a row can override one field without
// restating the rest or touching another row.
Inputs with(Inputs in, const std::function<void(Inputs&)>& change) {
    change(in);
    return in;
}

} // namespace

class CheckoutAmounts : public QObject {
    Q_OBJECT

private slots:
    // `total` leaves out the debts still owed while `payNow` includes them, so the two differ as
    // soon as the balance no longer covers the debts.
    void theFiguresOfOneCheckout_data() {
        QTest::addColumn<Inputs>("in");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("payNow");
        QTest::addColumn<QString>("debt");
        QTest::addColumn<QString>("balanceChip");
        QTest::addColumn<QString>("coinsChip");
        QTest::newRow("before the coupon") << example() << "32.00"
                                           << "32.00 KD"
                                           << "0.00 KD"
                                           << "- 15.00 KD"
                                           << "- 3.0 KD";
        QTest::newRow("with the 10 % coupon")
            << example(QStringLiteral("15"), QStringLiteral("3.20")) << "28.80"
            << "28.80 KD"
            << "0.00 KD"
            << "- 15.00 KD"
            << "- 3.0 KD";
        // A balance of 5 covers half of the 10 owed, so 5.00 of debt stays. The total is 50 - 10 -
        // 3 - 3.20 = 33.80, and Pay Now adds the debt left: 38.80.
        QTest::newRow("the balance lowered to 5")
            << example(QStringLiteral("5"), QStringLiteral("3.20")) << "33.80"
            << "38.80 KD"
            << "5.00 KD"
            << "- 5.00 KD"
            << "- 3.0 KD";
        // calcTotal gives zero while `loading` is set, yet the Pay Now text keeps 32.00, so that
        // text cannot simply be made from calcTotal.
        QTest::newRow("while a load runs") << with(example(), [](Inputs& i) { i.loading = true; }) << "0.00"
                                           << "32.00 KD"
                                           << "0.00 KD"
                                           << "- 15.00 KD"
                                           << "- 3.0 KD";
        // 60 of balance and 3 of coins exceed the 50 to pay. The amounts stop at zero instead of
        // going negative, while the chip still shows the full 60.
        QTest::newRow("the balance beyond everything")
            << with(example(QStringLiteral("60")), [](Inputs&) {}) << "0.00"
            << "0.00 KD"
            << "0.00 KD"
            << "- 60.00 KD"
            << "- 3.0 KD";
        // Negative debts are taken as zero, which gives 50 - 0 - 3 = 47. The row also shows that
        // the total starts from amountToPay less the debts: firstPayNoPackage is still 40 here and
        // would give 37.
        QTest::newRow("a credit counts as no debt")
            << with(example(QStringLiteral("0")), [](Inputs& i) { i.debtsTotal = QStringLiteral("-4"); })
            << "47.00"
            << "47.00 KD"
            << "0.00 KD"
            << "- 0.00 KD"
            << "- 3.0 KD";
        // 2.675 has no exact double; the nearest one lies just below the half and would print as
        // 2.67. Exact arithmetic gives 50 - 2.675 = 47.325, which rounds up to 47.33.
        QTest::newRow("fils that a double would lose") << with(example(QStringLiteral("2.675")),
                                                               [](Inputs& i) {
                                                                   i.debtsTotal = QStringLiteral("0");
                                                                   i.usedCoins = QStringLiteral("0.00");
                                                               })
                                                       << "47.33"
                                                       << "47.33 KD"
                                                       << "0.00 KD"
                                                       << "- 2.68 KD"
                                                       << "- 0.00 KD";
        // 7 coins at 0.215 are 1.505, rounded to 1.51 before they are subtracted: 40 - 1.51 =
        // 38.49. Subtracting 1.505 and rounding last would give 38.50, which no longer agrees with
        // the chip.
        QTest::newRow("coins of a fine rate") << with(example(QStringLiteral("0")),
                                                      [](Inputs& i) {
                                                          i.usedCoins = QStringLiteral("7");
                                                          i.coinToDinar = QStringLiteral("0.215");
                                                      })
                                              << "38.49"
                                              << "48.49 KD"
                                              << "10.00 KD"
                                              << "- 0.00 KD"
                                              << "- 1.51 KD";
    }
    void theFiguresOfOneCheckout() {
        QFETCH(Inputs, in);
        QFETCH(QString, total);
        QFETCH(QString, payNow);
        QFETCH(QString, debt);
        QFETCH(QString, balanceChip);
        QFETCH(QString, coinsChip);
        QCOMPARE(checkout_amounts::calcTotal(in).fixed2(), total);
        QCOMPARE(checkout_amounts::payNowText(in), payNow);
        QCOMPARE(checkout_amounts::debtText(in), debt);
        QCOMPARE(checkout_amounts::balanceChipText(in.usedBalance), balanceChip);
        QCOMPARE(checkout_amounts::coinsChipText(in), coinsChip);
        // Not a column, because coupon, balance, coins, debts and loading must all leave the
        // amount to pay at 50.00.
        QCOMPARE(checkout_amounts::amountText(in), QStringLiteral("50.00 KD"));
    }

    // `isFixed` has three cases: 0 makes `amount` a percentage, 1 makes it a sum in KD, and no
    // value is treated like 1.
    void aCouponsValueAndWhetherItIsRefused_data() {
        QTest::addColumn<Inputs>("in");
        QTest::addColumn<std::optional<qint64>>("isFixed");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("refused");
        QTest::newRow("10 % of the example") << example() << std::optional<qint64>(0) << "10"
                                             << "3.20" << false;
        QTest::newRow("a fixed coupon keeps its text") << example() << std::optional<qint64>(1) << "5.500"
                                                       << "5.500" << false;
        QTest::newRow("no fixed flag is fixed") << example() << std::optional<qint64>() << "7"
                                                << "7" << false;
        // The percentage is taken of the total, which is zero during a load, so the coupon comes
        // to 0.00 and is not refused either.
        QTest::newRow("a percentage while loading is worth nothing")
            << with(example(), [](Inputs& i) { i.loading = true; }) << std::optional<qint64>(0) << "10"
            << "0.00" << false;
        // The limit itself is allowed: 40 less 5 of balance beyond the debts less 3 of coins is
        // 32, and only a value above that is refused.
        QTest::newRow("worth the whole first payment left") << example() << std::optional<qint64>(1) << "32"
                                                            << "32" << false;
        QTest::newRow("a fils more is refused") << example() << std::optional<qint64>(1) << "32.001"
                                                << "32.001" << true;
        // The balance of 10 goes wholly to the debts, so a coupon may take 40 - 0.004 = 39.996,
        // and 39.997 is over it. With the coins rounded to 0.00 the limit would be 40 and the
        // coupon would pass.
        QTest::newRow("the coins count unrounded") << with(example(QStringLiteral("10")),
                                                           [](Inputs& i) {
                                                               i.usedCoins = QStringLiteral("1");
                                                               i.coinToDinar = QStringLiteral("0.004");
                                                           })
                                                   << std::optional<qint64>(1) << "39.997"
                                                   << "39.997" << true;
        QTest::newRow("half a percent") << example() << std::optional<qint64>(0) << "12.5"
                                        << "4.00" << false;
    }
    void aCouponsValueAndWhetherItIsRefused() {
        QFETCH(Inputs, in);
        QFETCH(std::optional<qint64>, isFixed);
        QFETCH(QString, amount);
        QFETCH(QString, value);
        QFETCH(bool, refused);
        // The value must be stored before refusesCoupon is asked, since that judges the inputs.
        // The percentage itself is worked out while couponValue is still "0.00", so no earlier
        // coupon lowers its base.
        in.couponValue = checkout_amounts::couponValueOf(in, isFixed, amount);
        QCOMPARE(in.couponValue, value);
        QCOMPARE(checkout_amounts::refusesCoupon(in), refused);
        QCOMPARE(checkout_amounts::couponChipText(in.couponValue), QStringLiteral("- ") + value + " KD");
    }

    void readingAndWritingAmounts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("fixed2");
        QTest::addColumn<QString>("shortest");
        QTest::newRow("server's three places") << "40.000" << true << "40.00"
                                               << "40.0";
        QTest::newRow("a half fils up") << "2.675" << true << "2.68"
                                        << "2.675";
        // Halves round away from zero on both sides: 2.675 goes to 2.68 and -0.005 to -0.01.
        QTest::newRow("a half below zero") << "-0.005" << true << "-0.01"
                                           << "-0.005";
        QTest::newRow("a whole number") << " 7 " << true << "7.00"
                                        << "7.0";
        // Amounts keep six decimal places. The 5 in the seventh rounds up to 0.000001, which two
        // places then show as 0.00.
        QTest::newRow("beyond six places") << "0.0000005" << true << "0.00"
                                           << "0.000001";
        QTest::newRow("empty") << "" << false << "0.00"
                               << "0.0";
        // A decimal comma makes the whole text unreadable, and read() then gives zero, not 12.
        // Code that must tell bad text from a real zero has to ask readable().
        QTest::newRow("not a number") << "12,5" << false << "0.00"
                                      << "0.0";
    }
    void readingAndWritingAmounts() {
        QFETCH(QString, text);
        QFETCH(bool, readable);
        QFETCH(QString, fixed2);
        QFETCH(QString, shortest);
        QCOMPARE(Amount::readable(text), readable);
        QCOMPARE(Amount::read(text).fixed2(), fixed2);
        QCOMPARE(Amount::read(text).shortest(), shortest);
    }
};

QTEST_MAIN(CheckoutAmounts)
#include "tst_checkout_amounts.moc"
