/*
 * Supplies the entry that builds NotificationsHistory with isTeacher false and carries the binding
 * for its controller, which the page looks up in the registry.
 */
#include "pages/student/notifications/discovery_routes.h"

#include "Controller/notification_controller.h"
#include "binding/notification_controller_stu_binding.h"
#include "constants/route_names.h"
#include "pages/student/notifications/notifications_history.h"

std::vector<engine::RouteEntry> discoveryRoutes() {
    return {
        {RouteName::notificationsHistory,
         [] { return static_cast<QWidget*>(new NotificationsHistory(false)); },
         bindingOf<NotificationControllerStuBinding>()},
    };
}
