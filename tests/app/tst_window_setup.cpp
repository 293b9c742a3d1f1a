/*
 * Tests how the main window gets its size at start-up, using a fake host and a real widget. A host
 * answer travels from the method channel through parseScreenSize and setupWindowSize into the
 * global lockedWindowSize, and from there to the widget's size, limits and position. The later
 * cases skip the channel: they call setScreenSize directly and then maximise, lock again or refit
 * the window. In the window cases a TestHost is attached before the window manager is used.
 */
#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "main.h"

#include "engine/channel/method_channel.h"
#include "engine/host/host.h"
#include "engine/window/window_manager.h"
#include "support/test_host.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace std::chrono_literals;

namespace {
// How the host answers: with a text, with a non-text value, or not at all.
enum class Answer { Text, Number, NoHandler, Never };
} // namespace
// QTest's addColumn and QFETCH carry the enum as a Qt meta type. The macro specialises a template
// at global scope, so it cannot move into the anonymous namespace above.
Q_DECLARE_METATYPE(Answer)

class TestWindowSetup : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this before each test function and each data row. The locked size is global, so a
    // value left by one row would otherwise satisfy the check for a size in the next.
    void init() { lockedWindowSize.reset(); }

    void parsesTheFirstAndLastPieces_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("two pieces") << "1440.0,875.0" << true << 1440.0 << 875.0;
        QTest::newRow("fractional") << "1440.0,875.5" << true << 1440.0 << 875.5;
        QTest::newRow("three pieces") << "1440.0,12.0,875.0" << true << 1440.0 << 875.0;
        // A single piece is both the first and the last, so it serves as width and height.
        QTest::newRow("one piece") << "875.0" << true << 875.0 << 875.0;
        QTest::newRow("empty") << "" << false << 0.0 << 0.0;
        QTest::newRow("words") << "wide,tall" << false << 0.0 << 0.0;
        // The last piece here is the empty text after the comma, and the answer is refused instead
        // of falling back to 1440.
        QTest::newRow("trailing comma") << "1440.0," << false << 0.0 << 0.0;
        // Qt's own number parsing accepts "inf" as a double, so being a number is not enough: the
        // size must also be finite.
        QTest::newRow("infinite") << "inf,inf" << false << 0.0 << 0.0;
    }
    void parsesTheFirstAndLastPieces() {
        QFETCH(QString, answer);
        QFETCH(bool, readable);
        const auto size = parseScreenSize(answer);
        QCOMPARE(size.has_value(), readable);
        // A failed QCOMPARE returns from the function, so the optional is read only when it holds
        // a value.
        if (readable) {
            QFETCH(double, width);
            QFETCH(double, height);
            QCOMPARE(size->first, width);
            QCOMPARE(size->second, height);
        }
    }

    void windowFollowsTheHostsAnswer_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("lockedWidth");
        QTest::addColumn<double>("lockedHeight");
        QTest::addColumn<QString>("consoleLine");
        // The height is the screen's and the width follows from it at 920 to 1380, which is 2 to
        // 3: 875 high gives about 583.33 wide.
        QTest::newRow("screen of 1440 by 875")
            << Answer::Text << "1440.0,875.0" << 875.0 * 920 / 1380 << 875.0 << QString();
        QTest::newRow("three pieces")
            << Answer::Text << "1440.0,1.0,875.0" << 875.0 * 920 / 1380 << 875.0 << QString();
        // 690 × 920 / 1380 is 460, although the screen is said to be only 10 wide.
        QTest::newRow("width plays no part") << Answer::Text << "10.0,690.0" << 460.0 << 690.0 << QString();
        // From here on each row falls back to 600 by 900, the same 2 to 3 shape, and names the
        // console line that tells why.
        QTest::newRow("unreadable") << Answer::Text << "garbage" << 600.0 << 900.0
                                    << "Can't fetch the method: 'unreadable answer \"garbage\"'.";
        // This answer parses as two numbers, so it fails at a later check than "garbage" and has
        // its own message.
        QTest::newRow("no screen") << Answer::Text << "0.0,0.0" << 600.0 << 900.0
                                   << "Can't fetch the method: 'no visible screen area in \"0.0,0.0\"'.";
        QTest::newRow("not a text") << Answer::Number << "" << 600.0 << 900.0
                                    << "Can't fetch the method: 'unreadable answer \"1440\"'.";
        QTest::newRow("no handler") << Answer::NoHandler << "" << 600.0 << 900.0
                                    << "Can't fetch the method: 'MissingPluginException(No implementation "
                                       "found for method get on channel "
                                       "mac.screen.size)'.";
        // The 50 ms in this text is the limit passed to setupWindowSize in the test below; change
        // both together.
        QTest::newRow("no answer") << Answer::Never << "" << 600.0 << 900.0
                                   << "Can't fetch the method: 'no answer within 50 ms'.";
    }
    void windowFollowsTheHostsAnswer() {
        QFETCH(Answer, answer);
        QFETCH(QString, text);
        QFETCH(double, lockedWidth);
        QFETCH(double, lockedHeight);
        QFETCH(QString, consoleLine);

        testing::TestHost host;
        engine::attachHost(&host);
        const engine::MethodChannel channel(QString::fromLatin1(screenSizeChannel), host.messenger());
        QStringList methods;
        // Keeps the callbacks without calling them, so the request stays open until the time limit
        // ends it.
        std::vector<engine::MethodResultCallback> unanswered;
        if (answer != Answer::NoHandler)
            channel.setMethodCallHandler(
                [&](const engine::MethodCall& call, const engine::MethodResultCallback& r) {
                    methods << call.method;
                    if (answer == Answer::Text)
                        r(engine::MethodResult::success(text));
                    else if (answer == Answer::Number)
                        r(engine::MethodResult::success(1440));
                    else
                        unanswered.push_back(r);
                });
        // This also asserts: QTest fails the case if the announced message never comes. It has to
        // stand before the setup starts, or the message could pass unseen.
        if (!consoleLine.isEmpty())
            QTest::ignoreMessage(QtInfoMsg, qPrintable(consoleLine));

        QVERIFY(!host.window()->isVisible());
        // The setup is not awaited here. The retries below run the event loop, which lets the
        // answer or the time limit arrive, and the window becoming visible marks the end of the
        // sizing.
        engine::detach(this, setupWindowSize(50ms));
        QTRY_VERIFY(host.window()->isVisible());

        // One request only, and no other method. Without a handler nothing records the calls.
        if (answer != Answer::NoHandler)
            QCOMPARE(methods, QStringList{QStringLiteral("get")});
        QVERIFY(lockedWindowSize);
        // The height the frame leaves (the offscreen platform draws a thin one too).
        const QMargins frame = engine::windowManager()->frameMargins();
        // The frame comes off the height, and the width shrinks by the same factor to keep the
        // shape. With a frame of 10 in all, 460 by 690 would become about 453.33 by 680.
        const double framed = lockedHeight - frame.top() - frame.bottom();
        QVERIFY(qFuzzyCompare(lockedWindowSize->width(), lockedWidth * framed / lockedHeight));
        QVERIFY(qFuzzyCompare(lockedWindowSize->height(), framed));
        QWidget* window = host.window();
        QCOMPARE(window->size(), lockedWindowSize->toSize());
        QCOMPARE(window->windowTitle(), QStringLiteral("Vask"));
        QCOMPARE(window->minimumSize(), window->maximumSize()); // not resizable
        QVERIFY(!window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        // The frame geometry is compared, so the window with its frame is what sits in the middle;
        // the horizontal and vertical offsets together may reach 4 pixels.
        const QPoint screenCentre = window->screen()->availableGeometry().center();
        const QPoint windowCentre = window->frameGeometry().center();
        QVERIFY2((windowCentre - screenCentre).manhattanLength() <= 4, // the frame appears at show
                 qPrintable(QStringLiteral("window centre %1,%2, screen centre %3,%4")
                                .arg(windowCentre.x())
                                .arg(windowCentre.y())
                                .arg(screenCentre.x())
                                .arg(screenCentre.y())));
    }

    void maximisingAndLockingAgainRestoresTheLockedSize() {
        testing::TestHost host;
        engine::attachHost(&host);
        QCoro::waitFor(setScreenSize(1440, 690));
        // 460 × 690 less the offscreen platform's thin frame.
        const QMargins frame = engine::windowManager()->frameMargins();
        const QSize locked =
            QSizeF(460.0 * (690 - frame.top() - frame.bottom()) / 690, 690 - frame.top() - frame.bottom())
                .toSize();
        QCOMPARE(host.window()->size(), locked);

        // Maximising has to lift the lock, since equal minimum and maximum sizes would hold the
        // window at its locked size.
        QCoro::waitFor(maximizeWindow());
        QVERIFY(engine::windowManager()->isResizable());
        QVERIFY(engine::windowManager()->isMaximizable());

        engine::windowManager()->unmaximize();
        QCoro::waitFor(lockWindow());
        QCOMPARE(host.window()->size(), locked);
        QVERIFY(!engine::windowManager()->isResizable());
        QVERIFY(!engine::windowManager()->isMaximizable());
    }

    // Under a window manager's title bar a window of the screen's whole visible height loses its bottom.
    void aFramedWindowFitsTheVisibleHeight() {
        testing::TestHost host;
        engine::attachHost(&host);
        QCoro::waitFor(setScreenSize(1440, 875));
        const QMargins own = engine::windowManager()->frameMargins();
        QCOMPARE(host.window()->height(), 875 - own.top() - own.bottom());

        // 875 less 22 and 1 leaves 852, and two thirds of that is 568. The side borders do not
        // enter the width.
        fitWindowToFrame(QMargins(1, 22, 1, 1));
        QCOMPARE(host.window()->size(), QSize(568, 852));
        QCOMPARE(lockedWindowSize->toSize(), QSize(568, 852));
        QCOMPARE(host.window()->minimumSize(), host.window()->maximumSize()); // still locked

        // A frame reported again measures from the screen, not from the smaller window.
        fitWindowToFrame(QMargins(1, 22, 1, 1));
        // Measured from the 852-high window, the second call would give 829 high and about 553
        // wide.
        QCOMPARE(host.window()->size(), QSize(568, 852));

        // Locking again after a maximised spell keeps the fitted size.
        QCoro::waitFor(maximizeWindow());
        engine::windowManager()->unmaximize();
        QCoro::waitFor(lockWindow());
        QCOMPARE(host.window()->size(), QSize(568, 852));
    }

    void closeRequestIsInterceptedWhileAsked() {
        testing::TestHost host;
        engine::attachHost(&host);
        host.window()->show();
        int requests = 0;
        connect(engine::windowManager(), &engine::WindowManager::closeRequested, this, [&] { ++requests; });

        engine::windowManager()->setPreventClose(true);
        // QWidget::close returns false when the close event is ignored, so the window stays and
        // only the signal tells of the request.
        QVERIFY(!host.window()->close());
        QVERIFY(host.window()->isVisible());
        QCOMPARE(requests, 1);

        engine::windowManager()->setPreventClose(false);
        QVERIFY(host.window()->close());
        // Still one: a close that is let through raises no closeRequested.
        QCOMPARE(requests, 1);
    }
};

QTEST_MAIN(TestWindowSetup)
#include "tst_window_setup.moc"
