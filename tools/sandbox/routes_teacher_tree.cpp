// The teacher's course tree: a course with its terms and services, a term with its lectures, a
// lecture with its elements, the current courses, their subscribers, and the changes of the tree
// (order, visibility, deletion) that the teacher's pages send.
#include "sandbox/records.h"
#include "sandbox/router.h"

#include <QTime>

namespace sandbox {
namespace {

int queryId(const Call& c, const QString& key) {
    return c.request.queryValue(key).toInt();
}

Reply notYours(const Call& c) {
    return refuse(c.say("This item is not one of your courses.", "هذا العنصر ليس من دوراتك."));
}

bool shown(const QJsonObject& item) {
    return item["active"].toBool(true);
}

// "hh:mm:ss" of every duration given, added up.
QString totalDuration(const QStringList& durations) {
    int seconds = 0;
    for (const QString& d : durations) {
        const QTime t = QTime::fromString(d, QStringLiteral("hh:mm:ss"));
        if (t.isValid())
            seconds += t.msecsSinceStartOfDay() / 1000;
    }
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QJsonArray lecturesOf(const QJsonObject& sub) {
    return sub["lectures"].toArray();
}

int notesIn(const QJsonArray& lectures) {
    int notes = 0;
    for (const QJsonValue& l : lectures)
        notes += int(l["notes"].toArray().size());
    return notes;
}

// The subscribers of the seed whose list `key` ("courses", "sub_courses", "lectures") names `id`.
QJsonArray subscribersOf(const Seed& seed, const char* key, int id) {
    QJsonArray out;
    for (const QJsonValue& s : seed.teacherTree["subscribers"].toArray()) {
        const QJsonArray of = s[QLatin1String(key)].toArray();
        if (!of.contains(id))
            continue;
        out.append(
            QJsonObject{{"first_name", s["first_name"]},
                        {"last_name", s["last_name"]},
                        {"services_numbers", QString::number(s["sub_courses"].toArray().size())},
                        {"phone_code", s["phone_code"]},
                        {"phone", s["phone"]},
                        {"date", s["date"]},
                        {"withdrawn_at", s["withdrawn_at"].isString() ? s["withdrawn_at"] : QJsonValue()}});
    }
    return out;
}

QJsonObject courseRow(const Seed& seed, const QJsonObject& course) {
    QJsonObject row = teacherSideCourse(seed, course, course["subscribers_count"].toInt());
    if (course["is_approved"].isDouble())
        row["is_approved"] = course["is_approved"];
    row["active"] = shown(course);
    return row;
}

QJsonObject subCourseRow(const TeacherTree::Found& at) {
    QJsonObject row = teacherSideSubCourse(at.subCourse, at.course);
    row["is_online"] = !at.service;
    row["active"] = shown(at.subCourse);
    return row;
}

QJsonObject lectureRow(const TeacherTree::Found& at, int place) {
    QJsonObject row = teacherSideLecture(at.lecture, at.subCourse, at.course);
    row["active"] = shown(at.lecture);
    row["show_order"] = place + 1;
    return row;
}

// The elements of a lecture as the teacher's lecture page reads them.
QJsonObject lectureElements(const Seed& seed, const TeacherTree::Found& at, int place) {
    const QJsonObject& l = at.lecture;
    const int courseId = at.course["id"].toInt();
    const int lectureId = l["id"].toInt();
    const auto common = [&](const QJsonObject& item) {
        return QJsonObject{{"id", item["id"].toInt()},
                           {"name", name(item["name"])},
                           {"course_id", courseId},
                           {"class_id", lectureId},
                           {"active", shown(item)}};
    };
    QJsonArray videos, notes, quizzes, others;
    for (const QJsonValue& v : l["videos"].toArray()) {
        QJsonObject row = common(v.toObject());
        row["url"] = v["url"];
        row["duration"] = v["duration"];
        row["is_compressed"] = v["is_compressed"].toInt(1);
        row["is_live"] = v["is_live"].toInt(0);
        row["watched_times"] = int(subscribersOf(seed, "lectures", lectureId).size());
        videos.append(row);
    }
    for (const QJsonValue& n : l["notes"].toArray()) {
        QJsonObject row = common(n.toObject());
        row["url"] = n["url"];
        row["can_share"] = n["can_share"].toInt(1);
        row["description"] = name(n["description"].isUndefined() ? n["name"] : n["description"]);
        notes.append(row);
    }
    for (const QJsonValue& q : l["quizzes"].toArray()) {
        QJsonObject row = common(q.toObject());
        row["total_questions"] = q["questions"].toArray().size();
        row["answered_questions"] = 0;
        row["mark"] = 0;
        quizzes.append(row);
    }
    for (const QJsonValue& o : l["others"].toArray()) {
        QJsonObject row = common(o.toObject());
        row["url"] = o["url"];
        row["ext"] = o["ext"];
        others.append(row);
    }
    return {{"notification_count", 0}, {"lectures", lectureRow(at, place)},
            {"videos", videos},        {"notes", notes},
            {"quizzes", quizzes},      {"others", others}};
}

// Where the lecture sits among its term's lectures.
int placeInTerm(const TeacherTree::Found& at) {
    const QJsonArray lectures = lecturesOf(at.subCourse);
    for (qsizetype i = 0; i < lectures.size(); ++i)
        if (lectures[i]["id"] == at.lecture["id"])
            return int(i);
    return 0;
}

QString itemType(const Call& c) {
    return c.request.queryValue(QStringLiteral("type"));
}

} // namespace

void addTeacherTreeRoutes(Router& r) {
    r.add("GET", "teacher/current_courses", Access::Teacher, [](Call& c) {
        QJsonArray out;
        for (const QJsonObject& course : c.state.teacherTree.coursesOf(c.caller.userId))
            out.append(courseRow(c.state.seed(), course));
        return ok(out);
    });
    r.add("GET", "teacher/course/details", Access::Teacher, [](Call& c) {
        const auto course = c.state.teacherTree.course(c.caller.userId, queryId(c, "course_id"));
        if (!course)
            return notYours(c);
        return ok(courseRow(c.state.seed(), *course));
    });
    r.add("GET", "teacher/sub_courses", Access::Teacher, [](Call& c) {
        const auto course = c.state.teacherTree.course(c.caller.userId, queryId(c, "course_id"));
        if (!course)
            return notYours(c);
        QJsonArray rows;
        int notes = 0;
        for (const char* list : {"terms", "services"})
            for (const QJsonValue& s : (*course)[QLatin1String(list)].toArray()) {
                rows.append(subCourseRow({*course, s.toObject(), {}, qstrcmp(list, "services") == 0}));
                notes += notesIn(lecturesOf(s.toObject()));
            }
        return ok(QJsonObject{{"subscribers_count", (*course)["subscribers_count"].toInt()},
                              {"notes_count", notes},
                              {"duration", (*course)["duration"].toString()},
                              {"sub_courses", rows}});
    });
    r.add("GET", "teacher/sub_course/details", Access::Teacher, [](Call& c) {
        const auto at = c.state.teacherTree.subCourse(c.caller.userId, queryId(c, "sub_course_id"));
        if (!at)
            return notYours(c);
        return ok(subCourseRow(*at));
    });
    r.add("GET", "teacher/classes", Access::Teacher, [](Call& c) {
        const auto at = c.state.teacherTree.subCourse(c.caller.userId, queryId(c, "sub_course_id"));
        if (!at)
            return notYours(c);
        const QJsonArray lectures = lecturesOf(at->subCourse);
        QJsonArray rows;
        QStringList durations;
        for (qsizetype i = 0; i < lectures.size(); ++i) {
            rows.append(lectureRow({at->course, at->subCourse, lectures[i].toObject(), at->service}, int(i)));
            durations.append(lectures[i]["duration"].toString());
        }
        const int subscribers =
            int(subscribersOf(c.state.seed(), "sub_courses", at->subCourse["id"].toInt()).size());
        return ok(QJsonObject{{"subscribers_count", subscribers},
                              {"notes_count", notesIn(lectures)},
                              {"duration", totalDuration(durations)},
                              {"lectures", rows}});
    });
    r.add("GET", "teacher/class/details", Access::Teacher, [](Call& c) {
        const auto at = c.state.teacherTree.lecture(c.caller.userId, queryId(c, "class_id"));
        if (!at)
            return notYours(c);
        return ok(lectureElements(c.state.seed(), *at, placeInTerm(*at)));
    });

    r.add("GET", "teacher/courses/subscribers", Access::Teacher, [](Call& c) {
        const auto course = c.state.teacherTree.course(c.caller.userId, queryId(c, "course_id"));
        if (!course)
            return notYours(c);
        QJsonObject row = courseRow(c.state.seed(), *course);
        // This record names its course in the caller's language only.
        row["name"] = (*course)["name"][QLatin1String(c.arabic() ? "ar" : "en")].toString();
        const QJsonArray subscribers = subscribersOf(c.state.seed(), "courses", (*course)["id"].toInt());
        row["subscribers"] = subscribers;
        row["subscribers_count"] = subscribers.size();
        return ok(row);
    });
    r.add("GET", "teacher/courses/sub_course_subscribers", Access::Teacher, [](Call& c) {
        const auto at = c.state.teacherTree.subCourse(c.caller.userId, queryId(c, "sub_course_id"));
        if (!at)
            return notYours(c);
        QJsonObject row = subCourseRow(*at);
        row["second_category_name"] =
            secondCategoryName(c.state.seed(), at->course["second_category_id"].toInt());
        const QJsonArray subscribers =
            subscribersOf(c.state.seed(), "sub_courses", at->subCourse["id"].toInt());
        row["subscribers"] = subscribers;
        row["subscribers_count"] = subscribers.size();
        return ok(row);
    });
    r.add("GET", "teacher/courses/class_subscribers", Access::Teacher, [](Call& c) {
        const auto at = c.state.teacherTree.lecture(c.caller.userId, queryId(c, "class_id"));
        if (!at)
            return notYours(c);
        QJsonObject row = lectureRow(*at, placeInTerm(*at));
        row["second_category_name"] =
            secondCategoryName(c.state.seed(), at->course["second_category_id"].toInt());
        row["description"] =
            name(at->lecture["description"].isUndefined() ? at->lecture["name"] : at->lecture["description"]);
        const QJsonArray subscribers = subscribersOf(c.state.seed(), "lectures", at->lecture["id"].toInt());
        row["subscribers"] = subscribers;
        row["subscribers_count"] = subscribers.size();
        return ok(row);
    });

    // A form: "type" and "order_array[i]" from 0 up, the ids of one list in their new order.
    r.add("POST", "teacher/courses/show_order", Access::Teacher, [](Call& c) {
        const QString type = c.request.body.value(QStringLiteral("type")).toString();
        QList<int> ids;
        for (int i = 0;; ++i) {
            const QJsonValue v = c.request.body.value(QStringLiteral("order_array[%1]").arg(i));
            if (v.isUndefined())
                break;
            ids.append(v.isDouble() ? int(v.toInteger()) : v.toString().toInt());
        }
        if (!c.state.teacherTree.reorder(c.caller.userId, type, ids))
            return refuse(c.say("The order could not be saved.", "تعذر حفظ الترتيب."));
        return ok(QJsonObject{}, c.say("The order was saved.", "تم حفظ الترتيب."));
    });
    r.add("GET", "teacher/change_status", Access::Teacher, [](Call& c) {
        if (!c.state.teacherTree.flip(c.caller.userId, itemType(c), queryId(c, "id")))
            return notYours(c);
        return ok(QJsonObject{}, c.say("The visibility was changed.", "تم تغيير الظهور."));
    });
    r.add("GET", "teacher/delete_item", Access::Teacher, [](Call& c) {
        if (!c.state.teacherTree.remove(c.caller.userId, itemType(c), queryId(c, "id")))
            return notYours(c);
        return ok(QJsonObject{}, c.say("Deleted successfully.", "تم الحذف بنجاح."));
    });
    r.add("GET", "teacher/active_classes/delete", Access::Teacher, [](Call& c) {
        const int id = queryId(c, "active_class_id");
        bool held = false;
        for (const QJsonValue& a : c.state.seed().teacher(c.caller.userId)["active_classes"].toArray())
            held = held || a["id"].toInt() == id;
        if (!held || c.state.deletedActiveClasses.contains(id))
            return notYours(c);
        c.state.deletedActiveClasses.insert(id);
        return ok(QJsonObject{}, c.say("The class was deleted.", "تم حذف الحصة."));
    });
}

} // namespace sandbox
