// The student's lecture page against a scripted server: what it loads and shows for each purchase
// state, the failure view, the videos played inline and the probe that moves to the next one, the
// notes opened in the header, the tabs, and the back keys.
#include "lecture_page_fixture.h"

#include "constants/route_names.h"
#include "pages/student/CourseDetails/embedded_pdf_screen.h"
#include "pages/student/CourseDetails/lecture_details.h"
#include "pages/video_probe.h"
#include "router/app_pages.h"
#include "widgets/cart/bottom_floating_widget.h"
#include "widgets/lecture/note_widget.h"
#include "widgets/lecture/other_widget.h"
#include "widgets/lecture/quisse_widget.h"
#include "widgets/lecture/video_widget.h"

#include <QAbstractButton>
#include <QTest>

using testing::courseEnvelope;
using testing::LecturePageFixture;
using testing::LectureShape;
using testing::part;
using testing::ScriptedReply;

namespace {

// Runs the lecture page on a two-entry route table and records the chats it asks for.
class PageFixture : public LecturePageFixture {
public:
    PageFixture() {
        std::vector<engine::RouteEntry> routes;
        routes.push_back({QStringLiteral("/"), [] { return new testing::StandIn(QStringLiteral("/")); }, {}});
        for (const engine::RouteEntry& entry : AppPages::routes())
            if (entry.path == RouteName::lectureDetails)
                routes.push_back(entry);
        engine::navigator().setRoutes(std::move(routes));
        // Id and title are joined by a space, so the default lecture gives "31 Limits".
        kitPages().openLectureChat = [this](qint64 id, const QString& title) {
            chats.append(QStringLiteral("%1 %2").arg(id).arg(title));
        };
    }

    // Opens the lecture page by its route, as the program does, and waits until it shows the lecture.
    LectureDetails* open(const LectureShape& shape) {
        serve(shape);
        // The route takes no argument here; the lecture is handed over through this global, which
        // must be set before the push.
        currentLectureId = shape.id;
        engine::detach(nullptr, engine::navigator().pushNamed(RouteName::lectureDetails));
        // The record may still be loading at this point, so tests wait for shown() before they
        // touch a row. The cast gives null if another kind of page is on top.
        auto* page = qobject_cast<LectureDetails*>(engine::navigator().currentPage());
        return page;
    }

    QStringList chats;
};

// A null page counts as not shown, so a failed open ends in a failed check instead of a crash.
bool shown(LectureDetails* page) {
    return page && page->loadState().isLoaded() && part(page, "lectureTabs");
}

void click(QWidget* widget) {
    // On null this fails the test but returns from this helper only; the calling test goes on to
    // its next line.
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2));
}

template <class Row> QList<Row*> visibleRows(QWidget* page) {
    QList<Row*> rows;
    // isVisibleTo() leaves out rows hidden along with a parent below the page, such as those of a
    // tab that is not showing, and does not need the window itself to be on screen.
    for (Row* row : page->findChildren<Row*>())
        if (row->isVisibleTo(page))
            rows.append(row);
    return rows;
}

} // namespace

// Each test makes its own PageFixture, so the scripted replies, routes and recorded views start
// afresh.
class LecturePage : public QObject {
    Q_OBJECT

private slots:
    void theRouteShowsTheCurrentLectureAndItsComments() {
        PageFixture f;
        LectureShape shape;
        LectureDetails* page = f.open(shape);
        QVERIFY(page);
        QTRY_VERIFY(shown(page));
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("comments_by_lecture/31")).size(), 1);
        QCOMPARE(f.server.requestsTo(QStringLiteral("lecture/31")).size(), 1);
        // Nothing is current until a row is tapped: the header holds its back arrow only.
        QVERIFY(!page->headerMedia()->currentVideo.value());
        QVERIFY(!part(page, "lectureInlineVideo"));
        QVERIFY(!part(page, "lectureTrackBar"));
        // Empty when each request the page made had a scripted reply.
        QCOMPARE(f.server.unexpected(), QStringList());
    }

    void theBottomFollowsThePurchaseState_data() {
        QTest::addColumn<int>("bought");
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("blocked");
        QTest::addColumn<bool>("bar");
        QTest::addColumn<bool>("chat");
        // The bar is expected when the lecture is not bought or its price is zero; the chat only
        // when it is bought, paid and not blocked. A blocked paid lecture therefore has neither.
        QTest::newRow("not bought") << 0 << "2.000" << 0 << true << false;
        QTest::newRow("bought and paid") << 1 << "2.000" << 0 << false << true;
        QTest::newRow("bought and free") << 1 << "0.00" << 0 << true << false;
        QTest::newRow("bought, paid, blocked") << 1 << "2.000" << 1 << false << false;
    }
    void theBottomFollowsThePurchaseState() {
        QFETCH(int, bought);
        QFETCH(QString, price);
        QFETCH(int, blocked);
        QFETCH(bool, bar);
        QFETCH(bool, chat);
        PageFixture f;
        LectureShape shape;
        shape.bought = bought;
        shape.price = price;
        shape.blocked = blocked;
        LectureDetails* page = f.open(shape);
        QTRY_VERIFY(shown(page));
        // Only the bar is waited for; the chat button is then expected to be settled as well.
        QTRY_COMPARE(bool(part(page, "addToCartBar")), bar);
        QCOMPARE(bool(part(page, "lectureChat")), chat);
        if (chat) {
            click(part(page, "lectureChat"));
            QCOMPARE(f.chats, QStringList{QStringLiteral("31 Limits")});
        }
        // Every element is listed whatever the purchase state.
        QCOMPARE(visibleRows<VideoWidget>(page).size(), 3);
        QCOMPARE(visibleRows<NoteWidget>(page).size(), 2);
    }

    void aFailedLoadShowsWhyAndTheRetryLoadsAgain() {
        PageFixture f;
        LectureShape shape;
        f.serve(shape);
        // Replaces the reply that serve() registered, while its comments reply stays. The first
        // request gets a refused envelope with null data, the retry a full record.
        f.server.on(QStringLiteral("lecture/31"),
                    QList<ScriptedReply>{ScriptedReply::json(200, courseEnvelope("null", false)),
                                         ScriptedReply::json(200, testing::lectureRecord(shape, f.server))});
        currentLectureId = 31;
        // The page is pushed by hand because open() would call serve() again and register the
        // plain successful reply over the two above.
        engine::detach(nullptr, engine::navigator().pushNamed(RouteName::lectureDetails));
        auto* page = qobject_cast<LectureDetails*>(engine::navigator().currentPage());
        QTRY_VERIFY(page->loadState().isFailed());
        QVERIFY(part(page, "lectureError"));
        QVERIFY(!part(page, "lectureTabs"));
        click(part(page, "lectureRetry"));
        QTRY_VERIFY(shown(page));
    }

    void aBoughtVideoPlaysInlineAndAnotherOnlyMovesTheHighlight() {
        PageFixture f;
        LectureDetails* page = f.open(LectureShape{});
        QTRY_VERIFY(shown(page));
        // The third video is not bought.
        page->openVideoByIndex(2);
        // The index moves to 2 although nothing plays: no current video is set and no probe
        // starts.
        QCOMPARE(page->headerMedia()->currentVideoIndex.value(), 2);
        QVERIFY(!page->headerMedia()->currentVideo.value());
        QVERIFY(!page->isProbing());
        page->openVideoByIndex(0);
        QCOMPARE(page->headerMedia()->currentVideo.value()->id, 50);
        // The view is waited for, since it need not exist as soon as openVideoByIndex() returns.
        QTRY_VERIFY(page->inlineView());
        QTRY_VERIFY(part(page, "lectureTrackBar"));
        QVERIFY(page->isProbing());
        // The next video loads into the same view.
        click(part(page, "lectureNext"));
        QCOMPARE(page->headerMedia()->currentVideoIndex.value(), 1);
        // Still one view after two videos, with the addresses of videos 50 and 51 loaded in that
        // order.
        QCOMPARE(f.views.size(), 1);
        QCOMPARE(f.views[0]->loads, (QStringList{f.server.url(QStringLiteral("player/50")).toString(),
                                                 f.server.url(QStringLiteral("player/51")).toString()}));
        click(part(page, "lecturePrevious"));
        QCOMPARE(page->headerMedia()->currentVideoIndex.value(), 0);
        // At index 0 there is no earlier video, so the tap leaves the index where it is instead of
        // going to -1 or wrapping round.
        click(part(page, "lecturePrevious"));
        QCOMPARE(page->headerMedia()->currentVideoIndex.value(), 0);
    }

    void theProbeMovesOnWhenAVideoEndsAndStopsAfterTheLast() {
        PageFixture f;
        LectureShape shape;
        // Both videos are bought, so the list ends on one that plays; the default shape ends on
        // one that is not bought.
        shape.videos = {1, 1};
        LectureDetails* page = f.open(shape);
        QTRY_VERIFY(shown(page));
        page->openVideoByIndex(0);
        QTRY_VERIFY(page->inlineView());
        // The cast holds because the fixture's factory makes nothing but FakeInlineView.
        auto* view = static_cast<testing::FakeInlineView*>(page->inlineView());
        // The answer stays "true" for every later script too. Video 0 is reported as ended, the
        // page moves to index 1, and that video is then reported as ended in turn.
        view->answer = QStringLiteral("true");
        QTRY_COMPARE_WITH_TIMEOUT(page->headerMedia()->currentVideoIndex.value(), 1, 5000);
        QVERIFY(view->scripts.contains(video_probe::replayScript));
        // The last video ended: nothing further to play, and the probe stops.
        QTRY_VERIFY_WITH_TIMEOUT(!page->isProbing(), 5000);
        QCOMPARE(page->headerMedia()->currentVideoIndex.value(), 1);
    }

    void aBoughtNoteOpensInTheHeaderAndOnlyTheLastTappedOneStays() {
        PageFixture f;
        LectureShape shape;
        // The notes get ids 70, 71 and 72, and only 72 is not bought.
        shape.notes = {1, 1, 0};
        // The 400 ms delay keeps the first note's download under way while the second one
        // completes.
        f.server.on(QStringLiteral("files/note-70.pdf"),
                    ScriptedReply::text(200, testing::notePdf()).delayedBy(std::chrono::milliseconds(400)));
        LectureDetails* page = f.open(shape);
        QTRY_VERIFY(shown(page));
        // A note that is not bought downloads nothing.
        auto unbought = page->openNote(2);
        QCoro::waitFor(unbought);
        QVERIFY(f.server.requestsTo(QStringLiteral("files/note-72.pdf")).isEmpty());
        // The slow first note completes after the second: the second stays.
        engine::detach(page, page->openNote(0));
        // The first opening is detached and only this one is awaited, so the two downloads
        // overlap.
        auto second = page->openNote(1);
        QCoro::waitFor(second);
        // Makes sure the slow download was really requested; otherwise the wait below would prove
        // nothing.
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("files/note-70.pdf")).size(), 1);
        QCOMPARE(page->headerMedia()->currentNote.value()->id, 71);
        QTRY_VERIFY(part<EmbeddedPDFScreen>(page, "lectureEmbeddedPdf"));
        const QString path = page->remotePdfPath();
        // 600 ms outlasts the 400 ms delay, so the late reply has arrived by then. Neither the
        // current note nor its file may change because of it.
        QTest::qWait(600);
        QCOMPARE(page->headerMedia()->currentNote.value()->id, 71);
        QCOMPARE(page->remotePdfPath(), path);
    }

    void aFailedNoteDownloadSaysWhyAndChangesNothing() {
        PageFixture f;
        // Takes the place of the PDF reply that the fixture's constructor registered for this
        // note.
        f.server.on(QStringLiteral("files/note-70.pdf"), ScriptedReply::text(404, "missing"));
        LectureDetails* page = f.open(LectureShape{});
        QTRY_VERIFY(shown(page));
        auto opening = page->openNote(0);
        QCoro::waitFor(opening);
        QVERIFY(!page->headerMedia()->currentNote.value());
        QVERIFY(!engine::currentSnackBar().isEmpty());
        // The busy state has to end on the failure path too, not just after a successful download.
        QVERIFY(!engine::isBusy());
    }

    void everyTabShowsAllItsRowsAndTheTapIsRemembered() {
        PageFixture f;
        LectureShape shape;
        // Six and five rows, well above the default of one, would reveal a tab that lists only its
        // first few entries.
        shape.quizzes = 6;
        shape.others = 5;
        LectureDetails* page = f.open(shape);
        QTRY_VERIFY(shown(page));
        click(part(page, "lectureQuizzesTab"));
        QTRY_COMPARE(visibleRows<QuisseWidget>(page).size(), 6);
        // The chosen tab is kept in two places, the course controller and the global
        // lectureTabIndex, and both must follow the tap: 1 for quizzes, 2 for others.
        QCOMPARE(f.course->tabIndex.value(), 1);
        QCOMPARE(lectureTabIndex, 1);
        click(part(page, "lectureOtherTab"));
        QTRY_COMPARE(visibleRows<OtherWidget>(page).size(), 5);
        QCOMPARE(lectureTabIndex, 2);
        // A tap on the tab shown keeps it.
        click(part(page, "lectureOtherTab"));
        QCOMPARE(f.course->tabIndex.value(), 2);
        // A second click on a checkable button could uncheck it; the tab must stay checked.
        QVERIFY(part<QAbstractButton>(page, "lectureOtherTab")->isChecked());
    }

    void theBackKeyClosesThisPageOnly() {
        PageFixture f;
        LectureDetails* page = f.open(LectureShape{});
        QTRY_VERIFY(shown(page));
        const int depth = engine::navigator().depth();
        QTest::keyClick(page, Qt::Key_Escape);
        QTRY_COMPARE(engine::navigator().depth(), depth - 1);
        // This key goes to the page underneath, which must stay: the depth does not drop a second
        // time.
        QTest::keyClick(engine::navigator().currentPage(), Qt::Key_Escape);
        QCOMPARE(engine::navigator().depth(), depth - 1);
    }
};

QTEST_MAIN(LecturePage)
#include "tst_lecture_page.moc"
