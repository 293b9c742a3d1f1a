#include "pages/student/notifications/discovery_routes.h"

#include "Controller/noification_controller.h"
#include "binding/notification_binding.h"
#include "binding/notification_controller_stu_binding.h"
#include "pages/student/notifications/notifications_history.h"
#include "widgets/kit_pages.h"

void installDiscoveryPages() {
    KitPages& pages = kitPages();
    if (pages.pushNotifications)
        return;
    pages.pushNotifications = [](bool isTeacher) {
        return engine::navigator().push<NotificationsHistory>(
            [isTeacher] { return new NotificationsHistory(isTeacher); }, {},
            bindingOf<NotificationBinding>());
    };
}

std::vector<engine::RouteEntry> discoveryRoutes() {
    installDiscoveryPages();
    return {
        {QStringLiteral("/NotificationsHistory"),
         [] { return static_cast<QWidget*>(new NotificationsHistory(false)); },
         bindingOf<NotificationControllerStuBinding>()},
    };
}
