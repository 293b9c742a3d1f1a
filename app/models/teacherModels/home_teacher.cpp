#include "models/teacherModels/home_teacher.h"

#include "models/extra_read_rules.h"
#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::home_teacher {

ActiveClass ActiveClass::fromJson(const JsonValue& json) {
    ObjectReader r(json, "ActiveClass");
    ActiveClass a;
    a.name = textFormOrNull(r, "name");
    a.courseName = r.textForm("course_name");
    a.id = r.integer("id");
    a.price = r.text("price");
    a.date = r.dateTimeOrNull("date");
    a.secondCategoryName = r.text("second_category_name");
    a.currentStudentsNumber = r.integer("current_students_number");
    return a;
}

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
    h.notificationCount = r.integer("notification_count");
    h.activeSemesters = r.integer("active_semesters");
    h.stories = r.listOrNull<home::Storys>("stories");
    h.chart = integerListOrEmpty(r, "chart");
    h.courses = r.listOrNull<courses::Courses>("courses");
    h.activeClasses = r.listOrNull<ActiveClass>("active_classes");
    return h;
}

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
