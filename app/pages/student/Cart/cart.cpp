/*
 * Draws the student's cart from the observable state of a shared controller and redraws it as that
 * state changes. The constructor builds the fixed frame once (top bar, scroll area, watchers) and
 * queues load(). build() fills the scrolled column on each rebuild with one of four faces:
 * loading, failed, empty or filled. The instalment block has a nested rebuild of its own, and the
 * rows report back through onCartChanged(), which raises a counter that build() reads. The clear
 * sheet has no link to the page: it finds the controller in the registry and calls it directly.
 */
#include "pages/student/Cart/cart.h"

#include "Controller/cart_controller.h"
#include "Controller/course_controller.h"
#include "binding/course_binding.h"
#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "models/name_model.h"
#include "pages/student/Cart/cart_installments_widget.h"
#include "pages/student/CourseDetails/lecture_details.h"
#include "pages/student/see_all/see_all.h"
#include "utils/translation.h"
#include "widgets/app_loading.h"
#include "widgets/cart/cart_row_parts.h"
#include "widgets/cart/course_in_cart.h"
#include "widgets/cart/in_cart_rows.h"
#include "widgets/confirm_sheet.h"
#include "widgets/failure_view.h"
#include "widgets/kit_support.h"
#include "widgets/no_items_widget.h"
#include "widgets/theme.h"
#include "widgets/title_widget.h"
#include "widgets/view_helpers.h"

#include <QDebug>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using cart_rows::RowCard;

namespace {

// The keys are UTF-8 literals, one of them with a curly apostrophe, so they are decoded as UTF-8
// before the lookup.
QString tx(const char* key) {
    return Translation::translate(QString::fromUtf8(key));
}

QLabel* label(const QString& text, double size, int weight, const QColor& colour, QWidget* parent) {
    return cart_rows::text(text, size, weight, colour, parent);
}

// An amount in a pill at the end of a line.
void amountLine(QVBoxLayout* column, QLabel* start, const QString& amount, const QColor& foreground,
                const QColor& ground, const QString& name, QWidget* parent) {
    // The text takes all the stretch and wraps, so a long name grows downwards while the pill
    // keeps its own width beside it.
    auto* line = new QHBoxLayout;
    start->setWordWrap(true);
    line->addWidget(start, 1);
    auto* pill = new cart_rows::Pill(amount, foreground, ground, kitW() / 32, parent);
    pill->setObjectName(name);
    line->addWidget(pill, 0, Qt::AlignVCenter);
    column->addLayout(line);
}

// Each debt gives one bold line with an orange pill, then one smaller grey line per payment: a
// debt with two payments adds three lines. A missing name or amount becomes empty text, so the
// pill then holds just the currency.
QWidget* debtsCard(const QList<models::cart::Debt>& debts, QWidget* parent) {
    const double w = kitW();
    auto* card = new RowCard(parent);
    card->setObjectName(QStringLiteral("debtsCard"));
    // The cast is not checked at run time: RowCard must arrive with a QVBoxLayout already set, and
    // another layout type would be undefined behaviour.
    auto* column = static_cast<QVBoxLayout*>(card->layout());
    for (const models::cart::Debt& debt : debts) {
        amountLine(column, label(debt.name.value_or(QString()), w / 28, QFont::Bold, theme::darkGrey, card),
                   debt.total.value_or(QString()) + QStringLiteral(" KD"), cart_rows::pillOrange,
                   cart_rows::pillOrangeGround, QStringLiteral("debtTotal"), card);
        for (const models::cart::Payment& payment : debt.payments)
            amountLine(
                column,
                label(payment.name.value_or(QString()), w / 32, QFont::Normal, theme::subtleGrey, card),
                payment.amount.value_or(QString()) + QStringLiteral(" KD"), theme::subtleGrey,
                cart_rows::pillGreyGround, QStringLiteral("paymentAmount"), card);
    }
    return card;
}

QWidget* totalsCard(const models::cart::CartModel& cart, QWidget* parent) {
    const double w = kitW();
    auto* card = new RowCard(parent);
    card->setObjectName(QStringLiteral("totalsCard"));
    auto* column = static_cast<QVBoxLayout*>(card->layout());
    const auto line = [&](const QString& key, const std::optional<QString>& amount, const QString& name) {
        auto* row = new QHBoxLayout;
        row->addWidget(label(tx(key.toUtf8().constData()), w / 28, QFont::Normal, theme::darkGrey, card), 1);
        // The amount and the currency are joined before the lookup, so the translation gets the
        // whole text, such as "12 KD".
        QLabel* value = label(Translation::translate(amount.value_or(QString()) + QStringLiteral(" KD")),
                              w / 28, QFont::DemiBold, theme::darkGrey, card);
        value->setObjectName(name);
        value->setLayoutDirection(Qt::LeftToRight);
        row->addWidget(value);
        column->addLayout(row);
    };
    line(QStringLiteral("Sub-Total"), cart.subTotal, QStringLiteral("subTotal"));
    // While the flag is false the discount line is left out, even if the cart carries a discount.
    if (serverIsLiveIsTrue())
        line(QStringLiteral("discount"), cart.discount, QStringLiteral("discountTotal"));
    QLabel* total = label(Cart::totalLine(cart.totalWithDebts.value_or(QString())), w / 24, QFont::Bold,
                          theme::primary, card);
    total->setObjectName(QStringLiteral("totalLine"));
    // The amount reads left to right in either language; the line sits at the end of its row. The
    // label's own direction places it, so the end is named as it is seen.
    total->setLayoutDirection(Qt::LeftToRight);
    column->addWidget(total, 0, kitIsArabic() ? Qt::AlignLeft : Qt::AlignRight);
    return card;
}

void addSection(QVBoxLayout* column, const QString& titleKey, bool withHelp, QWidget* parent) {
    TitleWidget::Options options;
    options.fromCart = true;
    options.fromHome = withHelp;
    auto* title = new TitleWidget(tx(titleKey.toUtf8().constData()), options, parent);
    // The name comes from the untranslated key, so it is the same in either language:
    // "Sub-Courses" gives "sectionSubCourses". remove() edits in place, hence the copy of
    // titleKey.
    title->setObjectName(QStringLiteral("section") + QString(titleKey).remove(u'-').remove(u' '));
    column->addWidget(title);
}

} // namespace

// A CartController has to be in the registry before the page is made: the watchers and build() use
// m_cart without a null check.
Cart::Cart(QWidget* parent)
    : QWidget(parent)
    , m_cart(engine::registry().find<CartController>()) {
    setObjectName(QStringLiteral("Cart"));
    setAccessibleName(tx("Cart"));
    setLayoutDirection(kitDirection());
    // Qt fills a child widget's background only when this is set, and it takes the palette's
    // Window colour, so both steps are needed for a white page.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    const double w = kitW();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("cartBar"));
    const BarTop top = barTop(bar);
    connect(top.back, &QAbstractButton::clicked, this, [] { engine::navigator().back(); });
    auto* title = new QLabel(tx("Cart"), top.row);
    title->setAccessibleName(title->text());
    title->setAlignment(Qt::AlignCenter);
    title->setFont(theme::font(w / (isLargeScreen ? 34 : 24), QFont::Bold));
    top.row->setCentre(title);
    m_clear = kitButton(tx("Clear"), Qt::white, theme::darkGrey, theme::subtleGrey, 30, w / 32, 15,
                        QFont::Normal, top.row);
    m_clear->setObjectName(QStringLiteral("clearCart"));
    m_clear->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The size hint depends on the text and font, so it is read once the button has both. A
    // twentieth of the width is then added as room around the word.
    m_clear->setFixedWidth(m_clear->sizeHint().width() + px(w / 20));
    top.row->addAction(m_clear);
    top.row->addActionSpacing(px(w / 30));
    // This only opens the sheet; the clearing starts from the sheet's own confirm button.
    connect(m_clear, &QAbstractButton::clicked, this, [] {
        engine::detach(nullptr,
                       engine::navigator().showBottomSheet([] { return new DeleteCartWidgetConfirmation; }));
    });
    // While the cart loads, the && stops before cartIsEmpty(), so emptiness is first read when the
    // load state changes and the watcher runs again.
    engine::watch(m_clear, [this] {
        m_clear->setVisible(!m_cart->cartLoad.state.value().isLoading() && !m_cart->cartIsEmpty());
    });
    layout->addWidget(bar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("cartScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent because setWidget() below takes ownership of it.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("cartContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* rebuilt = new QWidget(content);
    column->addWidget(rebuilt, 1);
    m_scroll->setWidget(content);
    layout->addWidget(m_scroll, 1);
    // This has to follow the assignment of m_scroll, since build() reads its scroll bar without a
    // check.
    engine::rebuild(rebuilt, [this](QWidget* container) { build(container); });

    // The instalment block asks for the end of the page after a choice.
    auto seen = std::make_shared<int>(m_cart->scrollToEndRequests.value());
    // A request is a change of the counter, whatever its value. The count found on opening is the
    // starting point: a page opened at 3 stays put at 3 and scrolls at 4. The shared pointer holds
    // the last count between runs of the watcher.
    engine::watch(m_scroll, [this, seen] {
        const int asked = m_cart->scrollToEndRequests.value();
        if (asked == *seen)
            return;
        *seen = asked;
        // Nothing read during the scroll becomes a dependency of the watcher, so the counter stays
        // its only trigger.
        engine::untracked([this] { scrollToEnd(); });
    });

    pauseVimeoVideo();
    // After the first frame.
    QTimer::singleShot(0, this, [this] { engine::detach(m_cart.get(), load()); });
}

// Left to QWidget's destructor, the children would be deleted after m_cart and m_redraws had
// already been destroyed, and a view still bound to them would read dead members.
Cart::~Cart() {
    // The views read the controller's fields and this page's: they go first.
    engine::deleteChildren(this);
}

// The local copy keeps the controller alive across the wait, and no member of the page is touched
// after it, so the page may close while the cart is still loading. The retry buttons of the cart
// and of the plans both come here, so retrying the plans opens the whole cart again.
QCoro::Task<> Cart::load() {
    const std::shared_ptr<CartController> cart = m_cart;
    auto opening = cart->openCart();
    co_await opening;
    engine::hideBusy();
}

// The number has no meaning of its own. A QProperty notifies only when its value differs, so it
// has to move on each call for build() to run again.
void Cart::onCartChanged() {
    m_redraws = m_redraws.value() + 1;
}

QString Cart::totalLine(const QString& totalWithDebts) {
    if (!kitIsArabic())
        return Translation::translate(tx("Total") + QStringLiteral(" : ") + totalWithDebts +
                                      QStringLiteral(" KD"));
    // For "12" the other branch starts from "Total : 12 KD", while this one puts the amount first
    // and the word last: " 12  KD :" and then the translated "Total". The label is set left to
    // right, so a reader starting from the right meets the word first.
    return u' ' + totalWithDebts + u' ' + QStringLiteral(" KD") + QStringLiteral(" :") + tx("Total");
}

// The end is read once, when the slide starts, so new content must be laid out before this is
// called. The instalment block waits 200 ms before it raises the counter for that reason.
void Cart::scrollToEnd() {
    QScrollBar* bar = m_scroll->verticalScrollBar();
    // The animation is a child of the bar, so it goes with it if the page closes in the middle of
    // a slide; otherwise it deletes itself when it stops.
    auto* slide = new QPropertyAnimation(bar, "value", bar);
    slide->setDuration(500);
    slide->setStartValue(bar->value());
    slide->setEndValue(bar->maximum());
    QEasingCurve fastOutSlowIn(QEasingCurve::BezierSpline);
    // One segment covers the whole curve, and a spline of this type has to end at (1, 1). The
    // control points give a quick start and a long, slow arrival.
    fastOutSlowIn.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    slide->setEasingCurve(fastOutSlowIn);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void Cart::build(QWidget* container) {
    // build() relies on the container coming with an empty QVBoxLayout; it sets none itself.
    auto* column = static_cast<QVBoxLayout*>(container->layout());
    const double w = kitW();
    (void)m_redraws.value();
    // The state and the cart are both read ahead of the early returns, so whichever face is
    // showing is redrawn when either of them changes.
    const engine::LoadState state = m_cart->cartLoad.state.value();
    const bool loading = state.isLoading();
    const models::cart::CartModel cart = m_cart->cartModel.value();
    // Only a failed state with a message shows the failure view; with an empty message the page
    // goes on to the cart it holds.
    const QString failure = state.isFailed() ? state.failure : QString();
    // The rebuild starts the list where the student left it.
    const int kept = m_scroll->verticalScrollBar()->value();
    // The position is taken now and put back on a later turn of the event loop, after this rebuild
    // has finished. It only ever moves down: with 300 kept, a bar at 0 goes to 300 and a bar
    // already at 400 is left alone. setValue() clamps to the range, so a shorter list stops at its
    // bottom.
    QTimer::singleShot(0, m_scroll, [bar = QPointer<QScrollBar>(m_scroll->verticalScrollBar()), kept] {
        if (bar && bar->value() < kept)
            bar->setValue(kept);
    });

    if (loading) {
        // CartLoading has side margins of its own, so the column adds none.
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new CartLoading(container));
        column->addStretch(1);
        return;
    }
    if (!failure.isEmpty()) {
        column->addWidget(failureView(
            failure, QStringLiteral("cart"), [this] { engine::detach(m_cart.get(), load()); }, container));
        column->addStretch(1);
        return;
    }
    if (m_cart->cartIsEmpty()) {
        auto* empty = new NoItemsWidget(
            QStringLiteral("assets/images/noCart.png"), tx("Your Cart is Empty"),
            tx("Looks like you haven’t added \nanything to your cart yet"), tx("Go To Courses"), false,
            [] {
                // Translated at the click, then copied into the factory, which may run after this
                // handler has returned.
                const QString title = Translation::translate(QStringLiteral("Courses"));
                engine::detach(nullptr, engine::navigator().replace<SeeAll>(
                                            [title] { return new SeeAll(title, true, false); }, {},
                                            bindingOf<CourseBinding>()));
            },
            container);
        empty->setObjectName(QStringLiteral("emptyCart"));
        if (empty->button())
            empty->button()->setObjectName(QStringLiteral("goToCourses"));
        column->addWidget(empty, 1);
        return;
    }

    column->setContentsMargins(px(w / 25), px(w / 40), px(w / 25), px(w / 20));
    column->setSpacing(px(w / 40));
    // The rows hold copies of this callback. The QPointer turns a call into nothing once the page
    // is gone.
    const std::function<void()> redraw = [self = QPointer<Cart>(this)] {
        if (self)
            self->onCartChanged();
    };
    // A section without items is skipped along with its heading, so a cart of two lectures shows a
    // single heading. The totals card below is drawn for each cart that gets this far.
    if (!cart.debts.isEmpty()) {
        addSection(column, QStringLiteral("Previous Debts"), true, container);
        column->addWidget(debtsCard(cart.debts, container));
    }
    // Course rows are also handed the controller; the other three kinds get just their item and
    // the redraw callback.
    if (!cart.courses.isEmpty()) {
        addSection(column, QStringLiteral("Courses"), false, container);
        column->addSpacing(px(w / 60));
        for (const models::cart::Course& course : cart.courses)
            column->addWidget(new CourseInCart(course, redraw, m_cart, container));
    }
    if (!cart.services.isEmpty()) {
        addSection(column, QStringLiteral("Services"), true, container);
        for (const models::cart::Service& service : cart.services)
            column->addWidget(new ServiceInCart(service, redraw, container));
    }
    if (!cart.subCourses.isEmpty()) {
        addSection(column, QStringLiteral("Sub-Courses"), true, container);
        for (const models::course_details::SubCourse& sub : cart.subCourses)
            column->addWidget(new SubCourseInCart(sub, redraw, container));
    }
    if (!cart.lectures.isEmpty()) {
        addSection(column, QStringLiteral("Lectures"), true, container);
        for (const models::cart::Lecture& lecture : cart.lectures)
            column->addWidget(new LectureInCart(lecture, redraw, container));
    }
    column->addWidget(totalsCard(cart, container));
    // The plans have a view of their own: an option's reload redraws it alone.
    auto* plans = new QWidget(container);
    plans->setObjectName(QStringLiteral("cartPlans"));
    column->addWidget(plans);
    engine::rebuild(plans, [this](QWidget* area) { buildInstalments(area); });
    column->addStretch(1);
}

void Cart::buildInstalments(QWidget* container) {
    auto* column = static_cast<QVBoxLayout*>(container->layout());
    const engine::LoadState plansState = m_cart->plansLoad.state.value();
    if (plansState.isLoading())
        return; // no room taken while the plans load
    // Read only after the loading check, so during a load this area depends on the load state
    // alone.
    const models::Installments plans = m_cart->installments.value();
    const QString failure = plansState.isFailed() ? plansState.failure : QString();
    // An empty list of options is handled like a failure, with a general message and the same
    // retry. The instalment widget is therefore built only with at least one option.
    if (!failure.isEmpty() || plans.installmentOptions.isEmpty()) {
        column->addWidget(failureView(
            failure.isEmpty() ? QStringLiteral("Something went wrong") : failure, QStringLiteral("plans"),
            [this] { engine::detach(m_cart.get(), load()); }, container));
        return;
    }
    // This area depends on the installments value, so a new plan can replace the widget while its
    // choose() is still waiting; choose() guards against that with a QPointer.
    column->addWidget(new CartInstallmentsWidget(plans, container));
}

CartLoading::CartLoading(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("CartLoading"));
    setAccessibleName(Translation::translate(QStringLiteral("Loading")));
    const double w = kitW();
    const double h = kitH();
    Q_UNUSED(h);
    auto* column = new QVBoxLayout(this);
    const int side = px(w / 25);
    column->setContentsMargins(side, side, side, 0);
    column->setSpacing(px(w / 20));
    // The bars are given their width as a number, so the margins are taken off first: 400 with a
    // side of 16 leaves 368.
    const double inner = w - 2 * side;
    const double radius = isLargeScreen ? 25 : 20;
    // The heights follow the width: at 400 the two blocks are 200 and 160 high, and the five bars
    // below them 50 each.
    column->addWidget(new AppLoading(inner, w / 2, radius, {}, this));
    column->addWidget(new AppLoading(inner, w / 2.5, radius, {}, this));
    for (int i = 0; i < 5; ++i)
        column->addWidget(new AppLoading(inner, w / 8, std::nullopt, {}, this));
    column->addStretch(1);
}

DeleteCartWidgetConfirmation::DeleteCartWidgetConfirmation(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("DeleteCartWidgetConfirmation"));
    const double w = kitW();
    SheetFrame* sheet = fillWithSheet(this, 30, px(w / 20));
    auto* column = static_cast<QVBoxLayout*>(sheet->layout());
    auto* picture = new SvgView(QStringLiteral("assets/images/clear_cart_icon.svg"), tx("Clear"), sheet);
    picture->setFixedSize(px(w / 5), px(w / 5));
    column->addWidget(picture, 0, Qt::AlignHCenter);
    column->addSpacing(px(w / 30));
    QLabel* question = label(tx("Do you want clear the cart?"), w / 22, QFont::Bold, theme::darkGrey, sheet);
    question->setObjectName(QStringLiteral("clearQuestion"));
    question->setAlignment(Qt::AlignCenter);
    question->setWordWrap(true);
    column->addWidget(question);
    column->addSpacing(px(w / 20));
    // The two buttons keep their words in either language.
    const ConfirmButtons buttons = addConfirmButtons(column, QStringLiteral("Clear"), theme::deleteRed,
                                                     QStringLiteral("Cancel"), theme::darkGrey);
    m_clear = buttons.confirm;
    m_clear->setObjectName(QStringLiteral("confirmClear"));
    m_cancel = buttons.dismiss;
    m_cancel->setObjectName(QStringLiteral("cancelClear"));
    // The button is disabled at the first click, so a second click cannot start another clearing.
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        m_clear->setEnabled(false);
        const auto cart = engine::registry().find<CartController>();
        // The controller is passed as a parameter, not captured. Parameters are copied into the
        // coroutine's frame, while captures would live in the lambda object, a temporary that is
        // gone after this statement. The shared pointer thus lasts until clearCart() has finished.
        engine::detach(cart.get(), [](std::shared_ptr<CartController> cart) -> QCoro::Task<> {
            auto clearing = cart->clearCart();
            co_await clearing;
        }(cart));
    });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { closeSheet(this); });
}
