/*
 * Plays short lists of items through a StoryController and the StoryView built on it, and checks
 * the index, the completions and the gestures. The items are plain widgets, told apart by object
 * name. The wake lock test needs a desktop to talk to: initTestCase starts a private D-Bus daemon,
 * puts FakeScreenSaver on it and sets haveBus, without which that test is skipped.
 */
#include "engine/power/wake_lock.h"
#include "engine/story/story_view.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace std::chrono_literals;
using engine::StoryController;
using engine::StoryItem;
using engine::StoryView;

namespace {

StoryItem item(const QString& name, std::chrono::milliseconds duration) {
    StoryItem i;
    i.duration = duration;
    // The name is copied into the lambda, which is called after this function has returned.
    i.view = [name](StoryController&) {
        auto* w = new QWidget;
        w->setObjectName(name);
        return w;
    };
    return i;
}

} // namespace

// Stands in for the desktop's screen saver on a private bus.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    QList<uint> held;
    // The last cookie given out. The first Inhibit returns 41, and a rise in this number shows
    // that a call has arrived.
    uint next = 40;

public slots:
    uint Inhibit(const QString&, const QString&) {
        held << ++next;
        return next;
    }
    void UnInhibit(uint cookie) { held.removeAll(cookie); }
};

class TestStoryEngine : public QObject {
    Q_OBJECT

    QProcess bus;
    bool haveBus = false;
    FakeScreenSaver saver;

private slots:
    void initTestCase() {
        // A private session bus before anything asks for one.
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            return;
        // With --nofork the daemon stays our child, so kill() ends it. It prints its address on
        // standard output, where the first line is read below.
        bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                  QStringLiteral("--print-address=1")});
        if (!bus.waitForReadyRead(10000))
            return;
        const QByteArray address = bus.readLine().trimmed();
        // Has to come before the first use of sessionBus(), which connects once and keeps that
        // connection.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        // The screen saver gets a named connection of its own, apart from the session connection.
        QDBusConnection server =
            QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("saver"));
        // Skipped when the application had its bus before this.
        haveBus = QDBusConnection::sessionBus().isConnected() &&
                  server.registerService(QStringLiteral("org.freedesktop.ScreenSaver")) &&
                  server.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver,
                                        QDBusConnection::ExportAllSlots);
    }
    void cleanupTestCase() {
        // The connection is closed while the daemon still runs.
        QDBusConnection::disconnectFromBus(QStringLiteral("saver"));
        bus.kill();
        bus.waitForFinished();
    }

    // Items play in order, each for its own time, and the viewer completes once, after the last.
    void itemsPlayInOrderAndCompleteOnce() {
        StoryController controller;
        StoryView view(&controller);
        view.resize(200, 400);
        int completions = 0;
        view.setOnComplete([&completions] { ++completions; });
        view.setStoryItems({item(QStringLiteral("a"), 50ms), item(QStringLiteral("b"), 50ms)});
        QCOMPARE(view.currentView()->objectName(), QStringLiteral("a"));
        controller.play();
        QTRY_COMPARE(view.currentIndex(), 1);
        QCOMPARE(view.currentView()->objectName(), QStringLiteral("b"));
        QTRY_COMPARE(completions, 1);
        QVERIFY(view.storyItems().at(0).shown && view.storyItems().at(1).shown);
        // A next after the end must not complete the viewer again; the events are processed so
        // that a late second completion would be counted.
        controller.next();
        QCoreApplication::processEvents();
        QCOMPARE(completions, 1);
    }

    // Paused, an item does not end; next ends it at once; previous on the first starts it again.
    void controllerStepsAndPauses() {
        StoryController controller;
        StoryView view(&controller);
        int completions = 0;
        view.setOnComplete([&completions] { ++completions; });
        // Items of one hour cannot end by themselves during the test, so every step comes from a
        // call. The index goes 0, 0, 1, 0, 1, and the last next completes the viewer.
        view.setStoryItems({item(QStringLiteral("a"), 1h), item(QStringLiteral("b"), 1h)});
        controller.pause();
        controller.previous();
        QCOMPARE(view.currentIndex(), 0);
        controller.next();
        QCOMPARE(view.currentIndex(), 1);
        controller.previous();
        QCOMPARE(view.currentIndex(), 0);
        controller.next();
        controller.next();
        QCOMPARE(completions, 1);
        QVERIFY(view.isComplete());
    }

    // The viewer's own gestures: taps step, a downward swipe is reported; with the switch set the
    // viewer does neither.
    void gesturesStepAndSwipeUnlessTurnedOff_data() {
        QTest::addColumn<bool>("ignore");
        QTest::newRow("on") << false;
        QTest::newRow("off") << true;
    }
    void gesturesStepAndSwipeUnlessTurnedOff() {
        QFETCH(bool, ignore);
        StoryController controller;
        StoryView view(&controller);
        view.resize(300, 600);
        view.setIgnoreGestures(ignore);
        QList<engine::SwipeDirection> swipes;
        view.setOnVerticalSwipeComplete([&swipes](engine::SwipeDirection d) { swipes << d; });
        view.setStoryItems({item(QStringLiteral("a"), 1h), item(QStringLiteral("b"), 1h)});
        controller.play();
        QWidget* shown = view.currentView();
        // The item's widget lets the mouse through, so the gestures are left to the viewer.
        shown->setAttribute(Qt::WA_TransparentForMouseEvents);
        // x 250 of a width of 300 is in the right half, a step forward. The drag after it goes 300
        // pixels straight down.
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(250, 300));
        QCOMPARE(view.currentIndex(), ignore ? 0 : 1);
        QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(150, 100));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(150, 400));
        QCOMPARE(swipes, ignore ? QList<engine::SwipeDirection>{}
                                : QList<engine::SwipeDirection>{engine::SwipeDirection::Down});
        // The press and release must leave the story playing, with the gestures on or off.
        QCOMPARE(controller.state(), StoryController::PlaybackState::Play);
    }

    // The desktop keeps the display awake while the lock is held, and no longer once it is
    // released or destroyed, also when its answer comes after that.
    void wakeLockIsReleasedOnReleaseAndDestruction_data() {
        QTest::addColumn<QString>("end");
        QTest::newRow("release") << "release";
        QTest::newRow("destroyed") << "destroy";
        QTest::newRow("destroyed before the answer") << "early";
    }
    void wakeLockIsReleasedOnReleaseAndDestruction() {
        if (!haveBus)
            QSKIP("no dbus-daemon here");
        QFETCH(QString, end);
        auto lock = std::make_unique<engine::WakeLock>();
        lock->acquire(QStringLiteral("A story is playing"));
        QVERIFY(lock->isHeld());
        if (end == QLatin1String("early")) {
            // The lock is destroyed before the event loop has run, so the cookie can only arrive
            // afterwards and must still be given back.
            const uint before = saver.next;
            lock.reset();
            // Waited for first, because the held list is also empty before the inhibit arrives and
            // the next check would pass too soon.
            QTRY_VERIFY(saver.next > before); // the desktop saw the inhibit
            QTRY_VERIFY(saver.held.isEmpty());
            return;
        }
        // isHeld() is true as soon as the lock is acquired, but the cookie comes with the
        // desktop's answer.
        QTRY_VERIFY(lock->cookie().has_value());
        QCOMPARE(saver.held, QList<uint>{*lock->cookie()});
        if (end == QLatin1String("release"))
            lock->release();
        else
            lock.reset();
        QTRY_VERIFY(saver.held.isEmpty());
    }
};

QTEST_MAIN(TestStoryEngine)
#include "tst_story_engine.moc"
