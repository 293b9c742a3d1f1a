/*
 * Reads and writes the teacher's dashboard. HomeTeacher gathers stories, chart, courses and class
 * cards from one object, delegating each list entry to its own record type. ActiveClass is also
 * the row type of AllActiveCourse, so its rules apply there too.
 */
#include "models/teacherModels/home_teacher.h"

#include "models/extra_read_rules.h"
#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::home_teacher {

ActiveClass ActiveClass::fromJson(const JsonValue& json) {
    ObjectReader r(json, "ActiveClass");
    ActiveClass a;
    // The class name goes through the free helper textFormOrNull, while the course name below uses
    // the reader's own textForm; the two rules are not interchangeable.
    a.name = textFormOrNull(r, u"name"_s);
    a.courseName = r.textForm(u"course_name"_s);
    a.id = r.integer(u"id"_s);
    a.price = r.text(u"price"_s);
    a.date = r.dateTimeOrNull(u"date"_s);
    a.secondCategoryName = r.text(u"second_category_name"_s);
    a.currentStudentsNumber = r.integer(u"current_students_number"_s);
    return a;
}

// The date is turned into text by dateText only when set, since dereferencing an empty optional is
// undefined. Without a date the key is still written, with a default JsonValue.
JsonValue ActiveClass::toJson() const {
    return ObjectWriter()
        .add("name", name)
        .add("course_name", courseName)
        .add("id", id)
        .add("price", price)
        .add("date", date ? JsonValue(dateText(*date)) : JsonValue())
        .add("second_category_name", secondCategoryName)
        .add("current_students_number", currentStudentsNumber)
        .done();
}

HomeTeacher HomeTeacher::fromJson(const JsonValue& json) {
    ObjectReader r(json, "HomeTeacher");
    HomeTeacher h;
    h.notificationCount = r.integer(u"notification_count"_s);
    h.activeSemesters = r.integer(u"active_semesters"_s);
    h.stories = r.listOrNull<home::Storys>(u"stories"_s);
    h.chart = r.integerListOrEmpty(u"chart"_s);
    h.courses = r.listOrNull<courses::Courses>(u"courses"_s);
    h.activeClasses = r.listOrNull<ActiveClass>(u"active_classes"_s);
    return h;
}

// The three optional lists are left out when unset. The chart is a plain list and is written each
// time, even with no entries.
JsonValue HomeTeacher::toJson() const {
    ObjectWriter w;
    w.add("notification_count", notificationCount).add("active_semesters", activeSemesters);
    if (stories)
        w.add("stories", *stories);
    w.add("chart", chart);
    if (courses)
        w.add("courses", *courses);
    if (activeClasses)
        w.add("active_classes", *activeClasses);
    return w.done();
}

} // namespace models::home_teacher
