/*
 * Converts a listed quiz between JSON and a struct. Most members may be missing or null and then
 * stay unset, but the mark is required, and without it the whole read throws. Some yes-or-no
 * members are read as integers and others as flags, and the two JSON forms are not
 * interchangeable.
 */
#include "models/quizze.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models {

Quizze Quizze::fromJson(const JsonValue& json) {
    ObjectReader r(json, QStringLiteral("Quizze"));
    Quizze x;
    x.id = r.integer("id");
    x.name = r.name("name");
    x.nameAr = r.text("name_ar");
    // Read as an integer: 1 is accepted, true throws. The active member below is the reverse.
    x.canRepeat = r.integer("can_repeat");
    x.semesterId = r.integer("semester_id");
    x.courseId = r.integer("course_id");
    x.classId = r.integer("class_id");
    x.parentId = r.integer("parent_id");
    x.active = r.flag("active");
    x.createdAt = r.text("created_at");
    x.updatedAt = r.text("updated_at");
    // Takes a value of any kind and keeps a copy that does not depend on the parsed document.
    x.deletedAt = r.asIs("deleted_at");
    x.isPurchased = r.integer("is_purchased");
    x.totalQuestions = r.integer("total_questions");
    x.answeredQuestions = r.integer("answered_questions");
    // Accepts integers as well as reals, so 7 becomes 7.0; missing or null throws.
    x.mark = r.realFromNumber("mark");
    x.hasNext = r.flag("has_next");
    return x;
}

JsonValue Quizze::toJson() const {
    ObjectWriter w;
    w.add("id", id);
    w.add("name", name);
    w.add("name_ar", nameAr);
    w.add("can_repeat", canRepeat);
    w.add("semester_id", semesterId);
    w.add("course_id", courseId);
    w.add("class_id", classId);
    w.add("parent_id", parentId);
    w.add("active", active);
    w.add("created_at", createdAt);
    w.add("updated_at", updatedAt);
    w.add("deleted_at", deletedAt);
    w.add("is_purchased", isPurchased);
    w.add("total_questions", totalQuestions);
    w.add("answered_questions", answeredQuestions);
    w.add("mark", mark);
    w.add("has_next", hasNext);
    return w.done();
}

} // namespace models
