/*
 * Reads and writes one lecture together with its videos, notes, quizzes and other elements. The
 * lecture itself goes through Lectures, and each element list through its own record type.
 */
#include "models/teacherModels/lecture_details_teacher.h"

#include "models/read_rules.h"
#include "models/write_rules.h"

using namespace Qt::StringLiterals;

namespace models::lecture_details_teacher {

LectureDetailsTeacher LectureDetailsTeacher::fromJson(const JsonValue& json) {
    ObjectReader r(json, "LectureDetailsTeacher");
    LectureDetailsTeacher d;
    d.notificationCount = r.integer(u"notification_count"_s);
    // Despite the plural key this is a single record, not a list. It is optional as a whole, so
    // callers must test it before they reach for the lecture's name or price.
    d.lectures = r.recordOrNull<lectures::Lectures>(u"lectures"_s);
    d.videos = r.listOrNull<lecture_details::Video>(u"videos"_s);
    d.notes = r.listOrNull<lecture_details::Note>(u"notes"_s);
    d.quizzes = r.listOrNull<Quizze>(u"quizzes"_s);
    d.others = r.listOrNull<lecture_details::Other>(u"others"_s);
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
