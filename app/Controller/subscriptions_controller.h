#pragma once

#include "Controller/sending_controller.h"
#include "models/locked_courses.h"
#include "models/subscriptions.h"

#include <QProperty>

#include <QCoro/QCoroTask>

#include <functional>

class QWidget;

// The student's subscriptions side. For now: the courses locked until a coupon order is paid.
class SubscriptionsController : public SendingController {
    Q_OBJECT

public:
    SubscriptionsController();
    ~SubscriptionsController() override;

    // The student's subscriptions as last loaded.
    QProperty<models::subscriptions::SubscriptionsModel> subscriptions;
    // A refunded package took this course with it: it leaves the subscribed courses.
    void removeCourse(qint64 courseId);

    // The last locked-courses reply.
    QProperty<models::locked_courses::LockedCourses> lockedCourses;

    // Loads the courses locked together with `courseId` and opens the locked-courses sheet. The busy
    // overlay shows meanwhile; a failed request opens no sheet (the REST client shows its messages).
    [[nodiscard]] QCoro::Task<> getLockedCourse(qint64 courseId);
};
