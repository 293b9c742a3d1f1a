#include "models/teacherModels/lecture_details_teacher.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

namespace models::lecture_details_teacher {

LectureDetailsTeacher LectureDetailsTeacher::fromJson(const JsonValue& json) {
    ObjectReader r(json, "LectureDetailsTeacher");
    LectureDetailsTeacher d;
    d.notificationCount = r.integer("notification_count");
    d.lectures = r.recordOrNull<lectures::Lectures>("lectures");
    d.videos = r.listOrNull<lecture_details::Video>("videos");
    d.notes = r.listOrNull<lecture_details::Note>("notes");
    d.quizzes = r.listOrNull<Quizze>("quizzes");
    d.others = r.listOrNull<lecture_details::Other>("others");
    return d;
}

JsonValue LectureDetailsTeacher::toJson() const {
    ObjectWriter w;
    w.add("notification_count", notificationCount);
    // Each of the rest only when it holds a value.
    if (lectures)
        w.add("lectures", *lectures);
    if (videos)
        w.add("videos", *videos);
    if (notes)
        w.add("notes", *notes);
    if (quizzes)
        w.add("quizzes", *quizzes);
    if (others)
        w.add("others", *others);
    return w.done();
}

} // namespace models::lecture_details_teacher
