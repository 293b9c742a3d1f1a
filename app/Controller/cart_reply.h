#pragma once

#include "models/json_value.h"

#include <QList>
#include <QString>

#include <optional>

class CourseController;
class HomeController;

// What the "data" of a "cart/add" or "cart/remove" reply says of the cart after the change. Both
// controllers that write to the cart read it the same way.
namespace cart_reply {

struct CartReply {
    qint64 cartCount = 0;
    std::optional<qint64> addPackageId;
    std::optional<qint64> removePackageId;
    QList<qint64> addPackageCourses;
    QList<qint64> removePackageCourses;
};

// Read in full before anything changes, so that a reply lacking a member leaves every flag as it was;
// throws models::ReadError when "cart_count" is missing or a member has the wrong kind.
CartReply read(const models::JsonValue& data, const QString& record);

// The server's package bundling: a package that the change completed or broke, and the courses that
// came into the cart or left it with it. Each change is shown at once.
void applyBundling(HomeController& home, CourseController& course, const CartReply& reply);

} // namespace cart_reply
