/*
 * Offers attendance for a term and adds the term to the cart. The price and the id come from
 * whichever of the two term records was given, with m_sub taking precedence. The tick is not
 * passed in the options; confirm writes it to the shared addonsSubCourseToAddCart just before the
 * add. As the add may outlast the basket, confirm copies the callback and checks a QPointer before
 * it enables the button again.
 */
#include "widgets/cart/attendens_basket.h"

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

namespace {

// Two decimals are always shown: 12.5 gives 12.50 and a missing price gives 0.00, followed by the
// translated currency.
QString priceText(std::optional<double> price) {
    return QString::number(price.value_or(0), 'f', 2) + u' ' + Translation::translate(QStringLiteral("KD"));
}

} // namespace

AttendensBasket::AttendensBasket(std::optional<models::course_details::SubCourse> sub,
                                 std::optional<models::sub_course_details::SubCourse> subDet,
                                 std::function<void()> callback, QWidget* parent)
    : QFrame(parent)
    , m_sub(std::move(sub))
    , m_subDet(std::move(subDet))
    , m_callback(std::move(callback)) {
    // basket_rows::card builds its style sheet from this name, so the name has to be set first.
    setObjectName(QStringLiteral("attendensBasket"));
    basket_rows::opened(this);

    const double w = kitW();
    QVBoxLayout* layout = basket_rows::card(this);
    basket_rows::heading(this, layout, Translation::translate(QStringLiteral("Choose Add-Ons")),
                         Translation::translate(QStringLiteral(
                             "You can choose the additions you want from here or from the basket")));
    std::optional<double> price;
    if (m_sub)
        price = m_sub->attendancePrice;
    else if (m_subDet)
        price = m_subDet->attendancePrice;
    // The box starts unticked whatever the term's record says. The row is choosable by default, so
    // the box returned here is not null.
    m_attend = basket_rows::choice(layout, Translation::translate(QStringLiteral("Attendance")),
                                   priceText(price), helpInfoAttend(), false);
    m_attend->setObjectName(QStringLiteral("attendance"));
    layout->addSpacing(px(w / 30));
    m_confirm = kitButton(Translation::translate(QStringLiteral("confirm")), theme::darkBlue, Qt::white, {},
                          w / 8, w / 24, 10, QFont::Normal, this);
    m_confirm->setObjectName(QStringLiteral("confirmAttendance"));
    layout->addWidget(m_confirm);
    connect(m_confirm, &QAbstractButton::clicked, this, [this] {
        engine::detach(this, confirm()); // the basket may close while the add runs
    });
}

// Clears the open flag, unless a newer basket has been opened since.
AttendensBasket::~AttendensBasket() {
    basket_rows::closed(this);
}

QCoro::Task<> AttendensBasket::confirm() {
    QPointer<AttendensBasket> self(this);
    m_confirm->setEnabled(false);
    // Written on each confirm, also when unticked, so that a true left by an earlier basket does
    // not go with this term.
    addonsSubCourseToAddCart = m_attend->isChecked();
    CartAddOptions options;
    options.sub = m_sub;
    options.subDet = m_subDet;
    options.fromFav = false;
    // Follows the same precedence as the price; 0 is sent when there is no record or the record
    // has no id.
    const qint64 id = m_sub ? m_sub->id.value_or(0) : m_subDet ? m_subDet->id.value_or(0) : 0;
    const std::function<void()> callback = m_callback;
    const std::shared_ptr<HomeController> home = engine::registry().find<HomeController>();
    auto adding = home->addToCartNew(id, CartKind::subCourse, options);
    // The result of the add is not used; an empty changeFailure afterwards is what counts as
    // success and lets the callback run.
    co_await adding;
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
