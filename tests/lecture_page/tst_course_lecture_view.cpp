// The course page's lecture view against a scripted server: a lecture card opens it in place of the
// tabs, a link to a lecture opens the page on it, the back closes it first, videos go to the
// hosted-video window, notes open in the full-page viewer and stay in the header, and the bottom bar
// follows the lecture's purchase state.
#include "lecture_page_fixture.h"

#include "constants/app_state.h"
#include "constants/route_names.h"
#include "pages/student/CourseDetails/course_details.h"
#include "pages/student/CourseDetails/course_lecture_widget.h"
#include "pages/student/CourseDetails/embedded_pdf_screen.h"
#include "pages/student/CourseDetails/lecture_details.h"
#include "pages/student/CourseDetails/pdf_screen.h"
#include "router/app_pages.h"
#include "widgets/course/lecture_card.h"
#include "widgets/course/sub_course_widget.h"
#include "widgets/lecture/video_widget.h"

#include <QAbstractButton>
#include <QTest>

using testing::courseData;
using testing::courseEnvelope;
using testing::CourseShape;
using testing::LecturePageFixture;
using testing::LectureShape;
using testing::part;
using testing::ScriptedReply;

namespace {

// A window's answer, on a later turn; the frame holds its own copy.
QCoro::Task<std::optional<JsResult>> answerLater(std::optional<JsResult> answer) {
    auto later = engine::laterTurn();
    co_await later;
    co_return answer;
}

// Lecture 31 is the first lecture (1000) of the course's first term (100) in these tests.
class ViewFixture : public LecturePageFixture {
public:
    ViewFixture() {
        std::vector<engine::RouteEntry> routes;
        routes.push_back({QStringLiteral("/"), [] { return new testing::StandIn(QStringLiteral("/")); }, {}});
        for (const engine::RouteEntry& entry : AppPages::routes())
            if (entry.path == RouteName::courseDetails || entry.path == RouteName::lectureDetails)
                routes.push_back(entry);
        engine::navigator().setRoutes(std::move(routes));
        controllerViews().videoWebView = [this](QString url, const models::lecture_details::Video&) {
            windows.append(url);
            return answerLater(windowAnswer);
        };
        server.on(QStringLiteral("course/7"),
                  ScriptedReply::json(200, courseEnvelope(courseData(CourseShape{}))));
    }

    void serveCourse(const CourseShape& shape) {
        server.on(QStringLiteral("course/7"), ScriptedReply::json(200, courseEnvelope(courseData(shape))));
    }
    void serveLecture(LectureShape shape) {
        shape.id = 1000;
        serve(shape);
    }
    CourseDetails* open(qint64 subCourseId = -1, qint64 classId = -1) {
        kitPages().openCourseDetails(7, subCourseId, classId);
        return qobject_cast<CourseDetails*>(engine::navigator().currentPage());
    }

    QStringList windows;
    // What each hosted-video window hands back.
    std::optional<JsResult> windowAnswer;
};

void click(QWidget* widget) {
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2));
}

CourseLectureWidget* lectureView(CourseDetails* page) {
    auto* view = page->findChild<CourseLectureWidget*>();
    return view && view->isVisibleTo(page) && view->loadState().isLoaded() ? view : nullptr;
}

const QString introUrl = QStringLiteral("https://player.example/video/intro-7");

// The header shows the course's intro and no note.
bool showsTheIntro(CourseDetails* page) {
    return part(page, "coursePlay") && !part(page, "courseEmbeddedPdf") && !part(page, "courseVideoEnded") &&
           page->headerMedia()->currentVideo.value() &&
           page->headerMedia()->currentVideo.value()->url == std::optional<QString>(introUrl);
}

// Taps the first lecture of the first term: the lecture view opens on it.
void openTheFirstLecture(testing::CoursePageFixture& f, CourseDetails* page) {
    if (f.course->subCoursesOpacity.value().value(0) == 0.0)
        f.course->onChaangeOpacityValue(0);
    QTRY_VERIFY(!page->findChildren<LectureItem*>().isEmpty());
    LectureItem* card = page->findChildren<LectureItem*>().first();
    QTRY_VERIFY(card->isVisibleTo(page));
    click(card);
    QTRY_VERIFY(lectureView(page));
}

} // namespace

class CourseLectureView : public QObject {
    Q_OBJECT

private slots:
    // Opened for a lecture alone (a lecture's subscription on the home): the page reads the lecture
    // to find its course, and its view shows that record without asking for it again.
    void aLectureOpenedAloneIsAskedForOnce() {
        ViewFixture f;
        LectureShape shape;
        shape.id = 1010; // the first lecture of the course's second term
        f.serve(shape);
        kitPages().openCourseDetails(-1, -1, 1010);
        auto* page = qobject_cast<CourseDetails*>(engine::navigator().currentPage());
        QVERIFY(page);
        QTRY_VERIFY(lectureView(page));
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("comments_by_lecture/1010")).size(), 1);
        fence(f.server);
        QCOMPARE(f.server.requestsTo(QStringLiteral("lecture/1010")).size(), 1);
        QCOMPARE(f.server.requestsTo(QStringLiteral("course/7")).size(), 1);
        // A view made again (closed and chosen again) reads its lecture afresh.
        page->lectureOpen = false;
        QTRY_VERIFY(!page->findChild<CourseLectureWidget*>());
        page->lectureOpen = true;
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("lecture/1010")).size(), 2);
    }

    void aLectureCardOpensTheViewAndTheBackClosesItFirst() {
        ViewFixture f;
        f.serveLecture(LectureShape{});
        CourseDetails* page = f.open();
        QTRY_VERIFY(page->loadState().isLoaded() && !f.course->courseDetailsLoading.value());
        openTheFirstLecture(f, page);
        QVERIFY(page->lectureOpen.value());
        QVERIFY(!part(page, "courseTabBar"));
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("comments_by_lecture/1000")).size(), 1);
        // The view keeps the tab chosen in another view.
        const int depth = engine::navigator().depth();
        click(part(page, "courseBack"));
        QTRY_VERIFY(!page->lectureOpen.value());
        QCOMPARE(engine::navigator().depth(), depth);
        QTRY_VERIFY(part(page, "courseTabBar"));
    }

    void aLinkToALectureOpensThePageOnIt() {
        ViewFixture f;
        f.serveLecture(LectureShape{});
        CourseDetails* page = f.open(100, 1000);
        QTRY_VERIFY(lectureView(page));
        QCOMPARE(page->selectedSubCourseIndex.value(), 0);
        QCOMPARE(page->selectedLectureIndex.value(), 0);
    }

    void aLinkThatNamesNoLectureKeepsTheTabs() {
        ViewFixture f;
        CourseDetails* page = f.open(100, 4242);
        QTRY_VERIFY(part(page, "courseTabBar"));
        QVERIFY(!page->lectureOpen.value());
        QVERIFY(!page->findChild<CourseLectureWidget*>());
    }

    void aVideoGoesToTheWindowAndANoteToTheViewer() {
        ViewFixture f;
        f.serveLecture(LectureShape{});
        CourseDetails* page = f.open(100, 1000);
        QTRY_VERIFY(lectureView(page));
        CourseLectureWidget* view = lectureView(page);
        f.course->isVideoEnlarged = true;
        view->openVideo(0);
        QTRY_COMPARE(f.windows.size(), 1);
        QVERIFY(!f.course->isVideoEnlarged.value());
        auto opening = view->openNote(1);
        QCoro::waitFor(opening);
        QCOMPARE(page->headerMedia()->currentVideoIndex.value(), -1);
        QCOMPARE(page->headerMedia()->currentNote.value()->id, 71);
        QVERIFY(!page->headerMedia()->currentVideo.value());
        QCOMPARE(page->headerMedia()->notePdfPath.value(), view->remotePdfPath());
        QTRY_VERIFY(qobject_cast<PDFScreen*>(engine::navigator().currentPage()));
        engine::navigator().back();
        QTRY_VERIFY(part<EmbeddedPDFScreen>(page, "courseEmbeddedPdf"));
    }

    // A note opened on a lecture page over the course page, or in the course page's lecture view,
    // stays in that page's header: the course page's tabs and its next lecture show the intro.
    void aNoteStaysInTheHeaderOfThePageThatOpenedIt_data() {
        QTest::addColumn<bool>("onTheLecturePage");
        QTest::newRow("the lecture page over the course page") << true;
        QTest::newRow("the course page's lecture view") << false;
    }
    void aNoteStaysInTheHeaderOfThePageThatOpenedIt() {
        QFETCH(bool, onTheLecturePage);
        ViewFixture f;
        CourseShape course;
        course.intro = introUrl.toUtf8();
        f.serveCourse(course);
        f.serveLecture(LectureShape{});
        CourseDetails* page = f.open();
        QTRY_VERIFY(page->loadState().isLoaded() && showsTheIntro(page));
        if (onTheLecturePage) {
            currentLectureId = 1000;
            engine::detach(nullptr, engine::navigator().pushNamed(RouteName::lectureDetails));
            auto* lecture = qobject_cast<LectureDetails*>(engine::navigator().currentPage());
            QVERIFY(lecture);
            QTRY_VERIFY(lecture->loadState().isLoaded());
            auto opening = lecture->openNote(0);
            QCoro::waitFor(opening);
            QTRY_VERIFY(part<EmbeddedPDFScreen>(lecture, "lectureEmbeddedPdf"));
            engine::navigator().back();
            QTRY_COMPARE(engine::navigator().currentPage(), page);
        } else {
            openTheFirstLecture(f, page);
            auto opening = lectureView(page)->openNote(0);
            QCoro::waitFor(opening);
            QTRY_VERIFY(qobject_cast<PDFScreen*>(engine::navigator().currentPage()));
            engine::navigator().back();
            // The view's own note, in its header.
            QTRY_VERIFY(part<EmbeddedPDFScreen>(page, "courseEmbeddedPdf"));
            QVERIFY(!part(page, "coursePlay"));
            click(part(page, "courseBack"));
            QTRY_VERIFY(!page->lectureOpen.value());
        }
        QTRY_VERIFY(showsTheIntro(page));
        // The next lecture the view shows starts on the course's header too.
        openTheFirstLecture(f, page);
        QTRY_VERIFY(showsTheIntro(page));
        QCOMPARE(page->headerMedia()->currentVideoIndex.value(), -1);
    }

    // An intro played to its end offers its replay, which plays it again; the panel is that
    // header's only, and leaves it once a lecture is chosen.
    void anEndedIntroOffersItsReplayInItsOwnHeaderOnly() {
        ViewFixture f;
        CourseShape course;
        course.intro = introUrl.toUtf8();
        f.serveCourse(course);
        f.serveLecture(LectureShape{});
        f.windowAnswer = JsResult{1, QStringLiteral("00:00:00")};
        CourseDetails* page = f.open();
        QTRY_VERIFY(page->loadState().isLoaded() && showsTheIntro(page));
        click(part(page, "coursePlay"));
        QTRY_VERIFY(part(page, "courseVideoEnded"));
        QCOMPARE(f.windows, QStringList{introUrl});
        QVERIFY(!part(page, "coursePreviousVideo"));
        QVERIFY(!part(page, "courseNextVideo"));
        click(part(page, "courseReplay"));
        QTRY_COMPARE(f.windows, (QStringList{introUrl, introUrl}));
        QTRY_VERIFY(part(page, "courseVideoEnded"));

        currentLectureId = 1000;
        engine::detach(nullptr, engine::navigator().pushNamed(RouteName::lectureDetails));
        auto* lecture = qobject_cast<LectureDetails*>(engine::navigator().currentPage());
        QVERIFY(lecture);
        QTRY_VERIFY(lecture->loadState().isLoaded());
        QVERIFY(!lecture->headerMedia()->isVideoFinished.value());
        QVERIFY(!lecture->headerMedia()->currentVideo.value());
        engine::navigator().back();
        QTRY_COMPARE(engine::navigator().currentPage(), page);
        QVERIFY(part(page, "courseVideoEnded"));
        openTheFirstLecture(f, page);
        QTRY_VERIFY(showsTheIntro(page));
    }

    void theBarFollowsTheLecturesPurchaseState_data() {
        QTest::addColumn<int>("bought");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("bar");
        QTest::newRow("not bought") << 0 << "2.000" << true;
        QTest::newRow("bought and paid") << 1 << "2.000" << false;
        QTest::newRow("bought and free") << 1 << "0.00" << true;
    }
    void theBarFollowsTheLecturesPurchaseState() {
        QFETCH(int, bought);
        QFETCH(QString, price);
        QFETCH(bool, bar);
        ViewFixture f;
        LectureShape shape;
        shape.bought = bought;
        shape.price = price;
        f.serveLecture(shape);
        CourseDetails* page = f.open(100, 1000);
        QTRY_VERIFY(lectureView(page));
        QTRY_COMPARE(bool(part(page, "lectureCartBar")), bar);
        QVERIFY(!part(page, "courseWhatsApp"));
    }

    void theEndOfAVideoOffersTheNextOne() {
        ViewFixture f;
        f.serveLecture(LectureShape{});
        CourseDetails* page = f.open(100, 1000);
        QTRY_VERIFY(lectureView(page));
        lectureView(page)->openVideo(0);
        QTRY_COMPARE(f.windows.size(), 1);
        page->headerMedia()->isVideoFinished = true;
        QTRY_VERIFY(part(page, "courseVideoEnded"));
        QVERIFY(!part(page, "coursePreviousVideo"));
        QVERIFY(part(page, "courseNextLabel"));
        click(part(page, "courseNextVideo"));
        QTRY_COMPARE(page->headerMedia()->currentVideoIndex.value(), 1);
        QVERIFY(!page->headerMedia()->isVideoFinished.value());
    }
};

QTEST_MAIN(CourseLectureView)
#include "tst_course_lecture_view.moc"
