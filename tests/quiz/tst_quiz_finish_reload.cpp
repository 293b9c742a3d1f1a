// "I'm done" from a quiz opened in the course page's lecture view, against the scripted server:
// the lecture is read once to show the new progress, and the view it returns to reads it no more.
#include "../lecture_page/lecture_page_fixture.h"
#include "quiz_fixture.h"

#include "constants/route_names.h"
#include "pages/student/CourseDetails/course_details.h"
#include "pages/student/CourseDetails/course_lecture_widget.h"
#include "pages/student/Quizze/quiz_parts.h"
#include "router/app_pages.h"
#include "widgets/kit_pages.h"

#include <QPointer>
#include <QTest>

using testing::courseData;
using testing::courseEnvelope;
using testing::CourseShape;
using testing::LecturePageFixture;
using testing::LectureShape;
using testing::ScriptedReply;

namespace {

// Gives the page's lecture view only once it exists, is not hidden within the page and has loaded
// its lecture, else null, so callers can poll it with QTRY_VERIFY. isVisibleTo(page) looks no
// further up than the page itself.
CourseLectureWidget* lectureView(CourseDetails* page) {
    auto* view = page->findChild<CourseLectureWidget*>();
    return view && view->isVisibleTo(page) && view->loadState().isLoaded() ? view : nullptr;
}

} // namespace

class QuizFinishReload : public QObject {
    Q_OBJECT

private slots:
    void imDoneReadsTheLectureOnce_data() {
        QTest::addColumn<bool>("backArrow");
        QTest::newRow("I'm done") << false;
        QTest::newRow("the back arrow") << true;
    }
    // Both rows expect the same counts: one lecture read when the page opens, one more after
    // leaving the quiz, and a single comments read throughout.
    void imDoneReadsTheLectureOnce() {
        QFETCH(bool, backArrow);
        LecturePageFixture f;
        std::vector<engine::RouteEntry> routes;
        routes.push_back({QStringLiteral("/"), [] { return new testing::StandIn(QStringLiteral("/")); }, {}});
        for (const engine::RouteEntry& entry : AppPages::routes())
            if (entry.path == RouteName::courseDetails)
                routes.push_back(entry);
        engine::navigator().setRoutes(std::move(routes));
        f.server.on(QStringLiteral("course/7"),
                    ScriptedReply::json(200, courseEnvelope(courseData(CourseShape{}))));
        // The id must match the 1000 passed to openCourseDetails and the request paths counted
        // below.
        LectureShape shape;
        shape.id = 1000;
        f.serve(shape);
        // Question 1 of 4 with multi set, which is why the route awaited below is the multiple
        // choice page's.
        f.server.on(QStringLiteral("quizz"), testing::ok(testing::questionJson(1, 1, 1, 4)));
        kitPages().openCourseDetails(7, 100, 1000);
        auto* page = qobject_cast<CourseDetails*>(engine::navigator().currentPage());
        QVERIFY(page);
        QTRY_VERIFY(lectureView(page));
        // The opening must have sent its requests before the quiz starts, otherwise a late one
        // would be counted as a read made on return.
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("comments_by_lecture/1000")).size(), 1);
        QCOMPARE(f.server.requestsTo(QStringLiteral("lecture/1000")).size(), 1);

        // A QPointer turns null when its widget is destroyed, so a view that was torn down and
        // rebuilt shows up in the checks at the end.
        const QPointer<CourseLectureWidget> view = lectureView(page);
        const models::lecture_details::LectureDetailsModel lecture = f.course->lectureData.value();
        QCOMPARE(lecture.quizzes.size(), 1);
        kitPages().startQuiz(lecture, lecture.quizzes.first());
        QTRY_COMPARE(engine::navigator().currentRoute(), QString(RouteName::chooseTherRight));
        const std::shared_ptr<QuizzeController> quiz = quiz_parts::registeredQuiz();
        // Only finish() is awaited; the polling below covers whatever backToLecture() leaves
        // running.
        if (backArrow)
            quiz->backToLecture();
        else
            testing::await(quiz->finish());
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("lecture/1000")).size(), 2);
        // Both loads must be over before the last counts, so that a reload still under way is not
        // missed.
        QTRY_VERIFY(!f.course->courseDetailsLoading.value() &&
                    !f.course->lectureLoad.state.value().isLoading());
        QTRY_VERIFY(engine::navigator().currentPage() == page && lectureView(page));
        // The view it returned to is the one that was there, showing the lecture read: no view made
        // again that would read it once more.
        QVERIFY(view);
        // A live old view is not enough: it must also be the one the page finds and shows now.
        QCOMPARE(lectureView(page), view.data());
        QCOMPARE(f.server.requestsTo(QStringLiteral("lecture/1000")).size(), 2);
        QCOMPARE(f.server.requestsTo(QStringLiteral("comments_by_lecture/1000")).size(), 1);
    }
};

QTEST_MAIN(QuizFinishReload)
#include "tst_quiz_finish_reload.moc"
