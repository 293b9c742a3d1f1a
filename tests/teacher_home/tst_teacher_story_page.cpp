// The teacher's story viewer: opened from a teacher home's story circle through the program's
// wiring, stepped by the teacher home controller's cursor, against a scripted server for the home.
#include "network/network_fixture.h"
#include "stories/story_stand_ins.h"

#include "Controller/home_controller.h"
#include "Controller/keep_registered.h"
#include "Controller/teacherController/home_teacher_controller.h"
#include "engine/power/wake_lock.h"
#include "pages/student/stories/story.h"
#include "pages/teacher/story_page_teacher.h"
#include "router/app_wiring.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using engine::navigator;
using testing::ScriptedReply;

namespace {

// A story of the teacher home's reply; `with` adds or overrides keys.
QJsonObject storyJson(int id, const QJsonObject& with = {}) {
    QJsonObject story{{"id", id},
                      {"name", QStringLiteral("Lesson %1").arg(id)},
                      {"thumb", ""},
                      {"url", QStringLiteral("http://127.0.0.1:9/teacher-story-%1").arg(id)},
                      {"is_video", 0},
                      {"is_live", 0},
                      {"is_vimeo", 0},
                      {"is_purchased", 0},
                      {"class_id", 40 + id},
                      {"course_id", 10 + id},
                      {"sub_course_id", 20 + id}};
    for (auto it = with.begin(); it != with.end(); ++it)
        story.insert(it.key(), it.value());
    for (const QString& key : story.keys())
        if (story.value(key).isNull())
            story.remove(key); // null stands for a key the server leaves out
    return story;
}

QByteArray homeWith(const QJsonArray& stories) {
    const QJsonObject data{{"stories", stories}, {"chart", QJsonArray{}}};
    return QJsonDocument(QJsonObject{{"success", true}, {"message", ""}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

class TeacherStoryPage : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::NetworkFixture> fixture;
    std::shared_ptr<HomeTeacherController> teacher;
    std::unique_ptr<testing::StoryStandIns> media;

    void loadHome(const QJsonArray& stories) {
        fixture->server.on(QStringLiteral("teacher/home"), ScriptedReply::json(200, homeWith(stories)));
        testing::await(teacher->getHome());
    }
    // The teacher home with `stories`, then the viewer of the one at `index`, opened from its circle.
    StoryPageTeacher* open(const QJsonArray& stories, qsizetype index) {
        loadHome(stories);
        Story circle(teacher->homeData.value().stories->at(index), true);
        QTest::mouseClick(&circle, Qt::LeftButton);
        return page();
    }
    static StoryPageTeacher* page() { return qobject_cast<StoryPageTeacher*>(navigator().currentPage()); }
    static qint64 shownId() { return page() ? page()->story().id.value_or(-1) : -1; }
    qint64 currentId() const { return teacher->currentStory.value().id.value_or(-1); }

private slots:
    void init() {
        fixture = std::make_unique<testing::NetworkFixture>();
        sessionToken = QStringLiteral("T-7");
        fixture->signIn(sessionToken.value());
        // The stop of a live story is reported through the student home's controller.
        registerOrKeep<HomeController>();
        teacher = registerOrKeep<HomeTeacherController>();
        media = std::make_unique<testing::StoryStandIns>();
        installAppWiring();
    }
    void cleanup() {
        const QStringList unexpected = fixture->server.unexpected();
        Translation::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        teacher.reset();
        fixture.reset();
        media.reset();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u", ")));
    }

    void aTeacherCircleOpensTheTeachersViewerOnItsStory() {
        StoryPageTeacher* p = open({storyJson(1), storyJson(2), storyJson(3)}, 1);
        QVERIFY(p);
        QCOMPARE(navigator().currentRoute(), QStringLiteral("/StoryPageTeacher"));
        QCOMPARE(navigator().depth(), 2);
        QCOMPARE(p->story(), teacher->homeData.value().stories->at(1));
        QCOMPARE(teacher->currentStory.value(), p->story());
        QCOMPARE(p->controller()->state(), engine::StoryController::PlaybackState::Play);
        QVERIFY(p->keepsScreenAwake());
    }

    // The one item of each kind of story, how long it shows, and whether the viewer's own gestures
    // are on.
    void eachStoryIsTimedByItsKind_data() {
        QTest::addColumn<QJsonObject>("kind");
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("gestures");
        QTest::newRow("picture") << QJsonObject{} << 6'000LL << "storyImage" << true;
        QTest::newRow("video, hours, minutes and seconds")
            << QJsonObject{{"is_video", 1}, {"duration", "1:02:03.5"}} << 3'723'500LL << "storyVideo" << true;
        QTest::newRow("video, seconds only")
            << QJsonObject{{"is_video", 1}, {"duration", "45"}} << 45'000LL << "storyVideo" << true;
        QTest::newRow("video without duration")
            << QJsonObject{{"is_video", 1}} << 15'000LL << "storyVideo" << true;
        QTest::newRow("video with unreadable duration")
            << QJsonObject{{"is_video", 1}, {"duration", "soon"}} << 15'000LL << "storyVideo" << true;
        QTest::newRow("no is_video: a video")
            << QJsonObject{{"is_video", QJsonValue::Null}, {"duration", "1:30"}} << 90'000LL << "storyVideo"
            << true;
        QTest::newRow("hosted video")
            << QJsonObject{{"is_video", 1}, {"is_vimeo", 1}} << 86'400'000LL << "storyVimeo" << false;
        QTest::newRow("live") << QJsonObject{{"is_live", 1}, {"is_purchased", 1}} << 86'400'000LL
                              << "storyVimeo" << false;
    }
    void eachStoryIsTimedByItsKind() {
        QFETCH(QJsonObject, kind);
        QFETCH(qint64, ms);
        QFETCH(QString, view);
        QFETCH(bool, gestures);
        StoryPageTeacher* p = open({storyJson(1, kind)}, 0);
        QVERIFY(p);
        QCOMPARE(p->viewer()->storyItems().size(), 1);
        QCOMPARE(p->viewer()->storyItems().first().duration.count(), ms);
        QCOMPARE(p->viewer()->currentView()->objectName(), view);
        QCOMPARE(p->viewer()->ignoresGestures(), !gestures);
    }

    // Each step replaces the page with the new current story's; past either end, or on a drag or
    // the back button, the page closes and the display may sleep again at once.
    void stepsReplaceThePageAndMoveTheCursor_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("step"); // as testing::stepStory takes it
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<int>("shown");   // the story shown after, 0: the page closed
        QTest::addColumn<int>("current"); // currentStory after
        QTest::newRow("right on the first") << 0 << "right" << false << 2 << 2;
        QTest::newRow("left on the second") << 1 << "left" << false << 1 << 1;
        QTest::newRow("end of the second") << 1 << "end" << false << 3 << 3;
        QTest::newRow("right on the last closes") << 2 << "right" << false << 0 << 3;
        QTest::newRow("end of the last closes") << 2 << "end" << false << 0 << 3;
        QTest::newRow("left on the first closes") << 0 << "left" << false << 0 << 1;
        QTest::newRow("Arabic: right on the second goes back") << 1 << "right" << true << 1 << 1;
        QTest::newRow("Arabic: left on the second goes on") << 1 << "left" << true << 3 << 3;
        QTest::newRow("vertical drag closes") << 1 << "swipe" << false << 0 << 2;
        QTest::newRow("back button closes") << 1 << "back" << false << 0 << 2;
    }
    void stepsReplaceThePageAndMoveTheCursor() {
        QFETCH(int, from);
        QFETCH(QString, step);
        QFETCH(bool, arabic);
        QFETCH(int, shown);
        QFETCH(int, current);
        if (arabic)
            Translation::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::Kuwait));
        StoryPageTeacher* p =
            open({storyJson(1), storyJson(2, {{"is_video", 1}, {"duration", "5"}}), storyJson(3)}, from);
        QVERIFY(p);
        QVERIFY(p->keepsScreenAwake());
        QPointer<StoryPageTeacher> first = p;
        QPointer<engine::WakeLock> lock = p->findChild<engine::WakeLock*>();
        QVERIFY(lock);
        testing::stepStory(p, step);
        if (shown == 0) {
            QVERIFY(first); // still on screen for this turn, and already letting the display sleep
            QVERIFY(!first->keepsScreenAwake());
        }
        QTRY_VERIFY(!first);
        QVERIFY(!lock);
        if (shown == 0) {
            QCOMPARE(navigator().depth(), 1);
        } else {
            QCOMPARE(navigator().depth(), 2);
            QVERIFY(page());
            QCOMPARE(shownId(), qint64(shown));
            QVERIFY(page()->keepsScreenAwake());
        }
        QCOMPARE(currentId(), qint64(current));
    }

    // The cursor finds the shown story by its content. A home loaded again with that story changed
    // no longer holds it, and the page closes; the same stories step on.
    void aHomeLoadedAgainWhileAStoryShows_data() {
        QTest::addColumn<bool>("changed");
        QTest::newRow("the story changed: the page closes") << true;
        QTest::newRow("the same stories: they step on") << false;
    }
    void aHomeLoadedAgainWhileAStoryShows() {
        QFETCH(bool, changed);
        StoryPageTeacher* p = open({storyJson(1), storyJson(2), storyJson(3)}, 0);
        QPointer<StoryPageTeacher> opened = p;
        loadHome({storyJson(1, changed ? QJsonObject{{"name", "Lesson 1, renamed"}} : QJsonObject{}),
                  storyJson(2), storyJson(3)});
        testing::tapStory(p, true);
        QTRY_VERIFY(!opened);
        if (changed) {
            QCOMPARE(navigator().depth(), 1);
            QCOMPARE(currentId(), qint64(1));
        } else {
            QCOMPARE(navigator().depth(), 2);
            QCOMPARE(shownId(), qint64(2));
            QCOMPARE(currentId(), qint64(2));
        }
    }

    // A live broadcast not bought: when its free time is up the server hears of it and the
    // subscribe dialog shows; once it closes the viewer moves on.
    void anUnboughtLiveStoryAsksToSubscribeWhenItsTimeIsUp() {
        fixture->server.on(QStringLiteral("live_story_stopped"),
                           ScriptedReply::json(200, R"({"success":true,"message":"","data":null})"));
        StoryPageTeacher* p =
            open({storyJson(1), storyJson(2, {{"is_live", 1}, {"time_to_show", 30}}), storyJson(3)}, 1);
        QVERIFY(p);
        QPointer<StoryPageTeacher> opened = p;
        auto* vimeo = p->findChild<StoryVimeo*>();
        QVERIFY(vimeo && vimeo->hasTimeLimit());
        QTimer* limit = nullptr;
        for (QTimer* timer : vimeo->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
            if (timer->isSingleShot() && timer->isActive() && timer->interval() == 30'000)
                limit = timer;
        QVERIFY(limit);
        QVERIFY(!navigator().isOverlayOpen());
        limit->start(0); // the 30 seconds are up

        QTRY_VERIFY(vimeo->isTimeUp());
        QTRY_VERIFY(navigator().isOverlayOpen());
        const auto stops = fixture->server.requestsTo(QStringLiteral("live_story_stopped"));
        QCOMPARE(stops.size(), 1);
        QCOMPARE(stops.first().queryValue(QStringLiteral("story_id")), QStringLiteral("2"));
        QVERIFY(opened); // under the dialog

        navigator().back(); // the dialog
        QTRY_VERIFY(!opened);
        QCOMPARE(shownId(), qint64(3));
        QCOMPARE(currentId(), qint64(3));
    }
};

QTEST_MAIN(TeacherStoryPage)
#include "tst_teacher_story_page.moc"
