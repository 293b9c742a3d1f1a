#pragma once

#include <QtGlobal>

#include <QCoro/QCoroTask>

#include <functional>

// What the student search pages need of the subscriptions side, filled by it when it exists
// (the course page itself opens through openCourseDetails of utils/view_helpers.h).
namespace search_hooks {

// The binding of "/Search" and "/SearchAdv": registers the subscriptions and cart controllers.
extern std::function<void()> subscriptionsBinding;
// Loads the courses locked with `courseId` and shows their sheet, under the busy overlay.
extern std::function<QCoro::Task<>(qint64 courseId)> getLockedCourse;

} // namespace search_hooks
