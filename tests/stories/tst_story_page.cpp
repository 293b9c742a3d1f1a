#include "network/network_fixture.h"
#include "story_stand_ins.h"

#include "Controller/home_controller.h"
#include "engine/power/wake_lock.h"
#include "media/web_engine_launch.h"
#include "pages/student/stories/story.h"
#include "pages/student/stories/story_page.h"
#include "pages/student/stories/story_vimeo.h"
#include "router/app_wiring.h"
#include "widgets/kit_pages.h"
#include "widgets/view_helpers.h"

#include <QScopeGuard>
#include <QTest>

#include <unistd.h>

using namespace std::chrono_literals;
using engine::navigator;
using models::home::Storys;

namespace {

struct Kind {
    qint64 video = 0, live = 0, vimeo = 0, purchased = 0;
    std::optional<qint64> timeToShow;
    std::optional<QString> duration;
};

Storys story(qint64 id, Kind kind = {}) {
    Storys s;
    s.id = id;
    s.name = QStringLiteral("Story %1").arg(id);
    s.url = QStringLiteral("http://127.0.0.1:9/story-%1").arg(id);
    s.thumb = QString();
    s.isVideo = kind.video;
    s.isLive = kind.live;
    s.isVimeo = kind.vimeo;
    s.isPurchased = kind.purchased;
    s.timeToShow = kind.timeToShow;
    s.duration = kind.duration;
    s.classId = 400 + id;
    s.courseId = 100 + id;
    s.subCourseId = 200 + id;
    return s;
}

} // namespace

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(WebEngineLaunch)

class TestStoryPage : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::NetworkFixture> fixture;
    std::shared_ptr<HomeController> home;
    std::unique_ptr<testing::StoryStandIns> media;
    std::shared_ptr<testing::FakeStoryWebView::Log> web;

    // The home's stories, then a page for the one at `index` opened from its story circle.
    StoryPage* open(const QList<Storys>& stories, qsizetype index) {
        models::home::Home record;
        record.stories = stories;
        home->homeData = record;
        Story circle(stories[index], false);
        QTest::mouseClick(&circle, Qt::LeftButton);
        return page();
    }
    static StoryPage* page() { return qobject_cast<StoryPage*>(navigator().currentPage()); }
    static StoryVimeo* vimeo(StoryPage* p) { return p->findChild<StoryVimeo*>(); }

private slots:
    void init() {
        fixture = std::make_unique<testing::NetworkFixture>();
        home = engine::registry().put(std::make_shared<HomeController>());
        media = std::make_unique<testing::StoryStandIns>();
        web = media->web;
        installAppWiring();
    }
    void cleanup() {
        fixture.reset();
        home.reset();
        web.reset();
        media.reset();
    }

    void parseDurationReadsHoursMinutesSeconds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("micros"); // -1: does not read
        QTest::newRow("seconds") << "90" << 90'000'000LL;
        QTest::newRow("minutes") << "1:30" << 90'000'000LL;
        QTest::newRow("hours, fraction") << "1:02:03.5" << 3'723'500'000LL;
        QTest::newRow("zeros") << "0:0:7.25" << 7'250'000LL;
        QTest::newRow("two hours") << "2:00:00" << 7'200'000'000LL;
        QTest::newRow("first of four ignored") << "1:2:3:4" << 7'384'000'000LL;
        QTest::newRow("half a microsecond rounds away") << "0.0000005" << 1LL;
        QTest::newRow("empty") << "" << -1LL;
        QTest::newRow("words") << "ten" << -1LL;
        QTest::newRow("fraction of minutes") << "1.5:00" << -1LL;
    }
    void parseDurationReadsHoursMinutesSeconds() {
        QFETCH(QString, text);
        QFETCH(qint64, micros);
        const auto parsed = StoryPage::parseDuration(text);
        QCOMPARE(parsed ? parsed->count() : -1, micros);
    }

    // The one item each kind of story plays, and whether the viewer's own gestures are on.
    void eachStoryPlaysItsKindOfItem_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("gestures");
        QTest::newRow("picture") << Kind{} << 6'000LL << "storyImage" << true;
        QTest::newRow("video") << Kind{.video = 1, .duration = QStringLiteral("0:0:7.25")} << 7'250LL
                               << "storyVideo" << true;
        QTest::newRow("video without duration") << Kind{.video = 1} << 15'000LL << "storyVideo" << true;
        QTest::newRow("video with unreadable duration")
            << Kind{.video = 1, .duration = QStringLiteral("soon")} << 15'000LL << "storyVideo" << true;
        QTest::newRow("hosted video")
            << Kind{.video = 1, .vimeo = 1} << 86'400'000LL << "storyVimeo" << false;
        QTest::newRow("live") << Kind{.live = 1, .purchased = 1} << 86'400'000LL << "storyVimeo" << false;
    }
    void eachStoryPlaysItsKindOfItem() {
        QFETCH(Kind, kind);
        QFETCH(qint64, ms);
        QFETCH(QString, view);
        QFETCH(bool, gestures);
        StoryPage* p = open({story(1, kind)}, 0);
        QVERIFY(p);
        QCOMPARE(home->currentStory.id.value_or(-1), qint64(1));
        QCOMPARE(p->viewer()->storyItems().size(), 1);
        QCOMPARE(p->viewer()->storyItems().first().duration.count(), ms);
        QCOMPARE(p->viewer()->currentView()->objectName(), view);
        QCOMPARE(p->viewer()->ignoresGestures(), !gestures);
        QCOMPARE(p->controller()->state(), engine::StoryController::PlaybackState::Play);
    }

    // Taps and the end of an item step through the home's list; past either end the page closes.
    void storiesStepThroughTheHome_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("step"); // right, left, end (the item is done), swipe, back
        QTest::addColumn<int>("shown");    // the story shown after, 0: the page closed
        QTest::addColumn<int>("current");  // HomeController.currentStory after
        QTest::newRow("right on the first") << 0 << "right" << 2 << 2;
        QTest::newRow("left on the second") << 1 << "left" << 1 << 1;
        QTest::newRow("end of the second") << 1 << "end" << 3 << 3;
        QTest::newRow("right on the last closes") << 2 << "right" << 0 << 3;
        QTest::newRow("end of the last closes") << 2 << "end" << 0 << 3;
        QTest::newRow("left on the first closes") << 0 << "left" << 0 << 1;
        QTest::newRow("vertical drag closes") << 1 << "swipe" << 0 << 2;
        QTest::newRow("back arrow closes") << 1 << "back" << 0 << 2;
    }
    void storiesStepThroughTheHome() {
        QFETCH(int, from);
        QFETCH(QString, step);
        QFETCH(int, shown);
        QFETCH(int, current);
        StoryPage* p =
            open({story(1), story(2, {.video = 1, .duration = QStringLiteral("5")}), story(3)}, from);
        QVERIFY(p);
        QCOMPARE(navigator().depth(), 2);
        QPointer<StoryPage> first = p;
        testing::stepStory(p, step);
        QTRY_VERIFY(!first);
        if (shown == 0) {
            QCOMPARE(navigator().depth(), 1);
        } else {
            QCOMPARE(navigator().depth(), 2);
            QVERIFY(page());
            QCOMPARE(page()->story().id.value_or(-1), qint64(shown));
        }
        QCOMPARE(home->currentStory.id.value_or(-1), qint64(current));
    }

    // A home loaded again while a story shows. One with other stories replaces the list: the old
    // story is not in the new list, so the page closes instead of guessing. An equal one is no
    // change, and the stories step on through the list held.
    void aHomeLoadedAgainWhileAStoryShows_data() {
        QTest::addColumn<bool>("changed");
        QTest::newRow("other stories: the story closes") << true;
        QTest::newRow("the same stories: they step on") << false;
    }
    void aHomeLoadedAgainWhileAStoryShows() {
        QFETCH(bool, changed);
        StoryPage* p = open({story(1), story(2), story(3)}, 0);
        QPointer<StoryPage> opened = p;
        models::home::Home again;
        again.stories = {story(1), story(2), story(3)};
        if (changed)
            again.stories[2].name = QStringLiteral("Story 3, renamed");
        home->homeData = again;
        testing::tapStory(p, true);
        QTRY_VERIFY(!opened);
        if (changed) {
            QCOMPARE(navigator().depth(), 1);
        } else {
            QCOMPARE(navigator().depth(), 2);
            QVERIFY(page());
            QCOMPARE(page()->story().id.value_or(-1), qint64(2));
        }
    }

    // Only a live broadcast that was not bought has a time limit.
    void onlyAnUnboughtLiveStoryHasATimeLimit_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("limited");
        QTest::newRow("live, not bought") << Kind{.live = 1, .timeToShow = 30} << true;
        QTest::newRow("live, bought") << Kind{.live = 1, .purchased = 1, .timeToShow = 30} << false;
        QTest::newRow("hosted video, not bought") << Kind{.vimeo = 1, .timeToShow = 30} << false;
        QTest::newRow("hosted video, bought") << Kind{.vimeo = 1, .purchased = 1} << false;
    }
    void onlyAnUnboughtLiveStoryHasATimeLimit() {
        QFETCH(Kind, kind);
        QFETCH(bool, limited);
        StoryPage* p = open({story(1, kind)}, 0);
        QVERIFY(vimeo(p));
        QCOMPARE(vimeo(p)->hasTimeLimit(), limited);
        QVERIFY(!vimeo(p)->isTimeUp());
    }

    // No free time left: the item turns black at once, the server hears of it, the subscribe dialog
    // shows; when it closes the record keeps no free time and the page moves on.
    void liveStoryWithoutFreeTimeAsksToSubscribe_data() {
        QTest::addColumn<qint64>("timeToShow"); // -1: absent
        QTest::newRow("no time_to_show") << qint64(-1);
        QTest::newRow("time_to_show 0") << qint64(0);
    }
    void liveStoryWithoutFreeTimeAsksToSubscribe() {
        QFETCH(qint64, timeToShow);
        fixture->server.on(QStringLiteral("live_story_stopped"),
                           testing::ScriptedReply::json(200, R"({"success":true,"message":"","data":null})"));
        StoryPage* p = open(
            {story(1),
             story(2, {.live = 1, .timeToShow = timeToShow < 0 ? std::nullopt : std::optional(timeToShow)}),
             story(3)},
            1);
        QVERIFY(vimeo(p));
        QTRY_VERIFY(vimeo(p)->isTimeUp());
        QVERIFY(!vimeo(p)->showsWebView());
        QTRY_VERIFY(navigator().isOverlayOpen());
        const auto stops = fixture->server.requestsTo(QStringLiteral("live_story_stopped"));
        QCOMPARE(stops.size(), 1);
        QCOMPARE(stops.first().queryValue(QStringLiteral("story_id")), QStringLiteral("2"));
        QPointer<StoryPage> opened = p;
        navigator().back(); // the dialog
        QTRY_VERIFY(!opened);
        QCOMPARE(page()->story().id.value_or(-1), qint64(3));
        QCOMPARE(home->homeData.value().stories.at(1).timeToShow.value_or(-1), qint64(0));

        // Opened again without a new home: no free time at all.
        navigator().back();
        QTRY_COMPARE(navigator().depth(), 1);
        models::home::Home record = home->homeData.value();
        Story circle(record.stories.at(1), false);
        QTest::mouseClick(&circle, Qt::LeftButton);
        StoryPage* again = page();
        QVERIFY(again && vimeo(again));
        QTRY_VERIFY(vimeo(again)->isTimeUp());
        // It is reported and asks again; the test ends only then, so nothing of it reaches the next.
        QTRY_VERIFY(navigator().isOverlayOpen());
        QCOMPARE(fixture->server.requestsTo(QStringLiteral("live_story_stopped")).size(), 2);
    }

    // The stop report fails in transport: no dialog, and the black story stays until the user
    // moves on.
    void failedStopReportLeavesTheStoryBlack() {
        int reports = 0;
        kitPages().reportStoryStopped = [&reports](qint64) -> QCoro::Task<bool> {
            ++reports;
            co_return false;
        };
        StoryPage* p = open({story(1, {.live = 1}), story(2)}, 0);
        QTRY_VERIFY(vimeo(p)->isTimeUp());
        QTRY_COMPARE(reports, 1);
        QCoreApplication::processEvents();
        QVERIFY(!navigator().isOverlayOpen());
        QCOMPARE(page(), p);
        testing::tapStory(p, true);
        QTRY_COMPARE(page()->story().id.value_or(-1), qint64(2));
    }

    // The hosted page shows its replay button: the item ends and the next story opens. The control
    // bar is hidden before the poll starts.
    void hostedVideoEndsWithTheReplayButton() {
        StoryPage* p = open({story(1, {.vimeo = 1}), story(2)}, 0);
        QPointer<StoryPage> opened = p;
        QTRY_COMPARE(web->loaded, QStringLiteral("http://127.0.0.1:9/story-1"));
        QTRY_VERIFY(vimeo(p)->showsWebView());
        QTRY_VERIFY(vimeo(p)->isPolling());
        QCOMPARE(web->scripts.first(), StoryVimeo::hideControlBarScript);
        QVERIFY(opened);
        web->replay = true;
        QTRY_VERIFY(!opened);
        QCOMPARE(page()->story().id.value_or(-1), qint64(2));
        QVERIFY(web->releases >= 1);
    }

    // Without the media library there is no web view: the item ends instead of staying black.
    void hostedVideoWithoutWebViewEnds() {
        storyWebViewFactory() = [] { return std::unique_ptr<StoryWebView>(); };
        StoryPage* p = open({story(1, {.vimeo = 1}), story(2)}, 0);
        QPointer<StoryPage> opened = p;
        QTRY_VERIFY(!opened);
        QCOMPARE(page()->story().id.value_or(-1), qint64(2));
    }

    // WebEngine ends the program when it starts as root with its sandbox on; elsewhere it starts.
    void webEngineRefusesOnlyRootWithItsSandbox_data() {
        QTest::addColumn<WebEngineLaunch>("launch");
        QTest::addColumn<bool>("refused");
        const QStringList program{QStringLiteral("Vask")};
        QTest::newRow("root") << WebEngineLaunch{.root = true, .arguments = program} << true;
        QTest::newRow("not root") << WebEngineLaunch{.arguments = program} << false;
        QTest::newRow("root, sandbox disabled")
            << WebEngineLaunch{.root = true, .sandboxDisabled = true, .arguments = program} << false;
        QTest::newRow("root, --no-sandbox among the flags")
            << WebEngineLaunch{.root = true,
                               .chromiumFlags = QStringLiteral("--disable-gpu --no-sandbox"),
                               .arguments = program}
            << false;
        QTest::newRow("root, -no-sandbox") << WebEngineLaunch{.root = true,
                                                              .chromiumFlags = QStringLiteral("-no-sandbox"),
                                                              .arguments = program}
                                           << false;
        QTest::newRow("root, other flags")
            << WebEngineLaunch{.root = true,
                               .chromiumFlags = QStringLiteral("--disable-gpu"),
                               .arguments = program}
            << true;
        QTest::newRow("root, --no-sandbox after the end of the switches")
            << WebEngineLaunch{.root = true,
                               .chromiumFlags = QStringLiteral("-- --no-sandbox"),
                               .arguments = program}
            << true;
        QTest::newRow("root, --no-sandbox-something")
            << WebEngineLaunch{.root = true,
                               .chromiumFlags = QStringLiteral("--no-sandbox-x"),
                               .arguments = program}
            << true;
        QTest::newRow("root, --no-sandbox after --webEngineArgs")
            << WebEngineLaunch{.root = true,
                               .arguments = {QStringLiteral("Vask"), QStringLiteral("--webEngineArgs"),
                                             QStringLiteral("--no-sandbox")}}
            << false;
        QTest::newRow("root, --no-sandbox before --webEngineArgs")
            << WebEngineLaunch{.root = true,
                               .arguments = {QStringLiteral("Vask"), QStringLiteral("--no-sandbox"),
                                             QStringLiteral("--webEngineArgs")}}
            << true;
        // The flags variable stands in for the program's arguments.
        QTest::newRow("root, flags set, --no-sandbox in the arguments")
            << WebEngineLaunch{.root = true,
                               .chromiumFlags = QStringLiteral("--disable-gpu"),
                               .arguments = {QStringLiteral("Vask"), QStringLiteral("--webEngineArgs"),
                                             QStringLiteral("--no-sandbox")}}
            << true;
    }
    void webEngineRefusesOnlyRootWithItsSandbox() {
        QFETCH(WebEngineLaunch, launch);
        QFETCH(bool, refused);
        QCOMPARE(webEngineRefusal(launch).has_value(), refused);
    }

    // Where WebEngine would end the program, no WebEngine object is made: the item is skipped with a
    // line in the console, and the viewer goes on to the next story.
    void hostedVideoIsSkippedWhereWebEngineCannotStart() {
        if (getuid() != 0)
            QSKIP("WebEngine refuses to start as root only");
        const QByteArray disabled = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
        const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        const bool flagsSet = qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS");
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        const auto restore = qScopeGuard([&] {
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", disabled);
            if (flagsSet)
                qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
        });
        storyWebViewFactory() = makeIsolatedStoryWebView;
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^story media: no web view, hosted videos are "
                                                               "skipped: .*root.*")));
        StoryPage* p = open({story(1, {.vimeo = 1}), story(2)}, 0);
        QPointer<StoryPage> opened = p;
        QTRY_VERIFY(!opened);
        QCOMPARE(page()->story().id.value_or(-1), qint64(2));
    }

    void hostedVideoThatFailsToLoadNeverPolls() {
        web->failLoad = true;
        StoryPage* p = open({story(1, {.vimeo = 1})}, 0);
        QTRY_COMPARE(web->loaded, QStringLiteral("http://127.0.0.1:9/story-1"));
        QTest::qWait(1500);
        QVERIFY(!vimeo(p)->isPolling());
        QVERIFY(web->scripts.isEmpty());
    }

    // The display stays awake while a story shows, and no longer once its page is gone.
    void screenStaysAwakeWhileTheStoryShows() {
        StoryPage* p = open({story(1)}, 0);
        QVERIFY(p->keepsScreenAwake());
        auto* lock = p->findChild<engine::WakeLock*>();
        QVERIFY(lock);
        QPointer<engine::WakeLock> held = lock;
        navigator().back();
        QTRY_VERIFY(!held);
    }

    void teacherCircleOpensTheTeachersViewer() {
        qint64 opened = -1;
        // The teacher's viewer and its controller are another suite's: only the hook is watched here.
        kitPages().openTeacherStory = [&opened](const Storys& s) { opened = s.id.value_or(0); };
        Story circle(story(9), true);
        QTest::mouseClick(&circle, Qt::LeftButton);
        installAppWiring();
        QCOMPARE(opened, qint64(9));
        QCOMPARE(navigator().depth(), 1);
    }
};

QTEST_MAIN(TestStoryPage)
#include "tst_story_page.moc"
