// The course, term and lecture pages and what the student reports from them: watched time, other
// files opened and notes shared.
#include "sandbox/records.h"
#include "sandbox/router.h"

#include <algorithm>

namespace sandbox {
namespace {

// A caller of another kind than User gets user id 0, while the cart owner is passed on for every
// kind.
Viewer viewerOf(const Call& c) {
    return Viewer{c.state, c.caller.kind == Caller::User ? c.caller.userId : 0, c.caller.cartOwner()};
}

// "00:03:48" gives 228. Fewer than three parts give -1, which percentOf tells apart from a true
// zero; a part that is not a number counts as 0.
int seconds(const QString& hms) {
    const QStringList parts = hms.trimmed().split(u':');
    if (parts.size() < 3)
        return -1;
    return parts[0].toInt() * 3600 + parts[1].toInt() * 60 + parts[2].toInt();
}

// "00:03:48 of 00:10:00" as a whole percentage; 0 when it reads otherwise.
int percentOf(const QString& watched) {
    const QStringList halves = watched.split(QStringLiteral(" of "));
    if (halves.size() != 2)
        return 0;
    const int done = seconds(halves[0]);
    const int total = seconds(halves[1]);
    // 228 of 600 seconds gives 22800 / 600 = 38, rounded down. The test on the total prevents a
    // division by zero, and the clamp holds a position past the end at 100.
    return done >= 0 && total > 0 ? std::clamp(done * 100 / total, 0, 100) : 0;
}

// The link of a seeded video, for the watch report's reply.
QString videoUrl(const Seed& seed, int videoId) {
    // Lectures hang under both "terms" and "services" of a course, so both lists are searched. The
    // first video with the id ends the search, and an unknown id gives an empty string.
    for (const QJsonValue& course : seed.courses)
        for (const char* list : {"terms", "services"})
            for (const QJsonValue& term : course[QLatin1String(list)].toArray())
                for (const QJsonValue& lecture : term["lectures"].toArray())
                    for (const QJsonValue& video : lecture["videos"].toArray())
                        if (video["id"].toInt() == videoId)
                            return video["url"].toString();
    return {};
}

} // namespace

// The GET pages are open to Access::Caller and mostly built for the viewer that viewerOf makes of
// the request. The POST reports ask for Access::Account, and what they record is kept under the
// caller's user id.
void addCourseRoutes(Router& r) {
    r.add("GET", "course/:id", Access::Caller, [](Call& c) {
        const QJsonObject course = c.state.seed().course(c.arg(0));
        if (course.isEmpty())
            return refuse(c.say("This course was not found.", "لم يتم العثور على هذا المقرر."), 404);
        return ok(courseDetails(viewerOf(c), course));
    });
    r.add("GET", "lectures_by_sub_course_id/:id", Access::Caller, [](Call& c) {
        const Seed& seed = c.state.seed();
        const QJsonObject term = seed.subCourse(c.arg(0));
        if (term.isEmpty())
            return refuse(c.say("This term was not found.", "لم يتم العثور على هذا الفصل."), 404);
        return ok(
            subCourseDetails(viewerOf(c), term, seed.course(seed.courseOfSubCourse(c.arg(0))), c.arabic()));
    });
    r.add("GET", "lecture/:id", Access::Caller, [](Call& c) {
        const Seed& seed = c.state.seed();
        const QJsonObject lecture = seed.lecture(c.arg(0));
        if (lecture.isEmpty())
            return refuse(c.say("This lecture was not found.", "لم يتم العثور على هذه المحاضرة."), 404);
        // The lecture's page also needs its sub-course and course, which are found upwards from
        // the lecture's id.
        const int term = seed.subCourseOfLecture(c.arg(0));
        return ok(lectureDetails(viewerOf(c), lecture, term, seed.course(seed.courseOfSubCourse(term)),
                                 c.arabic()));
    });
    r.add("GET", "comments_by_lecture/:id", Access::Caller, [](Call& c) {
        if (c.state.seed().lecture(c.arg(0)).isEmpty())
            return refuse(c.say("This lecture was not found.", "لم يتم العثور على هذه المحاضرة."), 404);
        return ok(commentThreads(c.state.seed(), c.arg(0), c.arabic()));
    });
    r.add("POST", "video/change_watch_percentage", Access::Account, [](Call& c) {
        const QString watched = c.request.body.value("vimeo_duration").toString();
        const QJsonValue id = c.request.body.value("video_id");
        // Only a JSON number passes: a missing id and one sent as text such as "5" are both
        // refused.
        if (!id.isDouble())
            return refuse(c.say("The video is missing.", "الفيديو غير محدد."));
        const bool completed = c.request.body.value("completed").toInt() == 1;
        // A completed video goes back to the start: its position becomes 00:00:00 while the
        // percentage is 100. Otherwise the part before " of " is kept as sent, so "00:03:48 of
        // 00:10:00" stores 00:03:48 with 38. Text without " of " is kept whole as the position,
        // with 0 percent.
        const QString reached = completed ? QString() : watched.section(QStringLiteral(" of "), 0, 0);
        c.state.setVideoProgress(
            c.caller.userId, int(id.toInteger()),
            {completed ? 100 : percentOf(watched), reached.isEmpty() ? QStringLiteral("00:00:00") : reached});
        // Repeats the percentage and position just stored, so the client can take them over
        // without loading the lecture again.
        return ok(QJsonObject{{"watch_percentage", completed ? 100 : percentOf(watched)},
                              {"current_duration", reached.isEmpty() ? QStringLiteral("00:00:00") : reached},
                              {"url", videoUrl(c.state.seed(), int(id.toInteger()))}});
    });
    r.add("POST", "other_file/change_watch_state", Access::Account, [](Call& c) {
        if (!c.request.body.value("other_file_id").isDouble())
            return refuse(c.say("The file is missing.", "الملف غير محدد."));
        // Files are recorded under the kind "other", apart from the videos, whose progress goes
        // through setVideoProgress.
        c.state.markWatched(c.caller.userId, QStringLiteral("other"),
                            int(c.request.body.value("other_file_id").toInteger()));
        return ok(QJsonValue::Null);
    });
    r.add("POST", "note/note_actions", Access::Account, [](Call& c) {
        if (!c.request.body.value("note_id").isDouble())
            return refuse(c.say("The note is missing.", "الملاحظة غير محددة."));
        return ok(QJsonValue::Null);
    });
}

} // namespace sandbox
