/*
 * Asks whether to clear the cart and, if so, repeats the refused add. The clear button closes the
 * sheet and hands its id, type and options by value to the static clearCartThenAdd, which
 * therefore needs nothing of the sheet while it waits. After the add that coroutine reports a
 * failure, refreshes the favourites where they were the origin, and reloads the course page's
 * record for type 1.
 */
#include "widgets/cart/alert_to_add_cart_bottom_sheet.h"

#include "Controller/course_controller.h"
#include "engine/async/detach.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/confirm_sheet.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QDebug>
#include <QVBoxLayout>

AlertToAddCartBottomSheet::AlertToAddCartBottomSheet(qint64 id, int type, CartAddOptions options,
                                                     QWidget* parent)
    : QWidget(parent)
    , m_id(id)
    , m_type(type)
    , m_options(std::move(options)) {
    setObjectName(QStringLiteral("alertToAddCart"));
    const double w = kitW();
    QVBoxLayout* layout =
        confirmSheetFrame(this, Translation::translate(QStringLiteral("Alert")), w / 22, w / 20);
    addConfirmText(layout,
                   Translation::translate(QStringLiteral(
                       "items form another university have been added to the cart, do you want "
                       "to clear old cart items?")),
                   w / 24);
    const ConfirmButtons buttons =
        addConfirmButtons(layout, Translation::translate(QStringLiteral("Clear Cart Then Add")),
                          theme::darkBlue, Translation::translate(QStringLiteral("cancel")), theme::darkGrey);
    m_clear = buttons.confirm;
    m_clear->setObjectName(QStringLiteral("clearCartThenAdd"));
    m_cancel = buttons.dismiss;
    m_cancel->setObjectName(QStringLiteral("cancelAlert"));

    // Both buttons are disabled first, so that a second tap while the sheet is closing can neither
    // repeat the add nor close once more.
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        m_clear->setEnabled(false);
        m_cancel->setEnabled(false);
        // The sheet goes first, so that the add's own dialog step finds the basket (if any) on top.
        closeSheet(this);
        engine::detach(this, clearCartThenAdd(m_id, m_type, m_options)); // it outlives the sheet
    });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { closeSheet(this); });
}

QCoro::Task<bool> AlertToAddCartBottomSheet::clearCartThenAdd(qint64 id, int type, CartAddOptions options) {
    const std::shared_ptr<HomeController> home = engine::registry().find<HomeController>();
    // Set on the coroutine's own copy of the options; this is what tells the repeated add from the
    // first one.
    options.alert = true;
    const bool fromFavourites = options.fromFav;
    auto adding = home->addToCartNew(id, type, options);
    const bool added = co_await adding;
    if (const QString failure = home->changeFailure.value(); !failure.isEmpty())
        engine::showSnackBar(Translation::translate(failure));
    // The favourites are reloaded just after an add that took and that began there; the coroutine
    // waits for them before it goes on.
    if (added && fromFavourites) {
        auto favourites = home->getFavorites(true);
        co_await favourites;
    }
    if (type == 1) {
        // The course page follows the cart as the server now has it; a failed load fails that page's
        // own load state.
        const std::shared_ptr<CourseController> course = engine::registry().find<CourseController>();
        // Not waited for, so the caller gets its result while the course is still loading. With
        // type 1, fromFav set and a successful add, the order is: favourites loaded, course load
        // started, true returned.
        engine::detach(course.get(), course->getCourseDetails(id));
    }
    co_return added;
}
