#pragma once

#include <QtGlobal>

#include <functional>

class QWidget;
struct CartAddOptions;

// The sheets and dialogs that controllers open, built by the views; installAppWiring sets them.
// One left unset opens nothing, so that a controller runs without any view.
struct ControllerViews {
    // The other-university alert for the add of (id, type) that the server refused with 407; its
    // "Clear Cart Then Add" repeats that add with `alert` set.
    std::function<QWidget*(qint64 id, int type, const CartAddOptions& options)> alertToAddCart;
    // The added-to-cart dialog.
    std::function<QWidget*()> continueShopping;
    // The sheet of the courses locked with a course, over SubscriptionsController::lockedCourses.
    std::function<QWidget*()> courseLockedSheet;
};

ControllerViews& controllerViews();
