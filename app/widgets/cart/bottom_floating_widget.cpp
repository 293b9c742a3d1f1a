#include "widgets/cart/bottom_floating_widget.h"

#include "Controller/course_controller.h"
#include "Controller/home_controller.h"
#include "Controller/keep_registered.h"
#include "constants/app_state.h"
#include "constants/cart_kinds.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cards/card_requests.h"
#include "widgets/course/course_card_parts.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"
#include "widgets/widget_button.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// What the bar shows of its item, a course or a lecture.
struct BarItem {
    qint64 id = 0;
    models::Name name;
    std::optional<QString> price;
    std::optional<QString> priceAfterDiscount;
    std::optional<QString> discountPercentage;
    std::optional<qint64> forSale;
    std::optional<qint64> isPurchased;
    std::optional<qint64> inCart;
    bool lecture = false;
};

BarItem itemOf(const BottomFloatingWidget::Options& options) {
    const std::shared_ptr<CourseController> controller = registerOrKeep<CourseController>();
    const models::lecture_details::Lecture lecture = controller->lectureData.value().lecture;
    if (options.fromLec && lecture.id)
        return {*lecture.id,
                lecture.name,
                lecture.price,
                lecture.priceAfterDiscount,
                lecture.discountPercentage,
                lecture.forSale,
                lecture.isPurchased,
                lecture.inCart,
                true};
    const models::course_details::CourseDetails course = controller->courseDetails.value();
    return {course.id.value_or(0),
            course.name,
            course.price,
            course.priceAfterDiscount,
            course.discountPercentage,
            course.forSale,
            course.isPurchased,
            course.inCart,
            false};
}

} // namespace

BottomFloatingWidget::BottomFloatingWidget(QProperty<bool>& inCart, QProperty<bool>& isFavorite,
                                           std::function<void()> onChanged, QWidget* parent)
    : BottomFloatingWidget(inCart, isFavorite, std::move(onChanged), Options{}, parent) {}

BottomFloatingWidget::BottomFloatingWidget(QProperty<bool>& inCart, QProperty<bool>& isFavorite,
                                           std::function<void()> onChanged, Options options, QWidget* parent)
    : QFrame(parent)
    , m_inCart(inCart)
    , m_isFavorite(isFavorite)
    , m_onChanged(std::move(onChanged))
    , m_options(options) {
    const double w = kitW();
    const double size = w / 28;
    setObjectName(QStringLiteral("addToCartBar"));
    const BarItem course = itemOf(m_options);
    QString title = Translation::translate(QStringLiteral("subscribe")) + u' ' + course.name.translated();
    if (course.lecture)
        title += u' ' + Translation::translate(QStringLiteral("only"));
    setAccessibleName(title);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(px(w / 20), px(w / 40), px(w / 20), px(w / 40));
    row->setSpacing(px(w / 40));
    auto* column = new QVBoxLayout;
    column->setSpacing(px(w / 100));
    auto* name = new ElidedLabel(title, this);
    name->setObjectName(QStringLiteral("barTitle"));
    name->setAccessibleName(title);
    name->setFont(theme::font(size, QFont::Bold));
    card_parts::setTextColour(name, theme::darkGrey);
    column->addWidget(name);

    auto* prices = new QHBoxLayout;
    prices->setSpacing(px(w / 80));
    const std::optional<double> price = card_parts::number(course.price);
    auto* shown = new QLabel(this);
    shown->setObjectName(QStringLiteral("barPrice"));
    shown->setFont(theme::font(size, QFont::Bold));
    if (!price || *price == 0.0) {
        shown->setText(Translation::translate(QStringLiteral("Free")));
        card_parts::setTextColour(shown, course_card_parts::freeOrange);
    } else if (course.forSale == 0) {
        shown->setText(QStringLiteral("Not Available"));
        card_parts::setTextColour(shown, course_card_parts::unavailableGrey);
    } else {
        const bool discounted =
            course.priceAfterDiscount && course.discountPercentage.value_or(QStringLiteral("0")) != u"0";
        shown->setText(card_parts::price(discounted ? *course.priceAfterDiscount : *course.price));
        card_parts::setTextColour(shown, theme::darkGrey);
        if (discounted) {
            prices->addWidget(shown);
            QLabel* old = card_parts::oldPrice(QStringLiteral("barOldPrice"), size * 0.85, this);
            old->setText(card_parts::price(*course.price));
            old->setAccessibleName(old->text());
            prices->addWidget(old);
            QLabel* off = card_parts::discountLabel(QStringLiteral("barDiscount"), size * 0.85, this);
            off->setText(card_parts::discount(course.discountPercentage));
            off->setAccessibleName(off->text());
            prices->addWidget(off);
        }
    }
    shown->setAccessibleName(shown->text());
    if (prices->indexOf(shown) < 0)
        prices->addWidget(shown);
    prices->addStretch(1);
    column->addLayout(prices);
    row->addLayout(column, 1);

    const int side = px(w / 11);
    const bool favourite = m_isFavorite.value();
    auto* heart = new WidgetButton(
        [this] {
            engine::detach(this, heartTap()); // the page redraws from its flags
        },
        new card_parts::HeartView(favourite, side), {},
        favourite ? QStringLiteral("Remove from favourites") : QStringLiteral("Add to favourites"), this);
    heart->setObjectName(QStringLiteral("barHeart"));
    m_heart = heart;
    row->addWidget(heart);

    if (course.isPurchased != 1 && course.forSale != 0 && price && *price != 0.0) {
        IconButton* cart = course_card_parts::cartToggle(
            m_inCart.value(), QStringLiteral("assets/images/add_to_cart.svg"), side, this);
        cart->setObjectName(QStringLiteral("barCart"));
        m_cart = cart;
        connect(cart, &QAbstractButton::clicked, this, [this] {
            engine::detach(this, cartTap()); // the page redraws from the record
        });
        row->addWidget(cart);
    }
}

QCoro::Task<> BottomFloatingWidget::cartTap() {
    if (m_running)
        co_return;
    QPointer<BottomFloatingWidget> self(this);
    const std::function<void()> changed = m_onChanged;
    const BarItem item = itemOf(m_options);
    if (item.lecture) {
        CartAddOptions options;
        options.subCourseId = m_options.subCourseId;
        auto sending = sendCart(CartKind::lecture, item.id, item.inCart.value_or(0) != 0, options);
        co_await sending;
        co_return;
    }
    const models::course_details::CourseDetails course =
        registerOrKeep<CourseController>()->courseDetails.value();
    const qint64 id = course.id.value_or(0);
    const bool inCart = course.inCart.value_or(0) == 1;
    if (!inCart && !course.addOns.isEmpty()) {
        // The chooser makes the add itself, with the add-ons ticked there.
        if (const auto& basket = kitPages().addOnBasket) {
            AddOnBasketRequest request;
            request.course.id = course.id;
            request.course.addOns = course.addOns;
            for (auto& addOn : request.course.addOns)
                addOn.isSelected = false;
            request.fromdet = true;
            request.onChanged = changed;
            engine::detach(
                nullptr, engine::navigator().showDialog([basket, request] { return basket(request); }, true));
        }
        co_return;
    }
    CartAddOptions options;
    options.fromdet = true;
    auto sending = sendCart(CartKind::course, id, inCart, options);
    co_await sending;
}

QCoro::Task<> BottomFloatingWidget::sendCart(int kind, qint64 id, bool inCart, CartAddOptions options) {
    QPointer<BottomFloatingWidget> self(this);
    const std::function<void()> changed = m_onChanged;
    const std::shared_ptr<HomeController> home = registerOrKeep<HomeController>();
    m_running = true;
    if (m_cart)
        m_cart->setEnabled(false);
    bool done = false;
    try {
        if (inCart) {
            auto removing = home->removeFromCart(id, kind);
            done = co_await removing;
        } else {
            auto adding = home->addToCartNew(id, kind, options);
            done = co_await adding;
        }
    } catch (const std::exception& error) {
        qInfo().noquote() << "cart of" << CartKind::typeName(kind) << error.what();
    }
    if (!self)
        co_return;
    m_running = false;
    if (m_cart)
        m_cart->setEnabled(true);
    // HomeController marks the record it holds; the page's flag follows the server's answer.
    if (done)
        m_inCart = !inCart;
    card_parts::runHook(changed);
}

QCoro::Task<> BottomFloatingWidget::heartTap() {
    if (sessionToken.value().isEmpty()) {
        engine::detach(nullptr, engine::navigator().pushNamed(RouteName::login));
        co_return;
    }
    if (m_running)
        co_return;
    QPointer<BottomFloatingWidget> self(this);
    const std::function<void()> changed = m_onChanged;
    const BarItem item = itemOf(m_options);
    const qint64 id = item.id;
    const bool favourite = m_isFavorite.value();
    m_running = true;
    bool failed = false;
    try {
        auto toggling = registerOrKeep<HomeController>()->favorites(
            QString::number(id), item.lecture ? QStringLiteral("lecture") : QStringLiteral("course"),
            favourite ? 1 : 0);
        co_await toggling;
    } catch (const std::exception& error) {
        qInfo().noquote() << "course favourite:" << error.what();
        failed = true;
    }
    if (!self)
        co_return;
    m_running = false;
    if (!failed)
        m_isFavorite = !favourite;
    card_parts::runHook(changed);
}

void BottomFloatingWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0xE9, 0xE9, 0xEC));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
}
