/*
 * Lets the student put part of a payment on the wallet balance or on coins, one class serving
 * either kind through m_isBalance. CartController holds the amounts: slide() and type() turn the
 * student's input into a capped amount, store it there and then lower the other kind if its cap
 * shrank. A watch set up in the constructor carries the stored amounts back to the header, slider
 * and field, so two panels on the same controller follow each other. Amounts are counted in micros
 * and become doubles only as slider positions.
 */
#include "pages/student/Cart/use_balance_widget.h"

#include "Controller/cart_controller.h"
#include "engine/async/final_step.h"
#include "engine/observable/observable.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/app_loading.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

using balance_panel::Amount;

namespace {

// One unit is a million micros, be it a dinar or a coin, so a hundredth of a dinar is 10000.
constexpr qint64 micros = 1000000;
constexpr qint64 hundredth = micros / 100;
const QColor orange{0xF8, 0x8B, 0x25};
const QColor fieldBorder{0xE0, 0xE0, 0xE0};

QString translated(const char* key) {
    return Translation::translate(QString::fromUtf8(key));
}

// A step of the balance slider as an amount: 725 gives 7250000 micros, which is 7.25 KD.
Amount hundredths(qint64 n) {
    return Amount::fromMicros(n * hundredth);
}

// The coins first become an Amount of whole units, so that the rate applies in the same
// arithmetic: 150 coins at 0.01 are worth 1.5 KD.
Amount coinsWorth(qint64 coins, Amount rate) {
    return Amount::fromMicros(coins * micros).times(rate);
}

// A slider position in KD as the controller keeps it.
double position(Amount a) {
    // Counts whole hundredths before going to a double: 7250000 micros give 725, then 725 / 100.0
    // = 7.25.
    return double(a.rounded2().micros() / hundredth) / 100.0;
}

// The way back from position(). The rounding matters because a double can fall just short: 0.29 *
// 100.0 gives 28.999999999999996, which truncation would make 28 hundredths instead of 29.
Amount ofPosition(double kd) {
    return Amount::fromMicros(qRound64(kd * 100.0) * hundredth);
}

// An amount as the controller stores it: the shortest decimal text, and "0.00" for nothing.
QString storedText(Amount a) {
    return a == Amount() ? QStringLiteral("0.00") : a.shortest();
}

// A number of coins as stored: a whole number, and "0.00" for none.
QString coinsText(qint64 coins) {
    return coins == 0 ? QStringLiteral("0.00") : QString::number(coins);
}

// A cap below zero counts as zero, so that cutting an amount to its cap cannot store a negative
// one.
Amount zeroOrMore(Amount a) {
    return a < Amount() ? Amount() : a;
}

} // namespace

// The header, slider and field must exist before the watch is set up at the end, because its body
// writes to all three.
UseBalanceWidget::UseBalanceWidget(bool isBalance, QWidget* parent)
    : QWidget(parent)
    , m_cart(engine::registry().find<CartController>())
    , m_isBalance(isBalance) {
    setObjectName(isBalance ? QStringLiteral("balancePanel") : QStringLiteral("coinsPanel"));
    const double w = kitW();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(px(w / 25), px(w / 60), px(w / 25), px(w / 60));
    column->setSpacing(px(w / 60));
    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("panelHeader"));
    m_header->setFont(theme::font(w / 28, QFont::Bold));
    card_parts::setTextColour(m_header, theme::darkGrey);
    column->addWidget(m_header);

    auto* row = new QHBoxLayout;
    row->setSpacing(px(w / 30));
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("panelSlider"));
    m_slider->setAccessibleName(translated(isBalance ? "Balance value" : "Coins value"));
    m_slider->setMinimum(0);
    m_slider->setStyleSheet(
        QStringLiteral("QSlider::groove:horizontal { height: 4px; background: #E0E0E0; border-radius: 2px; }"
                       "QSlider::sub-page:horizontal { background: %1; border-radius: 2px; }"
                       "QSlider::handle:horizontal { background: white; border: 1px solid #BDBDBD;"
                       " width: 18px; margin: -8px 0; border-radius: 9px; }")
            .arg(theme::css(orange)));
    row->addWidget(m_slider, 1);

    auto* box = new QVBoxLayout;
    box->setSpacing(px(w / 120));
    auto* caption = new QLabel(translated(isBalance ? "Balance value" : "Coins value"), this);
    caption->setAccessibleName(caption->text());
    caption->setFont(theme::font(w / 34));
    card_parts::setTextColour(caption, theme::subtleGrey);
    box->addWidget(caption);
    auto* fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(px(w / 80));
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("panelField"));
    m_field->setAccessibleName(caption->text());
    m_field->setLayoutDirection(Qt::LeftToRight);
    m_field->setFont(theme::font(w / 30));
    m_field->setFixedWidth(px(w / 4.5));
    // This only suggests a keyboard to the platform; the validator below is what limits the text.
    m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Digits and one point; what cannot be read as a number is refused as it is typed.
    m_field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), m_field));
    m_field->setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 8px; padding: 4px; }")
            .arg(theme::css(fieldBorder)));
    fieldRow->addWidget(m_field);
    auto* suffix = new QLabel(QStringLiteral("KD"), this);
    suffix->setAccessibleName(suffix->text());
    suffix->setFont(theme::font(w / 30));
    fieldRow->addWidget(suffix);
    box->addLayout(fieldRow);
    row->addLayout(box);
    column->addLayout(row);

    // The field starts from what is stored.
    const balance_panel::Figures in = figures();
    if (isBalance) {
        m_field->setText(Amount::read(m_cart->balanceUse.value()).fixed2());
    } else {
        // Stored coins are text; dividing their micros by a million drops any part of a coin, so
        // the field starts from the value of whole coins.
        const Amount rate = Amount::read(in.coinToDinar);
        m_field->setText(
            coinsWorth(Amount::read(in.usedCoins).micros() / micros, rate).rounded2().shortest());
    }

    // valueChanged also fires for changes made in code, hence the blocker in the watch. textEdited
    // fires only for the user's own edits, so a setText() in type() does not call type() again.
    connect(m_slider, &QSlider::valueChanged, this, &UseBalanceWidget::slide);
    connect(m_field, &QLineEdit::textEdited, this, &UseBalanceWidget::type);

    // The header, the slider's range and position and the field follow what the controller holds.
    engine::watch(this, [this] {
        // figures() reads the amounts of both kinds from the controller, so a change made in the
        // other panel renews this one's range too.
        const balance_panel::Figures in = figures();
        const Amount rate = Amount::read(in.coinToDinar);
        QString header;
        int maximum = 0;
        int at = 0;
        Amount stored;
        if (m_isBalance) {
            // The amount and its currency read as one, left to right, in an Arabic line too.
            header = translated("Your Balance") + QStringLiteral(" : \u2066") +
                     Amount::read(in.walletBalance).fixed2() + QStringLiteral(" KD\u2069");
            // The slider counts hundredths: a cap of 7.25 KD gives a maximum of 725, and a
            // negative cap gives 0, which leaves nothing to slide.
            maximum = int(std::max<qint64>(0, balanceMax().micros() / hundredth));
            at = int(ofPosition(m_cart->balanceSliderValue.value()).micros() / hundredth);
            stored = Amount::read(in.usedBalance);
        } else {
            header = translated("You Have Coins : ") + QString::number(in.coins);
            maximum = int(std::max<qint64>(0, coinsMax()));
            at = int(m_cart->coinsSliderValue.value());
            stored = coinsWorth(Amount::read(in.usedCoins).micros() / micros, rate).rounded2();
        }
        engine::untracked([&] {
            m_header->setText(header);
            m_header->setAccessibleName(header);
            // Without the blocker, moving the slider here would call slide(), which writes to the
            // very controller values this watch follows.
            const QSignalBlocker quiet(m_slider);
            // The maximum goes first because QSlider keeps its value within its range: with an old
            // maximum of 300, a new value of 500 would stop at 300.
            m_slider->setMaximum(maximum);
            m_slider->setValue(at);
            // The field says what is applied; a text of the same amount ("7.", "7.10") stays as typed.
            if (!m_storing && Amount::read(m_field->text()) != stored)
                m_field->setText(m_isBalance ? m_cart->balanceUse.value() : stored.fixed2());
        });
    });
}

UseBalanceWidget::~UseBalanceWidget() {
    // The children go while m_cart and the other members still exist; left to QWidget's
    // destructor, they would go after them.
    engine::deleteChildren(this);
}

// Takes a new snapshot at each call, so a cap worked out after a store already counts the amount
// just stored. A missing rate or number of coins becomes zero.
balance_panel::Figures UseBalanceWidget::figures() const {
    balance_panel::Figures in;
    in.amountToPay = m_cart->amountToPay.value();
    in.debtsTotal = m_cart->totalDebts.value();
    in.totalNoDebts = m_cart->totalNoDebts.value();
    in.couponValue = m_cart->couponUse.value();
    in.usedBalance = m_cart->balanceUse.value();
    in.usedCoins = m_cart->coinsUse.value();
    in.walletBalance = m_cart->walletBalance.value();
    const models::Mycoins coins = m_cart->myCoins.value();
    in.coinToDinar = coins.coinToDinar.value_or(QStringLiteral("0"));
    in.coins = coins.coins.value_or(0);
    return in;
}

Amount UseBalanceWidget::balanceMax() const {
    return balance_panel::balanceMax(figures());
}

qint64 UseBalanceWidget::coinsMax() const {
    return balance_panel::coinsMax(figures());
}

// Looks at both the slider position and the stored text, as either may be above the cap, and
// resets them together so they stay in step. With a cap of 3 KD, an applied 5 KD becomes 3 KD;
// amounts within the cap are left alone.
void UseBalanceWidget::keepBalanceWithinCap() {
    const Amount cap = zeroOrMore(balanceMax());
    if (ofPosition(m_cart->balanceSliderValue.value()) > cap ||
        Amount::read(m_cart->balanceUse.value()) > cap) {
        m_cart->balanceSliderValue = position(cap);
        m_cart->balanceUse = storedText(cap);
    }
}

// The stored coins are text, so they are compared as amounts: with a cap of 20, a stored "25"
// becomes 20 in both values.
void UseBalanceWidget::keepCoinsWithinCap() {
    const qint64 cap = std::max<qint64>(0, coinsMax());
    if (Amount::read(m_cart->coinsUse.value()) > Amount::fromMicros(cap * micros)) {
        m_cart->coinsSliderValue = double(cap);
        m_cart->coinsUse = coinsText(cap);
    }
}

// Works from the position just stored, not from the slider itself, so an amount that was cut to
// its cap shows as cut.
QString UseBalanceWidget::shownAfterSlide() const {
    if (m_isBalance)
        return ofPosition(m_cart->balanceSliderValue.value()).shortest();
    const qint64 coins = qint64(m_cart->coinsSliderValue.value());
    if (coins == 0)
        return QStringLiteral("0.00");
    return coinsWorth(coins, Amount::read(figures().coinToDinar)).rounded2().shortest();
}

void UseBalanceWidget::slide(int at) {
    m_storing = true;
    const auto stored = engine::finalStep([this] { m_storing = false; });
    if (m_isBalance) {
        Amount chosen = hundredths(at);
        const Amount cap = zeroOrMore(balanceMax());
        if (chosen > cap)
            chosen = cap;
        m_cart->balanceSliderValue = position(chosen);
        m_cart->balanceUse = storedText(chosen);
        keepCoinsWithinCap();
    } else {
        const qint64 cap = std::max<qint64>(0, coinsMax());
        const qint64 coins = std::min<qint64>(at, cap);
        m_cart->coinsSliderValue = double(coins);
        m_cart->coinsUse = coinsText(coins);
        keepBalanceWithinCap();
    }
    // The watch leaves the field alone while m_storing is set, so the text is set here, once both
    // amounts are settled.
    m_field->setText(shownAfterSlide());
}

void UseBalanceWidget::type(const QString& typed) {
    m_storing = true;
    const auto stored = engine::finalStep([this] { m_storing = false; });
    const QString text = balance_panel::normalisedTyped(typed);
    // Replaced only when normalising changed it, since setText() moves the cursor to the end.
    if (text != typed)
        m_field->setText(text);
    const Amount a = Amount::read(text); // an empty field is nothing applied
    if (m_isBalance) {
        const Amount cap = zeroOrMore(balanceMax());
        // Above the cap, the field itself is rewritten: 9 typed with a cap of 5 KD becomes the
        // cap. Within it, the student's text stays.
        if (a > cap) {
            m_cart->balanceSliderValue = position(cap);
            m_field->setText(cap.fixed2());
            m_cart->balanceUse = cap.fixed2();
        } else {
            m_cart->balanceSliderValue = position(a);
            m_cart->balanceUse = storedText(a);
        }
        keepCoinsWithinCap();
        return;
    }
    const balance_panel::Figures in = figures();
    const Amount rate = Amount::read(in.coinToDinar);
    const qint64 cap = std::max<qint64>(0, coinsMax());
    // The cap stands for any amount worth the cap or more; only a smaller amount needs the
    // division.
    qint64 coins = cap;
    if (a < coinsWorth(cap, rate)) {
        // Only whole coins count: at 0.1 KD a coin and a cap of 20, typing 0.75 buys 7.5, cut to
        // 7. Where the division has no result, no coins are used.
        const std::optional<Amount> bought = balance_panel::divided(a, rate);
        coins = bought ? std::clamp<qint64>(bought->micros() / micros, 0, cap) : 0;
    }
    m_cart->coinsSliderValue = double(coins);
    m_cart->coinsUse = coinsText(coins);
    keepBalanceWithinCap();
    // The field returns to what the coins are worth, so the 7 coins above turn 0.75 into 0.70.
    // Text that already reads as that amount, such as "0.7", stays as typed.
    const Amount worth = coinsWorth(coins, rate).rounded2();
    if (Amount::read(m_field->text()) != worth)
        m_field->setText(worth.fixed2());
}

// Keeps the panel's side margins of w / 25, and the second bar fills what they leave: at a kit
// width of 375 that is 375 - 30 = 345.
void addBalancePanelPlaceholder(QVBoxLayout* column, QWidget* container) {
    const double w = kitW();
    column->setContentsMargins(px(w / 25), 0, px(w / 25), 0);
    column->addWidget(new AppLoading(w / 2, w / 28, 4, {}, container));
    column->addWidget(new AppLoading(w - 2 * w / 25, w / 28, 4, {}, container));
    auto* row = new QHBoxLayout;
    row->addWidget(new AppLoading(w / 4, w / 28, 4, {}, container));
    row->addWidget(new AppLoading(w / 5, w / 28, 4, {}, container));
    row->addStretch(1);
    column->addLayout(row);
}
