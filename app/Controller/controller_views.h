#pragma once

#include "models/js_result.h"

#include <QString>
#include <QtGlobal>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QWidget;
struct CartAddOptions;
namespace models::lecture_details {
struct Video;
}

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
    // The hosted-video window for `url`, as a page over the current one; what it hands back when it
    // closes (none when it saw nothing).
    std::function<QCoro::Task<std::optional<JsResult>>(QString url,
                                                       const models::lecture_details::Video& video)>
        videoWebView;
};

ControllerViews& controllerViews();
