// The teacher's side after sign-in: the home with a year's income, stories and strips, and the two
// full lists behind its see-all pages.
#include "sandbox/records.h"
#include "sandbox/router.h"

#include <QDate>

namespace sandbox {
namespace {

Viewer viewerOf(const Call& c) {
    return Viewer{c.state, c.caller.userId, c.caller.cartOwner()};
}

// The teacher's courses in his order, as the course tree's changes left them.
QJsonArray coursesOf(const State& state, int teacherId) {
    const Seed& seed = state.seed();
    QJsonArray out;
    for (const QJsonObject& course : state.teacherTree.coursesOf(teacherId)) {
        QJsonObject row = teacherSideCourse(seed, course, course["subscribers_count"].toInt());
        // A course is approved and shown unless its seed says otherwise: the teacher's lists show
        // a pending and a hidden one.
        if (course["is_approved"].isDouble())
            row["is_approved"] = course["is_approved"];
        if (course["active"].isBool())
            row["active"] = course["active"];
        out.append(row);
    }
    return out;
}

// The names of an active class are plain texts in the caller's language.
QJsonArray activeClassesOf(const State& state, int teacherId, bool arabic) {
    const Seed& seed = state.seed();
    const auto in = [arabic](const QJsonValue& bilingual) {
        return bilingual[arabic ? "ar" : "en"].toString();
    };
    QJsonArray out;
    for (const QJsonValue& a : state.activeClassesOf(teacherId)) {
        if (state.deletedActiveClasses.contains(a["id"].toInt()))
            continue;
        const QJsonObject course = seed.course(a["course_id"].toInt());
        out.append(QJsonObject{
            {"id", a["id"]},
            {"name", in(a["name"])},
            {"course_name", in(course["name"])},
            {"price", a["price"]},
            {"date", a["date"]},
            {"second_category_name", in(secondCategoryName(seed, course["second_category_id"].toInt()))},
            {"current_students_number", a["current_students_number"]}});
    }
    return out;
}

// A page of `all`: "offset" counts pages of "limit" rows (or of the sandbox's own page size, so
// that a short list still pages in a demo).
QJsonArray pageOf(const QJsonArray& all, const Call& c) {
    bool ok = false;
    int limit = c.request.queryValue("limit").toInt(&ok);
    if (!ok || limit <= 0)
        limit = 25;
    if (c.state.catalogPageSize > 0)
        limit = c.state.catalogPageSize;
    const Request& request = c.request;
    const int offset = std::max(0, request.queryValue("offset").toInt());
    QJsonArray out;
    for (qsizetype i = qsizetype(offset) * limit; i < all.size() && out.size() < limit; ++i)
        out.append(all[i]);
    return out;
}

} // namespace

void addTeacherRoutes(Router& r) {
    r.add("GET", "teacher/home", Access::Teacher, [](Call& c) {
        const Seed& seed = c.state.seed();
        const QJsonObject teacher = seed.teacher(c.caller.userId);
        bool known = false;
        const int year = c.request.queryValue("year").toInt(&known);
        if (!known)
            return refuse(c.say("The year is missing.", "السنة غير محددة."));
        // A year without income (before the first course, or still to come) is twelve zeros.
        QJsonArray chart = teacher["income"][QString::number(year)].toArray();
        while (chart.size() < 12)
            chart.append(0);
        QJsonArray stories;
        for (const QJsonValue& s : seed.stories)
            if (seed.course(s["course_id"].toInt())["teacher_id"].toInt() == c.caller.userId)
                stories.append(story(viewerOf(c), s.toObject(), c.arabic()));
        const QJsonArray courses = coursesOf(c.state, c.caller.userId);
        const QJsonArray classes = activeClassesOf(c.state, c.caller.userId, c.arabic());
        return ok(QJsonObject{{"notification_count", teacher["unread_notifications"].toInt()},
                              {"active_semesters", 1},
                              {"stories", stories},
                              {"chart", chart},
                              {"courses", courses},
                              {"active_classes", classes}});
    });
    r.add("GET", "teacher/courses", Access::Teacher, [](Call& c) {
        const QJsonArray all = coursesOf(c.state, c.caller.userId);
        return ok(QJsonObject{{"courses", pageOf(all, c)}, {"total_courses", all.size()}});
    });
    r.add("GET", "teacher/active_classes", Access::Teacher, [](Call& c) {
        const QJsonArray all = activeClassesOf(c.state, c.caller.userId, c.arabic());
        return ok(QJsonObject{{"active_classes", pageOf(all, c)}, {"total", all.size()}});
    });
}

} // namespace sandbox
