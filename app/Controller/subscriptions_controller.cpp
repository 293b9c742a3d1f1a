/*
 * Keeps the student's subscribed courses and fetches the courses locked together with one of them.
 * Both operations publish through the class's properties; the fetch also puts up the busy overlay
 * and, once a reply was read, opens the bottom sheet supplied by controllerViews.
 */
#include "Controller/subscriptions_controller.h"

#include "Controller/controller_views.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/overlay/overlays.h"
#include "services/network_service/api_path.h"
#include "services/network_service/envelope.h"
#include "services/network_service/network_service.h"

#include <QDebug>

#include <exception>

using envelope::dataOf;
using envelope::succeeded;

namespace {

QString lockedCoursesPath(qint64 courseId) {
    return withQuery(QStringLiteral("courses/locked_courses"),
                     {{QStringLiteral("course_id"), QString::number(courseId)}});
}

} // namespace

SubscriptionsController::SubscriptionsController() = default;
SubscriptionsController::~SubscriptionsController() = default;

void SubscriptionsController::removeCourse(qint64 courseId) {
    // The change is made on a copy and assigned back, so that observers of the property are
    // notified.
    models::subscriptions::SubscriptionsModel held = subscriptions.value();
    if (!held.courses)
        return;
    held.courses->removeIf(
        [courseId](const models::search::Course& course) { return course.id == courseId; });
    subscriptions = held;
}

QCoro::Task<> SubscriptionsController::getLockedCourse(qint64 courseId) {
    auto self = shared_from_this();
    engine::showBusy();
    bool loaded = false;
    try {
        auto request = network.getwithToken(lockedCoursesPath(courseId));
        const ApiResponse reply = co_await request;
        if (succeeded(reply)) {
            lockedCourses = models::locked_courses::LockedCourses::fromJson(dataOf(reply));
            loaded = true;
        }
    } catch (const std::exception& error) {
        // The caller does not wait for this; the REST client has shown what the user needs.
        qInfo().noquote() << "locked courses:" << error.what();
    }
    // Reached after a reply and after a caught error alike, which pairs it with showBusy above.
    engine::hideBusy();
    // The controller may have been closed during the request; then the sheet stays shut though the
    // reply is stored.
    if (!loaded || isClosed())
        co_return;
    // The view may be unset. The sheet is detached, so this task completes without waiting for it
    // to be dismissed.
    if (const auto& sheet = controllerViews().courseLockedSheet)
        engine::detach(this, engine::navigator().showBottomSheet(sheet));
}
