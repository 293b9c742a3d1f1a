/*
 * Turns the server's answer to a cart change into a CartReply and then writes its consequences
 * into records that the controllers already hold. `read` comes first and touches no controller;
 * `applyBundling` then works through the small setters, which find a record by id and overwrite
 * its inCart flag with 0 or 1. A package is marked in both controllers, a bundled course only in
 * the home lists.
 */
#include "Controller/cart_reply.h"

#include "Controller/course_controller.h"
#include "Controller/home_controller.h"
#include "Controller/record_edit.h"
#include "models/read_rules.h"

namespace cart_reply {
namespace {

void setHomeCourses(HomeController& home, qint64 id, int value) {
    record_edit::setWhereId(home.homeData, &models::home::Home::courses, id, &models::home::Course::inCart,
                            value);
}

void setHomePackages(HomeController& home, qint64 id, int value) {
    record_edit::setWhereId(home.homeData, &models::home::Home::packages, id, &models::home::Package::inCart,
                            value);
}

void setBundledPackage(HomeController& home, CourseController& course, std::optional<qint64> id, int value) {
    if (!id)
        return;
    setHomePackages(home, *id, value);
    course.setPackageInCart(*id, value);
}

void setBundledCourses(HomeController& home, const QList<qint64>& ids, int value) {
    for (qint64 id : ids)
        setHomeCourses(home, id, value);
}

} // namespace

CartReply read(const models::JsonValue& data, const QString& record) {
    const models::ObjectReader r(data, record);
    // The count is the one member that must be there; an absent package id stays empty, and
    // setBundledPackage then does nothing.
    const std::optional<qint64> count = r.integer(QStringLiteral("cart_count"));
    if (!count)
        throw models::ReadError(record, QStringLiteral("cart_count"), QStringLiteral("missing"));
    CartReply reply;
    reply.cartCount = *count;
    reply.addPackageId = r.integer(QStringLiteral("add_package_id"));
    reply.removePackageId = r.integer(QStringLiteral("remove_package_id"));
    reply.addPackageCourses = r.integerList(QStringLiteral("add_package_courses_ids"));
    reply.removePackageCourses = r.integerList(QStringLiteral("remove_package_courses_ids"));
    return reply;
}

void applyBundling(HomeController& home, CourseController& course, const CartReply& reply) {
    // Removals are written before additions, so an id that the reply names in both ends up as 1.
    setBundledPackage(home, course, reply.removePackageId, 0);
    setBundledPackage(home, course, reply.addPackageId, 1);
    setBundledCourses(home, reply.removePackageCourses, 0);
    setBundledCourses(home, reply.addPackageCourses, 1);
}

} // namespace cart_reply
