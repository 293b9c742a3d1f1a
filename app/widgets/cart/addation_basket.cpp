/*
 * Shows a course's add-ons with tick boxes and adds the course with the ticked ones. A tick is
 * written straight into m_addOns, and confirm gathers the selected entries from there into the
 * shared addonsListAddToCart before it calls HomeController. The constructor and the destructor
 * report to basket_rows, which keeps the flag that says a basket is open. The add can outlast the
 * basket, so confirm works on local copies once it has started to wait.
 */
#include "widgets/cart/addation_basket.h"

#include "Controller/home_controller.h"
#include "constants/app_state.h"
#include "constants/cart_kinds.h"
#include "engine/async/detach.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/cart/basket_rows.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDebug>
#include <QPointer>
#include <QVBoxLayout>

AddationBasket::AddationBasket(qint64 courseId, QList<models::course_details::AddOn> addOns,
                               BasketPlace place, bool fromdet, std::function<void()> callback,
                               QWidget* parent)
    : QFrame(parent)
    , m_courseId(courseId)
    , m_addOns(std::move(addOns))
    , m_place(place)
    , m_fromdet(fromdet)
    , m_callback(std::move(callback)) {
    // The name must be set before basket_rows::card runs, because the card's style sheet selects
    // the basket by its object name.
    setObjectName(QStringLiteral("addationBasket"));
    setLayoutDirection(kitDirection());
    basket_rows::opened(this);
    // A fresh choice: nothing of an earlier basket is added with this course.
    addonsListAddToCart = QList<models::course_details::AddOn>();

    const double w = kitW();
    QVBoxLayout* layout = basket_rows::card(this);
    basket_rows::heading(this, layout, Translation::translate(QStringLiteral("Choose Add-Ons")),
                         Translation::translate(QStringLiteral(
                             "You can choose the additions you want from here or from the basket")));
    for (qsizetype i = 0; i < m_addOns.size(); ++i) {
        const models::course_details::AddOn& addOn = m_addOns[i];
        const QString price = QStringLiteral("+") + addOn.price.value_or(QString()) + u' ' +
                              Translation::translate(QStringLiteral("KD"));
        QCheckBox* tick = basket_rows::choice(layout, addOn.name.translated(), price, helpOf(addOn),
                                              addOn.isSelected, choosable(addOn));
        // A null is appended too for an add-on without a box, so that m_ticks[i] stays the box of
        // m_addOns[i].
        m_ticks.append(tick);
        if (!tick)
            continue;
        tick->setObjectName(QStringLiteral("addOn%1").arg(i));
        // The slot keeps the index and not a reference into the list; m_addOns keeps its length
        // and order after construction, so the index stays right. The box was already set to
        // isSelected before this connection, so nothing is missed.
        connect(tick, &QCheckBox::toggled, this, [this, i](bool on) { m_addOns[i].isSelected = on; });
    }
    layout->addSpacing(px(w / 30));
    m_confirm = kitButton(Translation::translate(QStringLiteral("Confirm")), theme::darkBlue, Qt::white, {},
                          w / 8, w / 24, 10, QFont::Normal, this);
    m_confirm->setObjectName(QStringLiteral("confirmAddOns"));
    layout->addWidget(m_confirm);
    connect(m_confirm, &QAbstractButton::clicked, this, [this] {
        engine::detach(this, confirm()); // the basket may close while the add runs
    });
}

// Both record constructors reduce their course to its id and add-ons; a course without an id is
// taken as 0.
AddationBasket::AddationBasket(const models::home::Course& course, BasketPlace place, bool fromdet,
                               std::function<void()> callback, QWidget* parent)
    : AddationBasket(course.id.value_or(0), course.addOns, place, fromdet, std::move(callback), parent) {}

AddationBasket::AddationBasket(const models::course_details::CourseDetails& course, BasketPlace place,
                               bool fromdet, std::function<void()> callback, QWidget* parent)
    : AddationBasket(course.id.value_or(0), course.addOns, place, fromdet, std::move(callback), parent) {}

bool AddationBasket::choosable(const models::course_details::AddOn& addOn) const {
    // The home's cards may list add-ons the server does not sell.
    return m_fromdet || addOn.forSale.value_or(0) == 1;
}

// The result is shown as HTML, so a name that stands in for an empty description is escaped first.
// A missing id is read as -1, which keeps it apart from the attendance offer's id 0.
QString AddationBasket::helpOf(const models::course_details::AddOn& addOn) {
    // The attendance offer has no description of its own.
    if (addOn.id.value_or(-1) == 0)
        return helpInfoAttend();
    const QString description = addOn.description.translated();
    return description.isEmpty() ? addOn.name.translated().toHtmlEscaped() : description;
}

AddationBasket::~AddationBasket() {
    // Closed without an add (dismissed): the next add must not close the page under it.
    basket_rows::closed(this);
}

QCoro::Task<> AddationBasket::confirm() {
    QPointer<AddationBasket> self(this);
    m_confirm->setEnabled(false);
    QList<models::course_details::AddOn> chosen = addonsListAddToCart.value();
    // choosable is asked again because an add-on can arrive already selected and yet have no tick
    // box with which to clear it.
    for (const auto& addOn : m_addOns)
        if (addOn.isSelected && choosable(addOn))
            chosen.append(addOn);
    // The add-ons travel through this shared list and not through the options below, so it must be
    // filled before addToCartNew is called.
    addonsListAddToCart = chosen;

    CartAddOptions options;
    options.fromdet = m_fromdet;
    // A basket opened with fromdet set does not count as opened from the home, even if its place
    // says so.
    options.fromhome = !m_fromdet && m_place.fromhome;
    options.fromFav = m_place.fromFav;
    options.fromTeach = m_place.fromTeach;
    options.fromseeAll = m_place.fromseeAll;
    const qint64 courseId = m_courseId;
    // Copied before the wait: the basket and its m_callback may be gone when the answer comes.
    const std::function<void()> callback = m_callback;
    const std::shared_ptr<HomeController> home = engine::registry().find<HomeController>();
    auto adding = home->addToCartNew(courseId, CartKind::course, options);
    co_await adding;
    // Success is judged by an empty changeFailure, not by the result of the add.
    const QString failure = home->changeFailure.value();
    const bool failed = !failure.isEmpty();
    if (failed)
        engine::showSnackBar(Translation::translate(failure));
    if (self)
        self->m_confirm->setEnabled(true);
    // A failed add leaves the basket open and its opener as it was.
    if (!failed && callback)
        callback();
}
