/*
 * Runs the DefaultPlayer page with real media: a sandbox in this process serves the video files,
 * and the page is opened through the navigator. PlayerFixture swaps the player factory for one
 * that wraps each real player in a CountedPlayer, so the tests can count the players made and the
 * dispose() calls sent to them. Loading and playback advance with the event loop, hence the waits
 * with long timeouts. The factory, the navigator and exitVideoRequested are shared by the whole
 * process, so the fixture puts them back when it ends.
 */
#include "../course/course_fixture.h"
#include "local_sandbox.h"

#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/navigation/back_keys.h"
#include "engine/navigation/navigator.h"
#include "media/media_face.h"
#include "pages/student/videos/default_player.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// An upper limit in milliseconds: the QTRY macros go on as soon as their condition holds.
constexpr int slow = 60000; // a media pipeline's first start on a loaded machine

// The real player, with the page's calls to dispose() counted.
class CountedPlayer : public NetworkVideoPlayer {
public:
    // Takes over the inner player but merely refers to the counter, which must outlive this
    // object.
    CountedPlayer(std::unique_ptr<NetworkVideoPlayer> inner, int& disposals)
        : m_inner(std::move(inner))
        , m_disposals(disposals) {
        // The page connects to this wrapper, not to the inner player, so the signals have to be
        // passed on or the page would never hear of a change.
        connect(m_inner.get(), &NetworkVideoPlayer::statusChanged, this, &NetworkVideoPlayer::statusChanged);
        connect(m_inner.get(), &NetworkVideoPlayer::playingChanged, this,
                &NetworkVideoPlayer::playingChanged);
        connect(m_inner.get(), &NetworkVideoPlayer::positionChanged, this,
                &NetworkVideoPlayer::positionChanged);
        connect(m_inner.get(), &NetworkVideoPlayer::durationChanged, this,
                &NetworkVideoPlayer::durationChanged);
    }
    // The wrapper adds no widget of its own; the page shows the inner player's.
    QWidget* widget() const override { return m_inner->widget(); }
    Status status() const override { return m_inner->status(); }
    QString errorText() const override { return m_inner->errorText(); }
    bool isPlaying() const override { return m_inner->isPlaying(); }
    qint64 position() const override { return m_inner->position(); }
    qint64 duration() const override { return m_inner->duration(); }
    void seek(qint64 milliseconds) override { m_inner->seek(milliseconds); }
    void play() override { m_inner->play(); }
    void pause() override { m_inner->pause(); }
    // Counts the calls themselves, so a second dispose() on the same player would show up as 2.
    void dispose() override {
        ++m_disposals;
        m_inner->dispose();
    }

private:
    std::unique_ptr<NetworkVideoPlayer> m_inner;
    int& m_disposals;
};

// The student on the sandbox, whose video files the players play, with each player the pages make
// counted.
struct PlayerFixture : testing::CourseFixture {
    testing::LocalSandbox sandbox;
    // Copied while the members are initialised, before the constructor body replaces the factory;
    // the wrapper calls it and the destructor restores it.
    NetworkVideoPlayerFactory real = networkVideoPlayerFactory();
    int made = 0;
    int disposals = 0;

    PlayerFixture() {
        exitVideoRequested = false;
        // The lambda holds this, so the factory must not be left in place after the fixture is
        // gone.
        networkVideoPlayerFactory() = [this](const QUrl& address, qint64 startMs, QWidget* parent) {
            ++made;
            return std::make_unique<CountedPlayer>(real(address, startMs, parent), disposals);
        };
    }
    ~PlayerFixture() {
        // The pages go first, while the counter and the sandbox they use still exist. The wait at
        // the end lets deferred deletions run before the members are destroyed, since a late
        // dispose() would write to the counter.
        engine::navigator().reset();
        networkVideoPlayerFactory() = real;
        exitVideoRequested = false;
        QTest::qWait(0); // the players' deferred deletions
    }

    QString file(const QString& name) const { return sandbox.origin + QStringLiteral("/files/") + name; }

    // Opens the page as the teacher's lecture page does.
    void open(const QString& address, const QString& start = QStringLiteral("00:00:00")) {
        // The page may not be there yet when this returns, so tests wait for playerPage(). The
        // lambda copies both strings for the same reason.
        engine::detach(nullptr, engine::navigator().push<DefaultPlayer>([address, start] {
            return new DefaultPlayer(address, QStringLiteral("Limits, an introduction"), start, true, {});
        }));
    }
};

// Null when there is no current page or it is of another type, so it also serves to check that the
// page has gone.
DefaultPlayer* playerPage() {
    return qobject_cast<DefaultPlayer*>(engine::navigator().currentPage());
}

// The page's player once it plays.
NetworkVideoPlayer* playing() {
    // Null unless the page exists, has a player, and that player is both ready and playing; this
    // lets it serve as a wait condition as well as a way to get the player.
    DefaultPlayer* page = playerPage();
    NetworkVideoPlayer* player = page ? page->player() : nullptr;
    return player && player->status() == NetworkVideoPlayer::Status::Ready && player->isPlaying() ? player
                                                                                                  : nullptr;
}

// Searches all levels below the widget by object name, hidden children included. A null parent or
// an unknown name gives null.
template <class W> W* named(QWidget* in, const char* name) {
    return in ? in->findChild<W*>(QString::fromLatin1(name)) : nullptr;
}

} // namespace

class TestDefaultPlayer : public QObject {
    Q_OBJECT

private slots:
    void startsAtOnceFromTheStartPosition_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<qint64>("startMs");
        QTest::newRow("the beginning") << QStringLiteral("00:00:00") << qint64(0);
        QTest::newRow("four seconds in") << QStringLiteral("00:00:04") << qint64(4000);
        // A plain number counts as seconds and may have a fraction: 6.5 becomes 6500 ms.
        QTest::newRow("seconds only") << QStringLiteral("6.5") << qint64(6500);
    }
    void startsAtOnceFromTheStartPosition() {
        QFETCH(QString, start);
        QFETCH(qint64, startMs);
        PlayerFixture f;
        f.open(f.file(QStringLiteral("video-881.mp4")), start);
        // Once the file has loaded: the picture, playing, with nothing pressed.
        QTRY_VERIFY(playerPage() && playerPage()->player());
        NetworkVideoPlayer* player = playerPage()->player();
        // Attached before waiting for playback, so that early positions are recorded too.
        QSignalSpy positions(player, &NetworkVideoPlayer::positionChanged);
        QTRY_VERIFY_WITH_TIMEOUT(playing(), slow);
        QCOMPARE(player->duration(), qint64(10000));
        QVERIFY2(player->position() >= startMs, qPrintable(QString::number(player->position())));
        // The stream itself moves on from there: it never showed the part before the start.
        QTRY_VERIFY_WITH_TIMEOUT(positions.size() >= 2, slow);
        // Reported positions may lie up to 500 ms before the start: for a start of 4000, 3500
        // passes and 3499 fails.
        for (const QList<QVariant>& position : positions)
            QVERIFY2(position.at(0).toLongLong() + 500 >= startMs, qPrintable(position.at(0).toString()));
        auto* screens = named<QWidget>(playerPage(), "videoStage")->findChild<QStackedWidget*>();
        QCOMPARE(screens->currentWidget(), player->widget());
        QCOMPARE(f.made, 1);
    }

    // Play/pause, the seek bar and full screen, as the student uses them.
    void theControlsWork() {
        PlayerFixture f;
        f.open(f.file(QStringLiteral("video-881.mp4")));
        QTRY_VERIFY_WITH_TIMEOUT(playing(), slow);
        DefaultPlayer* page = playerPage();
        NetworkVideoPlayer* player = page->player();
        auto* play = named<QToolButton>(page, "playPause");
        auto* seekBar = named<QSlider>(page, "seekBar");
        auto* time = named<QLabel>(page, "videoTime");
        // Ends the test here if a control was not found, before the pointers are used.
        QVERIFY(play && seekBar && time);
        // The name tells what a press will do, so it reads Pause while the video plays.
        QCOMPARE(play->accessibleName(), QStringLiteral("Pause"));
        // The total comes from 10000 ms. The part in front of it moves with playback, so it is
        // left out.
        QVERIFY(time->text().endsWith(QStringLiteral(" / 0:10")));

        QTest::mouseClick(play, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!player->isPlaying(), slow);
        QCOMPARE(play->accessibleName(), QStringLiteral("Play"));
        QTest::mouseClick(play, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(player->isPlaying(), slow);

        // A drag of the seek bar's handle to 8 s.
        seekBar->setSliderDown(true);
        // The bar counts in milliseconds. QSlider limits a value to its range, so the range must
        // already reach 8000, which needs a known duration.
        seekBar->setValue(8000);
        seekBar->setSliderDown(false);
        QTRY_VERIFY_WITH_TIMEOUT(player->position() >= 8000, slow);
        // Playback goes on after the seek, so the label may already show a later second, up to the
        // end at 0:10.
        QTRY_VERIFY_WITH_TIMEOUT(time->text().startsWith(QStringLiteral("0:08")) ||
                                     time->text().startsWith(QStringLiteral("0:09")) ||
                                     time->text().startsWith(QStringLiteral("0:10")),
                                 slow);

        // Full screen takes the picture with its controls; Escape brings them back into the page.
        auto* stage = named<QWidget>(page, "videoStage");
        QTest::mouseClick(named<QToolButton>(page, "fullScreen"), Qt::LeftButton);
        QVERIFY(page->isFullScreen());
        QVERIFY(stage->isWindow());
        QVERIFY(stage->windowState() & Qt::WindowFullScreen);
        // Looked up under the stage, because the controls move into the full-screen window with
        // the picture.
        QCOMPARE(named<QToolButton>(stage, "fullScreen")->accessibleName(),
                 QStringLiteral("Exit full screen"));
        // Sent to a control inside the stage, as Escape has to work while the focus is there.
        QTest::keyClick(seekBar, Qt::Key_Escape);
        QVERIFY(!page->isFullScreen());
        QVERIFY(!stage->isWindow());
        QCOMPARE(stage->parentWidget(), page);
        QCOMPARE(playerPage(), page); // Escape left full screen only
    }

    void aFileThatCannotBeLoadedShowsTheErrorView() {
        PlayerFixture f;
        f.open(f.file(QStringLiteral("missing.mp4")));
        QTRY_VERIFY(playerPage());
        DefaultPlayer* page = playerPage();
        // The label is found while still hidden, so the wait is for it to become visible, not for
        // it to exist.
        auto* error = named<QLabel>(page, "videoError");
        QTRY_VERIFY_WITH_TIMEOUT(error->isVisible(), slow);
        QCOMPARE(error->accessibleName(), QStringLiteral("The video cannot be played"));
        // The failed player is still there; the page disables its controls instead of removing
        // them.
        QCOMPARE(page->player()->status(), NetworkVideoPlayer::Status::Failed);
        QVERIFY(!named<QToolButton>(page, "playPause")->isEnabled());
        QVERIFY(!named<QSlider>(page, "seekBar")->isEnabled());
    }

    // The lecture's back handling asked the player to go: the page leaves before any player is
    // made, and the request is used up.
    void anExitRequestLeavesAtOnceAndIsCleared() {
        PlayerFixture f;
        exitVideoRequested = true;
        f.open(f.file(QStringLiteral("video-881.mp4")));
        // Awaited first, because playerPage() is also null before the page opens, and the next
        // check alone could pass too early.
        QTRY_VERIFY(!exitVideoRequested);
        QTRY_VERIFY(!playerPage());
        QCOMPARE(engine::navigator().currentRoute(), QStringLiteral("/"));
        QCOMPARE(f.made, 0);

        // The next opening plays.
        f.open(f.file(QStringLiteral("video-881.mp4")));
        QTRY_VERIFY_WITH_TIMEOUT(playing(), slow);
    }

    // Leaving the application pauses the video; coming back leaves it as it was.
    void leavingTheApplicationPauses_data() {
        QTest::addColumn<Qt::ApplicationState>("state");
        QTest::newRow("inactive") << Qt::ApplicationInactive;
        QTest::newRow("hidden") << Qt::ApplicationHidden;
        QTest::newRow("suspended") << Qt::ApplicationSuspended;
    }
    void leavingTheApplicationPauses() {
        QFETCH(Qt::ApplicationState, state);
        PlayerFixture f;
        f.open(f.file(QStringLiteral("video-881.mp4")));
        QTRY_VERIFY_WITH_TIMEOUT(playing(), slow);
        NetworkVideoPlayer* player = playing();

        // The signal is emitted by hand: receivers react as to a real change, while the
        // application's own state stays as it was.
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QTest::qWait(0);
        QVERIFY(player->isPlaying()); // not paused by coming back

        emit qGuiApp->applicationStateChanged(state);
        QTRY_VERIFY_WITH_TIMEOUT(!player->isPlaying(), slow);
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QTest::qWait(0);
        QVERIFY(!player->isPlaying()); // not resumed either: the student presses play
        // Pausing keeps the player loaded, so a press of play can carry on.
        QCOMPARE(player->status(), NetworkVideoPlayer::Status::Ready);
    }

    // However the page is left, its player is let go exactly once, and the lecture it belongs to
    // becomes the current one.
    void leavingDisposesOfThePlayerOnce_data() {
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("from the normal view") << false;
        QTest::newRow("from full screen") << true;
    }
    void leavingDisposesOfThePlayerOnce() {
        QFETCH(bool, fullScreen);
        PlayerFixture f;
        models::lecture_details::LectureDetailsModel lecture;
        // Set before the page opens; leaving must copy this id into currentLectureId.
        lecture.lecture.id = 408;
        f.course->lectureData = lecture;
        f.open(f.file(QStringLiteral("video-881.mp4")));
        QTRY_VERIFY_WITH_TIMEOUT(playing(), slow);
        // QPointer turns null when its object is deleted, so both can be checked after the page
        // has gone.
        QPointer<DefaultPlayer> page = playerPage();
        QPointer<QWidget> stage = named<QWidget>(page, "videoStage");
        if (fullScreen) {
            page->setFullScreen(true);
            QVERIFY(stage->isWindow());
        }

        // Unlike Escape, going back from full screen leaves the page itself, not just the
        // full-screen view.
        QVERIFY(engine::goBackOn(page));
        QTRY_VERIFY(!page);
        QVERIFY(!stage); // the full-screen window went with it
        // Counted after the page is destroyed, so a further dispose() from its destructor would be
        // noticed.
        QCOMPARE(f.disposals, 1);
        QCOMPARE(currentLectureId, 408);
        QCOMPARE(engine::navigator().currentRoute(), QStringLiteral("/"));
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestDefaultPlayer)
#include "tst_default_player.moc"
