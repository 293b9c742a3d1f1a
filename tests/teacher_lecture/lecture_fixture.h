/*
 * Builds sample lectures and the environment in which the teacher's lecture page is tested. The
 * free functions fill models with fixed values that the tests later look for on screen, and
 * LectureFixture's constructor signs in, sets the routes, runs the wiring and then puts recorders
 * into the page hooks. A test usually calls openLecture() and then loaded(), which writes a
 * lecture straight into the shared course controller while the page's own request stays
 * unanswered. A test that needs a real load scripts that request again before it opens the page.
 * What the page asked of other views is read back from hooks.
 */
#pragma once

#include "network/network_fixture.h"

#include "Controller/keep_registered.h"
#include "Controller/teacherController/course_teacher_controller.h"
#include "constants/route_names.h"
#include "models/name_model.h"
#include "pages/teacher/lecture/details_lecture.h"
#include "pages/teacher/lecture/lecture_routes.h"
#include "router/app_wiring.h"
#include "widgets/cards/teacher_item_settings_request.h"
#include "widgets/kit_pages.h"

#include <QStringList>

namespace testing {

// Callers give different texts for the two languages, so a page that picks the wrong one fails the
// text comparison.
inline models::Name bilingual(const QString& en, const QString& ar) {
    models::Name name;
    name.en = en;
    name.ar = ar;
    return name;
}

// The defaults describe a video that can be opened: compressed, with a link, and not live. Tests
// change or reset one field of the result to get the other cases; std::nullopt for compressed or
// url stands for a value that is absent.
inline models::lecture_details::Video
videoOf(qint64 id, std::optional<qint64> compressed = 1,
        std::optional<QString> url = QStringLiteral("https://files.example/v.mp4")) {
    models::lecture_details::Video video;
    video.id = id;
    video.name = bilingual(QStringLiteral("Video %1").arg(id), QStringLiteral("فيديو %1").arg(id));
    video.url = std::move(url);
    video.is_compressed = compressed;
    video.isLive = 0;
    video.active = true;
    video.duration = QStringLiteral("00:12:30");
    // Three minutes and ten seconds, which a test expects back as a player start of 190000 ms.
    video.currentDuration = QStringLiteral("00:03:10");
    video.watchPercentage = 40;
    video.landscape = 1;
    video.watchedTimes = 12;
    return video;
}

// The link is absent unless given; a note's card is expected to have its download button even so.
inline models::lecture_details::Note lectureNote(qint64 id, std::optional<QString> url = std::nullopt) {
    models::lecture_details::Note note;
    note.id = id;
    note.name = bilingual(QStringLiteral("Note %1").arg(id), QStringLiteral("ملاحظة %1").arg(id));
    note.url = std::move(url);
    note.active = true;
    // Large enough to be shortened on the card: 1500 is expected as 1.5K, where the video's 12
    // stays 12.
    note.watchedTimes = 1500;
    return note;
}

// The lecture 40 of term 20 of course 10, with what the test puts in it.
inline models::lecture_details_teacher::LectureDetailsTeacher
lectureWith(QList<models::lecture_details::Video> videos = {},
            QList<models::lecture_details::Note> notes = {}, QList<models::Quizze> quizzes = {},
            QList<models::lecture_details::Other> others = {}) {
    models::lecture_details_teacher::LectureDetailsTeacher details;
    models::lectures::Lectures lecture;
    // These three ids differ so that a mix-up shows in the recorded hook strings, such as "attach
    // 1 40".
    lecture.id = 40;
    lecture.courseId = 10;
    lecture.subCourseId = 20;
    lecture.name = bilingual(QStringLiteral("Vectors"), QStringLiteral("المتجهات"));
    // The course's crumb is expected to show just the part in parentheses, Grade 10.
    lecture.courseName = bilingual(QStringLiteral("Physics (Grade 10)"), QStringLiteral("الفيزياء (العاشر)"));
    lecture.subCourseName = bilingual(QStringLiteral("Term 1"), QStringLiteral("الفصل 1"));
    lecture.subscribersCount = 23;
    lecture.duration = QStringLiteral("12:05:00");
    details.lectures = lecture;
    details.notificationCount = 3;
    details.videos = videos;
    details.notes = notes;
    details.quizzes = quizzes;
    details.others = others;
    return details;
}

// What the hooks of the views that do not exist here were asked.
struct HookCalls {
    QStringList calls;
};

// The REST fixture with the program's routes of the lecture page, stand-ins for the pages it leads
// to, the program's wiring and recorders in the hooks of the forms, sheets and editors still to come.
class LectureFixture : public NetworkFixture {
public:
    // The order matters: the token is set before signIn() reads it, and the hooks are assigned
    // after installAppWiring(), so the recorders replace anything the wiring put there.
    LectureFixture() {
        sessionToken = QStringLiteral("T-2");
        signIn(sessionToken.value());
        std::vector<engine::RouteEntry> routes = lectureRoutes();
        for (const char* name : {"/NewCourse", "/NewActiveCourse", "/SeeAllTeacher", "/DetailsCourse",
                                 "/DetailsSubCourse", "/ChatPage", "/home"}) {
            // The name is copied into a QString that the lambda captures by value, because the
            // factory runs after this loop variable is gone.
            const QString route = QString::fromLatin1(name);
            routes.push_back({route, [route] { return new StandIn(route); }, {}});
        }
        engine::navigator().setRoutes(std::move(routes));
        installAppWiring();
        KitPages& kit = kitPages();
        // Each recorder writes one line, the hook's word followed by its arguments, so a test can
        // compare the whole list and notice a surplus call as well as a wrong one.
        kit.attachElementSheet = [this](int kind, qint64 lecture) {
            hooks.append(QStringLiteral("attach %1 %2").arg(kind).arg(lecture));
        };
        kit.updateElementSheet = [this](int kind, qint64 lecture, qint64 element) {
            hooks.append(QStringLiteral("update %1 %2 %3").arg(kind).arg(lecture).arg(element));
        };
        kit.openQuizEditor = [this](std::optional<qint64> quiz) {
            hooks.append(quiz ? QStringLiteral("quiz %1").arg(*quiz) : QStringLiteral("new quiz"));
        };
        kit.openSubCourseForm = [this](QString course, qint64 courseId,
                                       std::optional<models::sub_courses::SubCourses> sub,
                                       std::optional<int> i) {
            // A missing term, term id or index is written as -1: course Physics with id 10 and
            // nothing else gives "term form Physics 10 -1 -1".
            hooks.append(QStringLiteral("term form %1 %2 %3 %4")
                             .arg(course)
                             .arg(courseId)
                             .arg(sub && sub->id ? *sub->id : -1)
                             .arg(i.value_or(-1)));
        };
        kit.openLectureForm = [this](QString course, QString term, qint64 termId,
                                     std::optional<models::lectures::Lectures> lecture) {
            // The two-argument arg() fills both texts in one pass, then the ids take the lowest
            // markers left, %3 and %4.
            hooks.append(QStringLiteral("lecture form %1 %2 %3 %4")
                             .arg(course, term)
                             .arg(termId)
                             .arg(lecture && lecture->id ? *lecture->id : -1));
        };
        kit.openTeacherSubscribers = [this](QString type, qint64 id, QString title) {
            hooks.append(QStringLiteral("subscribers %1 %2 %3").arg(type).arg(id).arg(title));
        };
        // The tests compare English names; the destructor sets the language back to Arabic.
        models::setCurrentLanguageCode(QStringLiteral("en"));
        // These lists and flags are global and outlive a fixture, so they are reset here to keep
        // one test's leftovers out of the next.
        uploadViewList.clear();
        uploadTooLargePending = false;
        exitVideoRequested = false;
        teacherCourseFromSeeAll = false;
        course = registerOrKeep<CourseTeacherController>();
        // The page's own loads stay unanswered: what the test holds in the controller is shown.
        server.on(QStringLiteral("teacher/class/details"), ScriptedReply::stalled());
    }
    ~LectureFixture() {
        uploadViewList.clear();
        models::setCurrentLanguageCode(QStringLiteral("ar"));
    }

    // The lecture as the controller holds it once a load came through.
    void loaded(const models::lecture_details_teacher::LectureDetailsTeacher& details) {
        // The data goes in before the state turns to loaded, so whatever reacts to the state finds
        // the new lecture in place.
        course->lectureElements = details;
        course->currentLecture = details.lectures.value_or(models::lectures::Lectures());
        course->treeLoad = engine::LoadState::loaded();
    }

    // Opens the lecture page as a lecture row does, and waits until it is the page shown.
    DetailsLecture* openLecture(qint64 id = 40) {
        // Returns null when the page does not become current within the wait, so callers check the
        // result first. The id just selects what is opened; the lecture shown comes from loaded().
        kitPages().openTeacherLecture(id);
        DetailsLecture* page = nullptr;
        const bool found = QTest::qWaitFor([&] {
            // The cast gives null for another page type, which keeps the wait going.
            page = qobject_cast<DetailsLecture*>(engine::navigator().currentPage());
            return page != nullptr;
        });
        Q_UNUSED(found);
        QTest::qWait(1); // the page starts its first load after its first frame
        return page;
    }

    std::shared_ptr<CourseTeacherController> course;
    QStringList hooks;
};

// Whether the controller in this build sends its requests (its operations may still be a skeleton).
inline bool controllerSends(ScriptedServer& server, CourseTeacherController& course) {
    // The scripted reply is a refusal, as it only matters whether a request arrives. The total of
    // requests is compared, so call this before a page is open whose own requests would count too.
    server.on(QStringLiteral("teacher/change_status"),
              ScriptedReply::json(200, R"({"success":false,"message":"no"})"));
    const qsizetype before = server.requests().size();
    // A failed operation is no answer to the question asked here, so its exception is dropped.
    try {
        testing::await(course.changeStatus(999999, QStringLiteral("Probe")));
    } catch (...) {
    }
    QTest::qWait(50);
    return server.requests().size() > before;
}

} // namespace testing
