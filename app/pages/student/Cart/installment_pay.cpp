/*
 * Builds the screen that pays a set of billing payments. The constructor reads the navigator's
 * arguments, resets the cart controller's figures to the amount due and lays out views that redraw
 * from observable values. Balance, loading and paying state live in the controller, while the
 * amount, the ids and the failure text live in the page. Opening the page queues load(), which
 * fetches the wallet, and the button runs pay(), which hands the ids to the controller. With
 * unreadable arguments the page still shows, but with an error text, a zero amount and a disabled
 * button.
 */
#include "pages/student/Cart/installment_pay.h"

#include "Controller/cart_controller.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "pages/student/Cart/use_balance_widget.h"
#include "utils/checkout_amounts.h"
#include "utils/translation.h"
#include "widgets/app_loading.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cus_appbar.h"
#include "widgets/kit_support.h"
#include "widgets/tap_frame.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using checkout_amounts::Amount;

namespace {

using card_parts::fill;

const QColor chipBorder{0xE0, 0xE0, 0xE0};
const QColor errorRed{0xEB, 0x57, 0x57};

QString translated(const char* key) {
    return Translation::translate(QString::fromUtf8(key));
}

QLabel* text(const QString& shown, double size, QWidget* parent, int weight = QFont::Normal,
             const QColor& colour = theme::darkGrey) {
    auto* l = new QLabel(shown, parent);
    l->setAccessibleName(shown);
    l->setFont(theme::font(size, weight));
    card_parts::setTextColour(l, colour);
    return l;
}

// The amount due as a decimal text: a number as given, or a text that reads as one; empty otherwise.
QString dueOf(const QVariant& value) {
    // A text keeps its own digits instead of passing through a double, so only the surrounding
    // spaces are lost.
    if (value.typeId() == QMetaType::QString)
        return Amount::readable(value.toString()) ? value.toString().trimmed() : QString();
    bool ok = false;
    const double number = value.toDouble(&ok);
    // A double can convert well and still be infinite or not a number, which would otherwise be
    // written out as "inf" or "nan".
    if (!ok || !qIsFinite(number))
        return QString();
    // Three decimals are written, so 12.5 becomes "12.500"; amountDueText() rounds to two only for
    // display.
    return QString::number(number, 'f', 3);
}

} // namespace

InstallmentPay::InstallmentPay(QWidget* parent)
    : QWidget(parent)
    , m_cart(engine::registry().find<CartController>()) {
    setLayoutDirection(kitDirection());
    setObjectName(QStringLiteral("InstallmentPay"));
    setAccessibleName(translated("Cart"));
    fill(this, Qt::white);

    // Anything that is not a list turns into an empty one here, so the size tests below also cover
    // missing arguments.
    const QVariantList arguments = engine::navigator().arguments().toList();
    const QString due = arguments.size() == 2 ? dueOf(arguments[0]) : QString();
    bool idsRead = arguments.size() == 2 && arguments[1].canConvert<QVariantList>();
    if (idsRead) {
        for (const QVariant& id : arguments[1].toList()) {
            bool ok = false;
            const qint64 value = id.toLongLong(&ok);
            // One bad id spoils the whole list: with 7, "x", 9 the flag turns false at "x" and the
            // good 9 cannot set it back. The failed id is still appended as 0, but pay() does not
            // send the list when the flag is false.
            idsRead = idsRead && ok;
            m_paymentIds.append(value);
        }
    }
    // An empty id list counts as unread too, since there would be nothing to pay. The button,
    // load(), retry() and pay() all depend on this flag, so it has to be settled before the views
    // below are built.
    m_argumentsRead = !due.isEmpty() && idsRead && !m_paymentIds.isEmpty();

    m_due = m_argumentsRead ? due : QStringLiteral("0");
    // Its own figures: nothing of an earlier checkout counts here.
    m_cart->resetInstallmentPay(m_due.value());
    // The untranslated key is stored, and the failure row translates it when it is drawn.
    if (!m_argumentsRead)
        m_failure = QStringLiteral("Something went wrong");

    const double w = kitW();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CusAppbar::Options bar;
    bar.frominstall = true;
    layout->addWidget(new CusAppbar(QStringLiteral("Cart"), bar, this));
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    fill(body, Qt::white);
    auto* column = new QVBoxLayout(body);
    const int side = px(w / 25);
    column->setContentsMargins(0, px(w / 30), 0, 0);
    column->setSpacing(px(w / 30));

    auto* failure = new QWidget(body);
    failure->setObjectName(QStringLiteral("installmentPayFailure"));
    column->addWidget(failure);
    // Reading m_failure inside the builder ties this box to it: load() clears the text and the row
    // goes, a failed load sets it and the row comes back.
    engine::rebuild(failure, [this, side](QWidget* container) {
        const QString why = m_failure.value();
        if (why.isEmpty())
            return;
        const double w = kitW();
        container->layout()->setContentsMargins(side, 0, side, 0);
        auto* row = new QHBoxLayout;
        QLabel* message = text(Translation::translate(why), w / 30, container, QFont::Normal, errorRed);
        message->setObjectName(QStringLiteral("installmentPayError"));
        message->setWordWrap(true);
        row->addWidget(message, 1);
        // Retry is offered only for a failed wallet load, because loading again cannot mend
        // arguments that were unreadable.
        if (m_argumentsRead) {
            QAbstractButton* again = kitButton(translated("Retry"), Qt::white, theme::darkBlue,
                                               theme::darkBlue, w / 11, w / 30, 8, QFont::Bold, container);
            again->setObjectName(QStringLiteral("installmentPayRetry"));
            again->setFixedWidth(px(w / 4));
            connect(again, &QAbstractButton::clicked, this, &InstallmentPay::retry);
            row->addWidget(again);
        }
        static_cast<QVBoxLayout*>(container->layout())->addLayout(row);
    });

    // This helper captures the constructor's locals by reference and so may run only during
    // construction. The watcher inside outlives it, which is why that one copies the label pointer
    // and the figure function.
    const auto figureRow = [&](const char* key, const char* name, std::function<QString()> figure) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(side, 0, side, 0);
        row->addWidget(text(translated(key), w / 28, body, QFont::Bold), 1);
        QLabel* value = text(QString(), w / 28, body, QFont::Bold);
        value->setObjectName(QString::fromLatin1(name));
        // Keeps the number ahead of "KD" when the page itself runs right to left.
        value->setLayoutDirection(Qt::LeftToRight);
        row->addWidget(value);
        engine::watch(value, [value, figure] {
            // The figure is computed outside the untracked block so that the values it reads
            // trigger the next update. Writing to the label is kept untracked, so nothing read by
            // the setters becomes a trigger.
            const QString shown = figure();
            engine::untracked([&] {
                value->setText(shown);
                value->setAccessibleName(shown);
            });
        });
        column->addLayout(row);
    };
    figureRow("Amount Due", "amountDue", [this] { return amountDueText(); });

    auto* balanceRow = new TapFrame(body);
    balanceRow->setObjectName(QStringLiteral("balanceRow"));
    balanceRow->setAccessibleName(translated("Use Balance"));
    balanceRow->setFocusPolicy(Qt::StrongFocus);
    auto* line = new QHBoxLayout(balanceRow);
    line->setContentsMargins(side, px(w / 60), side, px(w / 60));
    line->setSpacing(px(w / 40));
    line->addWidget(card_parts::picture(QStringLiteral("assets/images/balance_wallet.svg"),
                                        {px(w / 16), px(w / 16)}, translated("Use Balance"), balanceRow));
    line->addWidget(text(translated("Use Balance"), w / 28, balanceRow, QFont::Bold), 1);
    auto* chipBox = new QWidget(balanceRow);
    line->addWidget(chipBox);
    engine::rebuild(chipBox, [this](QWidget* container) {
        container->layout()->setContentsMargins(0, 0, 0, 0);
        const QString stored = m_cart->balanceUse.value();
        // The test is on the exact text "0.00", not on the numeric value, so the chip depends on
        // the controller writing an unused balance in just that form.
        if (stored == u"0.00")
            return;
        const QString figure = QStringLiteral("- ") + Amount::read(stored).fixed2() + QStringLiteral(" KD");
        auto* chip = new QLabel(figure, container);
        chip->setObjectName(QStringLiteral("balanceChip"));
        chip->setAccessibleName(figure);
        chip->setLayoutDirection(Qt::LeftToRight);
        chip->setFont(theme::font(kitW() / 32, QFont::DemiBold));
        chip->setStyleSheet(
            QStringLiteral("QLabel { background: white; border: 1px solid %1; border-radius: 8px;"
                           " padding: 2px 8px; }")
                .arg(theme::css(chipBorder)));
        container->layout()->addWidget(chip);
    });
    line->addWidget(card_parts::picture(QStringLiteral("assets/images/arrow_down.svg"),
                                        {px(w / 24), px(w / 24)}, translated("Use Balance"), balanceRow));
    // The tap only changes the controller. No panel is created here, because the box below is
    // rebuilt from the controller's own flags.
    connect(balanceRow, &TapFrame::tapped, this, [this] { m_cart->toggleCheckoutPanel(true); });
    column->addWidget(balanceRow);

    auto* panel = new QWidget(body);
    panel->setObjectName(QStringLiteral("balancePanelBox"));
    column->addWidget(panel);
    engine::rebuild(panel, [this](QWidget* container) { buildPanel(container); });

    auto* divider = new QWidget(body);
    divider->setFixedHeight(2);
    fill(divider, theme::dividerGrey);
    column->addWidget(divider);
    figureRow("Pay Now", "payNowAmount", [this] { return payNowText(); });
    column->addStretch(1);
    scroller->setWidget(body);
    layout->addWidget(scroller, 1);

    auto* bottom = new QWidget(this);
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(0, px(w / 40), 0, px(w / 30));
    m_proceed = kitButton(translated("Proceed to Payment"), theme::darkBlue, Qt::white, {}, w / 8, w / 26, 12,
                          QFont::Bold, bottom);
    m_proceed->setObjectName(QStringLiteral("proceedToPayment"));
    m_proceed->setFixedWidth(px(w / 1.3));
    bottomRow->addWidget(m_proceed, 0, Qt::AlignHCenter);
    layout->addWidget(bottom);
    connect(m_proceed, &QAbstractButton::clicked, this, [this] { engine::detach(this, pay()); });
    // Only isPaying() is tracked. m_argumentsRead is a plain bool that no longer changes once the
    // constructor has set it, so reading it untracked loses no update.
    engine::watch(m_proceed, [this] {
        const bool paying = m_cart->isPaying();
        engine::untracked([&] {
            m_proceed->setEnabled(m_argumentsRead && !paying);
            m_proceed->setAccessibleDescription(paying ? translated("Loading") : QString());
        });
    });

    // The zero timer lets the constructor finish before the wallet load starts. With the page as
    // its context, the call is dropped if the page is destroyed first.
    if (m_argumentsRead)
        QTimer::singleShot(0, this, [this] { engine::detach(this, load()); });
}

InstallmentPay::~InstallmentPay() {
    // The child views hold callbacks that read m_due, m_failure and m_cart. QWidget's own
    // destructor would delete the children only after those fields were gone, so they are removed
    // here first.
    engine::deleteChildren(this);
}

QString InstallmentPay::amountDueText() const {
    return Amount::read(m_due.value()).rounded2().fixed2() + QStringLiteral(" KD");
}

// Both amounts are rounded to two decimals before the subtraction. With 12.5 due and 5 used the
// row shows 7.5; with 5 due and 8 used the difference is -3 and zero is shown instead.
QString InstallmentPay::payNowText() const {
    const Amount due = Amount::read(m_due.value()).rounded2();
    const Amount used = Amount::read(m_cart->balanceUse.value()).rounded2();
    const Amount left = due - used;
    // The balance is capped at what is due; the row never shows less than nothing.
    return (left < Amount() ? Amount() : left).rounded2().fixed2() + QStringLiteral(" KD");
}

QCoro::Task<> InstallmentPay::load() {
    // The page can be closed during the wait, so a guarded pointer tells whether it still exists,
    // and the local shared pointer keeps the controller alive without it.
    QPointer<InstallmentPay> self(this);
    const std::shared_ptr<CartController> cart = m_cart;
    // Clearing the text first removes the old message and its Retry button while the new attempt
    // runs.
    m_failure = QString();
    auto loading = cart->loadWallet();
    co_await loading;
    // The outcome is read from the controller's load state once the wait is over, and the page is
    // touched only if it is still there.
    const engine::LoadState state = cart->walletLoad.state.value();
    if (self && state.isFailed())
        m_failure = state.failure;
}

void InstallmentPay::retry() {
    // A tap during a running wallet load is ignored, so Retry does not start a second one beside
    // it.
    if (!m_argumentsRead || m_cart->balanceLoading.value())
        return;
    engine::detach(this, load());
}

QCoro::Task<> InstallmentPay::pay() {
    const std::shared_ptr<CartController> cart = m_cart;
    // The disabled button already stops a second tap, but this method is public, so it checks for
    // itself.
    if (!m_argumentsRead || cart->isPaying())
        co_return;
    // The ids and the controller are copied to locals because the page may go during the payment.
    // Nothing after the wait uses a member, so no guarded pointer is needed.
    const QList<qint64> ids = m_paymentIds;
    auto paying = cart->installmentPay(ids);
    co_await paying;
    if (const QString failure = cart->paymentFailure.value(); !failure.isEmpty())
        engine::showSnackBar(Translation::translate(failure), true);
}

// Leaves the box empty while the balance is hidden, shows a placeholder while it loads, and
// otherwise holds the balance widget. Both flags are read here, so a change in either moves the
// panel between these states.
void InstallmentPay::buildPanel(QWidget* container) {
    if (!m_cart->showBalance.value())
        return;
    auto* column = static_cast<QVBoxLayout*>(container->layout());
    column->setContentsMargins(0, 0, 0, 0);
    if (m_cart->balanceLoading.value()) {
        addBalancePanelPlaceholder(column, container);
        return;
    }
    // Values read by the widget's constructor must not become triggers of this panel, or a change
    // in them would rebuild the panel and replace the widget while it is in use.
    engine::untracked([&] { column->addWidget(new UseBalanceWidget(true, container)); });
}
