/*
 * Converts a notification history with two groups between JSON and structs. Notification requests
 * both groups as lists of NotificationData, whose texts stay unset when missing or null. When
 * writing, an unset group is omitted, while a set but empty group is still written.
 */
#include "models/notification.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::notification {

NotificationData NotificationData::fromJson(const JsonValue& json) {
    ObjectReader r(json, "NotificationData");
    NotificationData n;
    n.date = r.text(u"date"_s);
    n.message = r.text(u"message"_s);
    n.from = r.text(u"from"_s);
    return n;
}

JsonValue NotificationData::toJson() const {
    return ObjectWriter().add("date", date).add("message", message).add("from", from).done();
}

Notification Notification::fromJson(const JsonValue& json) {
    ObjectReader r(json, "Notification");
    Notification n;
    // The JSON member is called "new", which is a C++ keyword, so the field needs another name;
    // reader and writer must keep the same key.
    n.newItems = r.listOrNull<NotificationData>(u"new"_s);
    n.recent = r.listOrNull<NotificationData>(u"recent"_s);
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
