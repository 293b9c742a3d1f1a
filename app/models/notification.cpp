#include "models/notification.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::notification {

NotificationData NotificationData::fromJson(const JsonValue& json) {
    ObjectReader r(json, "NotificationData");
    NotificationData n;
    n.date = r.text("date");
    n.message = r.text("message");
    n.from = r.text("from");
    return n;
}

JsonValue NotificationData::toJson() const {
    return ObjectWriter().add("date", date).add("message", message).add("from", from).done();
}

Notification Notification::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Notification");
    Notification n;
    n.newItems = r.listOrNull<NotificationData>("new");
    n.recent = r.listOrNull<NotificationData>("recent");
    return n;
}

JsonValue Notification::toJson() const {
    ObjectWriter w;
    if (newItems)
        w.add("new", *newItems);
    if (recent)
        w.add("recent", *recent);
    return w.done();
}

} // namespace models::notification
