/*
 * Shows an instalment plan, lets the user change its option and leads on to payment. The page
 * loads plans into the cart controller and keeps the chosen option in an observable field of its
 * own; the body and the button area are rebuilt from both. Tapping the chooser opens a bottom
 * sheet whose rows close it with their option id, and the page takes the new option only once the
 * controller reports success. The pay button leads to login without a session token, otherwise to
 * the confirmation route.
 */
#include "pages/student/Cart/installments_page.h"

#include "Controller/cart_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "models/name_model.h"
#include "pages/student/CourseDetails/page_failure.h"
#include "utils/checkout_amounts.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/confirm_sheet.h"
#include "widgets/cus_appbar.h"
#include "widgets/failure_view.h"
#include "widgets/kit_support.h"
#include "widgets/loader.h"
#include "widgets/tap_frame.h"
#include "widgets/theme.h"
#include "widgets/widget_button.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor messageRed{0xEB, 0x57, 0x57};
const QColor orange{0xF8, 0x8B, 0x25};
const QColor faintBorder{0xE9, 0xE9, 0xEC};
const QColor cardGrey{0xEA, 0xEA, 0xEA};

// Not "tr": inside the page's own methods that name is QObject's, which translates nothing.
QString tx(const char* key) {
    return Translation::translate(QString::fromUtf8(key));
}

QLabel* label(const QString& text, double size, const QColor& colour, QWidget* parent,
              int weight = QFont::Normal) {
    auto* l = new QLabel(text, parent);
    l->setAccessibleName(text);
    l->setFont(theme::font(size, weight));
    card_parts::setTextColour(l, colour);
    return l;
}

// A total as a text that starts with a digit other than 0 is one to pay.
bool startsNonZero(const QString& text) {
    // This looks at the first character only and does no arithmetic: "12.5" passes, while "0.0",
    // "-3" and an empty text do not.
    return !text.isEmpty() && text[0].isDigit() && text[0] != u'0';
}

QString afterDiscount(const models::InstallmentOption& option) {
    // A missing total reads as "0.0", which startsNonZero() rejects, so an option without a total
    // shows no chooser in the body.
    return option.totalAfterDiscount.value_or(QStringLiteral("0.0"));
}

bool discounted(const models::InstallmentOption& option) {
    // The presence test has to come first, since the percentage is dereferenced right after it.
    return option.discountPercentage &&
           checkout_amounts::Amount::read(*option.discountPercentage) > checkout_amounts::Amount();
}

// The struck plan total and the discount, then the badge with the total after it.
void addPrices(QHBoxLayout* row, const QString& planTotal, const models::InstallmentOption& option,
               bool withDiscount, QWidget* parent) {
    // The caller decides about the discount: the sheet's rows pass discounted() as it is, while
    // the page also wants the two totals to differ. Without it only the badge is added.
    const double w = kitW();
    if (withDiscount) {
        QLabel* old = card_parts::oldPrice(QStringLiteral("planTotal"), w / 32, parent);
        old->setText(planTotal + QStringLiteral(" KD"));
        old->setAccessibleName(old->text());
        row->addWidget(old);
        QLabel* off = card_parts::discountLabel(QStringLiteral("optionDiscount"), w / 32, parent);
        off->setText(QStringLiteral("(-") + option.discountPercentage.value_or(QString()) +
                     QStringLiteral("%)"));
        off->setAccessibleName(off->text());
        row->addWidget(off);
    }
    QColor light = orange;
    light.setAlphaF(0.12);
    auto* badge = new card_parts::RoundedFill(light, 8, parent);
    auto* inner = new QHBoxLayout(badge);
    inner->setContentsMargins(px(w / 60), px(w / 120), px(w / 60), px(w / 120));
    QLabel* total = label(afterDiscount(option) + QStringLiteral(" KD"), w / 30, orange, badge, QFont::Bold);
    total->setObjectName(QStringLiteral("optionTotal"));
    inner->addWidget(total);
    row->addWidget(badge);
}

// The option the controller holds as chosen, from its plans.
models::InstallmentOption chosenOption(const CartController& cart) {
    const QList<models::InstallmentOption> options = cart.installments.value().installmentOptions;
    const int index = cart.selectedInstallmentIndex();
    // An index outside the list, such as -1 or 3 with three options, gives a default option
    // instead of reading past the end.
    if (index < 0 || index >= options.size())
        return {};
    return options.at(index);
}

QString dateText(const std::optional<QString>& date) {
    // Only a missing date means the instalment is due at once. A given date is shown after the
    // word "On" with its dashes turned into slashes.
    if (!date)
        return tx("Right Now");
    QString shown = *date;
    shown.replace(u'-', u'/');
    return tx("On") + u' ' + shown;
}

} // namespace

// Positions count from 0 and even ones are grey, so the cards alternate grey, white, grey down the
// list. The lines are added from top to bottom in the order of the row() calls below.
InstallmentItem::InstallmentItem(const models::Installment& installment, int position, QWidget* parent)
    : QWidget(parent)
    , m_grey(position % 2 == 0) {
    setObjectName(QStringLiteral("installment%1").arg(position));
    const double w = kitW();
    const double size = w / 28;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(px(w / 25), px(w / 40), px(w / 25), px(w / 40));
    column->setSpacing(px(w / 80));
    // Adds one line whose start label takes the spare width, which pushes the amount to the far
    // edge.
    const auto row = [&](QLabel* start, QLabel* end) {
        auto* line = new QHBoxLayout;
        line->addWidget(start, 1);
        if (end)
            line->addWidget(end);
        column->addLayout(line);
    };

    QString name = installment.name.value_or(QString());
    // An unset down payment flag counts as no.
    if (installment.downPayment.value_or(false))
        name += u' ' + tx("(Down Payment)");
    QLabel* title = label(name, size, orange, this, QFont::Bold);
    title->setObjectName(QStringLiteral("installmentName"));
    QLabel* when = label(dateText(installment.date), size * 0.9, theme::darkGrey, this);
    when->setObjectName(QStringLiteral("installmentDate"));
    row(title, when);
    // Every old subscription gets a line of its own in red, and an empty list adds none.
    for (const models::OldSubscription& old : installment.oldSubscriptions)
        row(label(old.name.value_or(QString()), size * 0.9, messageRed, this),
            label(old.total.value_or(QString()) + QStringLiteral("KD"), size * 0.9, messageRed, this));
    // A missing amount becomes "0.0" and so drops the line, just as a given zero does.
    const QString fresh = installment.newSubscription.value_or(QStringLiteral("0.0"));
    if (startsNonZero(fresh))
        row(label(tx("New Subscription"), size * 0.9, theme::darkGrey, this),
            label(fresh + QStringLiteral("KD"), size * 0.9, theme::darkGrey, this));
    if (installment.lectures.value_or(QString()) != u"0")
        row(label(tx("lectures"), size * 0.9, Qt::gray, this),
            label(installment.lectures.value_or(QString()) + QStringLiteral(" KD"), size * 0.9, Qt::gray,
                  this));
    QLabel* total = label(installment.total.value_or(QString()) + QStringLiteral(" KD"), size,
                          theme::darkGrey, this, QFont::Bold);
    total->setObjectName(QStringLiteral("installmentTotal"));
    row(label(tx("Total"), size, theme::darkGrey, this, QFont::Bold), total);
}

void InstallmentItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_grey ? cardGrey : QColor(Qt::white));
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

InstallmentsRow::InstallmentsRow(const QString& planTotal, const models::InstallmentOption& option,
                                 QWidget* parent)
    : QWidget(parent) {
    const double w = kitW();
    auto* frame = new TapFrame(this);
    // The id makes the name differ from row to row. It must be set before the style sheet below,
    // which builds its selector from it.
    frame->setObjectName(QStringLiteral("option%1").arg(option.id.value_or(0)));
    frame->setAccessibleName(option.name.value_or(QString()));
    frame->setFocusPolicy(Qt::StrongFocus);
    // The selector names this one frame because QLabel is a QFrame as well; a rule for plain
    // QFrame would draw the border around the labels inside too.
    frame->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: white; border: 1px solid black; border-radius: 10px; }")
            .arg(frame->objectName()));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(px(w / 30), px(w / 40), px(w / 30), px(w / 40));
    auto* name = new ElidedLabel(option.name.value_or(QString()), frame);
    name->setAccessibleName(name->fullText());
    name->setFont(theme::font(w / 28, QFont::Bold));
    row->addWidget(name, 1);
    addPrices(row, planTotal, option, discounted(option), frame);
    // The id is copied because the tap comes long after the constructor, when the caller's option
    // may no longer exist.
    const std::optional<qint64> id = option.id;
    // The id travels back as the result of the sheet. An option without an id returns an invalid
    // value, which choose() treats as nothing picked.
    connect(frame, &TapFrame::tapped, this,
            [id] { engine::navigator().back(id ? QVariant(*id) : QVariant()); });
}

InstallmentsBottomSheet::InstallmentsBottomSheet(std::shared_ptr<CartController> cart, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("installmentsSheet"));
    const double w = kitW();
    QVBoxLayout* layout = confirmSheetFrame(this, tx("installments"), w / 22, w / 30);
    // The sheet works on a copy of the plan taken when it opens, and its rows are built once
    // rather than rebuilt.
    const models::Installments plan = cart->installments.value();
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(px(w / 40));
    for (const models::InstallmentOption& option : plan.installmentOptions)
        rows->addWidget(new InstallmentsRow(plan.total.value_or(QString()), option, list));
    scroller->setWidget(list);
    // The list takes at most half the kit's height, and longer lists scroll inside it.
    scroller->setMaximumHeight(px(kitH() / 2));
    layout->addWidget(scroller);
}

InstallmentsPage::InstallmentsPage(QWidget* parent)
    : QWidget(parent)
    , m_cart(engine::registry().find<CartController>()) {
    setLayoutDirection(kitDirection());
    setObjectName(QStringLiteral("InstallmentsPage"));
    setAccessibleName(tx("installments"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new CusAppbar(QStringLiteral("Cart"), {}, this));
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("installmentsScroll"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    // The rebuilt part is a child of the scrolled body, with a stretch under it that holds short
    // content at the top. Rebuilding replaces only its contents, not the scroll area.
    auto* rebuilt = new QWidget(body);
    column->addWidget(rebuilt);
    column->addStretch(1);
    scroller->setWidget(body);
    layout->addWidget(scroller, 1);
    engine::rebuild(rebuilt, [this](QWidget* container) { buildBody(container); });
    // The button area lies outside the scroll area, so it stays in view however long the plan is.
    auto* bottom = new QWidget(this);
    layout->addWidget(bottom, 0, Qt::AlignHCenter);
    engine::rebuild(bottom, [this](QWidget* container) { buildButton(container); });
    // After the first frame.
    QTimer::singleShot(0, this, [this] { engine::detach(this, load()); });
}

InstallmentsPage::~InstallmentsPage() {
    // The views read this page's fields: they go before the fields do.
    engine::deleteChildren(this);
}

QCoro::Task<> InstallmentsPage::load() {
    // The page can be closed while the plans load. The guarded pointer shows that after the wait,
    // and the local shared pointer keeps the controller alive until then.
    QPointer<InstallmentsPage> self(this);
    const std::shared_ptr<CartController> cart = m_cart;
    // While this is set the body shows only the loader and the button area stays empty, so neither
    // an option nor a payment can be started from an old plan.
    m_loading = true;
    auto loading = cart->getInstallments(0);
    co_await loading;
    if (!self)
        co_return;
    // Cleared before the outcome is examined, so that a failed load shows the failure view instead
    // of an endless loader. After a failed or empty load the chosen option is left as it was.
    m_loading = false;
    // The option is taken only together with a plan that came.
    if (cart->plansLoad.state.value().isFailed() || cart->installments.value().installmentOptions.isEmpty())
        co_return;
    chosen = chosenOption(*cart);
}

// The states are tested in order: loading, then failure, then the plan itself. Each early return
// leaves just that state's view in the container, and the values read on the way decide what
// triggers the next rebuild.
void InstallmentsPage::buildBody(QWidget* container) {
    auto* column = static_cast<QVBoxLayout*>(container->layout());
    const double w = kitW();
    column->setContentsMargins(px(w / 25), px(w / 30), px(w / 25), 0);
    column->setSpacing(px(w / 30));
    if (m_loading.value()) {
        column->addWidget(new Loader(container));
        return;
    }
    const engine::LoadState plans = m_cart->plansLoad.state.value();
    const QString failure = plans.isFailed() ? plans.failure : QString();
    if (!failure.isEmpty()) {
        // Trying again from this view runs load() anew, which first brings back the loader. The
        // back button gives a way out if the plans keep failing.
        column->addWidget(failureView(
            failure, QStringLiteral("installments"), [this] { engine::detach(this, load()); }, container,
            pageBackButton(
                QStringLiteral("installmentsBack"), [] { engine::navigator().back(); }, nullptr)));
        return;
    }
    const models::Installments plan = m_cart->installments.value();
    const models::InstallmentOption option = chosen.value();
    if (!plan.message.value_or(QString()).isEmpty()) {
        QLabel* message = label(*plan.message, w / 28, messageRed, container);
        message->setObjectName(QStringLiteral("plansMessage"));
        message->setWordWrap(true);
        message->setAlignment(Qt::AlignCenter);
        // The wider line height needs rich text, so the message is escaped first and a "<" in it
        // shows as a character instead of starting markup. The accessible name set by label()
        // stays plain.
        message->setText(
            QStringLiteral("<p style=\"line-height:200%\">%1</p>").arg(plan.message->toHtmlEscaped()));
        column->addWidget(message);
    }
    // The chooser appears only with an amount to pay. A default option has no total, falls back to
    // "0.0" and is left out.
    if (startsNonZero(afterDiscount(option))) {
        auto* box = new TapFrame(container);
        box->setObjectName(QStringLiteral("optionChooser"));
        box->setFocusPolicy(Qt::StrongFocus);
        // An option without an id gets the general caption in grey with a faint border, so the box
        // reads as a prompt rather than as a choice already made.
        const bool named = option.id.has_value();
        box->setAccessibleName(named ? option.name.value_or(QString()) : tx("installments"));
        box->setStyleSheet(
            QStringLiteral("QFrame#optionChooser { border: 1px solid %1; border-radius: 10px; }")
                .arg(theme::css(named ? QColor(Qt::black) : faintBorder)));
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(px(w / 30), px(w / 40), px(w / 30), px(w / 40));
        auto* name = new ElidedLabel(named ? option.name.value_or(QString()) : tx("installments"), box);
        name->setAccessibleName(name->fullText());
        name->setFont(theme::font(w / 28, named ? QFont::Bold : QFont::Normal));
        card_parts::setTextColour(name, named ? theme::darkGrey : QColor(Qt::gray));
        row->addWidget(name, 1);
        // A discount that leaves the total unchanged is not shown. The two totals are compared as
        // texts, so "100" and "100.0" count as different.
        const bool withDiscount = discounted(option) && option.totalAfterDiscount != plan.total;
        addPrices(row, plan.total.value_or(QString()), option, withDiscount, box);
        row->addWidget(card_parts::picture(QStringLiteral("assets/images/arrow_down.svg"),
                                           {px(w / 24), px(w / 24)}, tx("installments"), box));
        // The tap starts choose(), which does nothing when the plan has only one option.
        connect(box, &TapFrame::tapped, this, [this] { engine::detach(this, choose()); });
        column->addWidget(box);
    }
    // The index is passed on as the position, which gives each card its object name and its
    // alternating ground.
    for (qsizetype i = 0; i < plan.installments.size(); ++i)
        column->addWidget(new InstallmentItem(plan.installments[i], int(i), container));
    column->addSpacing(px(kitH() / 10));
}

// The amount shown is the first instalment's total, not that of the whole plan. In English, an
// option total of "90.0" over three instalments starting with "30" gives "Pay  installments 30
// KD", and a single instalment of "90" gives "Pay  All 90 KD".
QString InstallmentsPage::payLabel() const {
    const models::Installments plan = m_cart->installments.value();
    const QString digits = afterDiscount(chosen.value());
    // When the option's total is empty or starts with 0, the prefix is dropped and the middle
    // becomes "Pay Now".
    const bool zero = digits.isEmpty() || digits[0] == u'0';
    const QString prefix = zero ? QString() : tx("Pay");
    const QString middle = zero                            ? tx("Pay Now")
                           : plan.installments.size() == 1 ? tx("All")
                                                           : tx("installments");
    const QString total =
        plan.installments.isEmpty() ? QString() : plan.installments.first().total.value_or(QString());
    // English puts the currency after the amount and has no label at all for a plan without
    // instalments. Other languages put "KD" before the amount.
    if (models::currentLanguageCode() == u"en")
        return plan.installments.isEmpty()
                   ? QString()
                   : prefix + QStringLiteral("  ") + middle + u' ' + total + QStringLiteral(" KD");
    return prefix + QStringLiteral("  ") + middle + u' ' + QStringLiteral(" KD ") + total;
}

void InstallmentsPage::buildButton(QWidget* container) {
    // Reset first, so that a build that returns early does not leave the field pointing at a
    // button from an earlier build.
    m_pay = nullptr;
    // No button is offered while loading or after a failed load, as there is no fresh plan to pay.
    if (m_loading.value() || m_cart->plansLoad.state.value().isFailed())
        return;
    (void)chosen.value(); // the label follows the option chosen
    const double w = kitW();
    m_pay = kitButton(payLabel(), theme::darkBlue, Qt::white, {}, w / 8, w / 26, 12, QFont::Bold, container);
    m_pay->setObjectName(QStringLiteral("payInstallments"));
    m_pay->setFixedWidth(px(w / 1.3));
    // The page is the context object, so the connection ends with it.
    connect(m_pay, &QAbstractButton::clicked, this, [this] { engine::detach(this, pay()); });
    container->layout()->setContentsMargins(0, px(w / 40), 0, px(w / 30));
    container->layout()->addWidget(m_pay);
}

// Shows the sheet, waits for an id and asks the controller to switch to it. The page can be closed
// during either wait, so it is checked again after both before a member is touched.
QCoro::Task<> InstallmentsPage::choose() {
    QPointer<InstallmentsPage> self(this);
    const std::shared_ptr<CartController> cart = m_cart;
    const models::Installments plan = cart->installments.value();
    // With one option or none there is nothing to choose between, so no sheet opens.
    if (plan.installmentOptions.size() <= 1)
        co_return;
    // The builder captures the shared controller and not the page, so the sheet does not depend on
    // the page staying alive.
    auto sheet = engine::navigator().showBottomSheet([cart] { return new InstallmentsBottomSheet(cart); });
    const QVariant picked = co_await sheet;
    if (!self)
        co_return;
    if (!picked.isValid()) {
        // Nothing picked: the option of the plan held stays the one shown.
        co_return;
    }
    const int id = picked.toInt();
    // The chosen field is left alone until the controller answers. If the switch fails, the body
    // and the button go on showing the earlier option.
    auto choosing = cart->chooseInstallmentOption(id);
    const bool taken = co_await choosing;
    // The option is taken only with its plan.
    if (self && taken)
        chosen = chosenOption(*cart);
}

// No payment is made here: the user is only sent on to the next route. Nothing is awaited either,
// so the page's members can be used throughout without a guarded pointer.
QCoro::Task<> InstallmentsPage::pay() {
    // The token is tested at the moment of the tap, so plans can be browsed without a session and
    // only paying asks for login. The method ends there and does not go on to confirmation by
    // itself.
    if (sessionToken.value().isEmpty()) {
        engine::detach(nullptr, engine::navigator().pushNamed(RouteName::login));
        co_return;
    }
    // The same first total that payLabel() puts on the button is handed to the confirmation route;
    // with no instalments it is an empty text.
    const models::Installments plan = m_cart->installments.value();
    const QString total =
        plan.installments.isEmpty() ? QString() : plan.installments.first().total.value_or(QString());
    engine::detach(nullptr, engine::navigator().pushNamed(RouteName::confirmation, total));
    co_return;
}
