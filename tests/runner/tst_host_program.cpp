/*
 * Checks the desktop host at two levels. The first tests call the runner's functions and build its
 * window and delegate inside the test process; the later ones start the built program as a child
 * and judge it by its output, exit code or memory map. Two of those children run beside the stub
 * library, which programWithStub copies next to them, and VASK_STUB_MODE picks what the stub does.
 * Each child uses the offscreen platform, so it needs no display, and works with temporary
 * directories that go when the test ends.
 */
#include "app_delegate.h"
#include "main_flutter_window.h"
#include "screen_size.h"
#include "view_controller.h"

#include "engine/channel/method_channel.h"
#include "engine/host/plugin_registry.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

#include <limits>

namespace {

// A copy of the real program in `dir` with the stand-in library beside it; empty when it cannot be
// placed there.
QString programWithStub(const QTemporaryDir& dir) {
    const QString program = dir.filePath(QStringLiteral("Vask"));
    // QFile::copy never overwrites, so this needs a directory that holds neither file yet. If
    // either copy fails the caller gets an empty path, which it checks before it starts anything.
    if (!QFile::copy(QStringLiteral(VASK_PROGRAM), program) ||
        !QFile::copy(QStringLiteral(STUB_APP_DIR "/libApp.so"), dir.filePath(QStringLiteral("libApp.so"))))
        return {};
    // The copy must be executable for its owner, or QProcess could not start it.
    QFile(program).setPermissions(QFile::ExeOwner | QFile::ReadOwner);
    return program;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot with a _data twin once
// for each row of that twin.
class TestHostProgram : public QObject {
    Q_OBJECT

private slots:
    void numbersAreShortestDecimalsWithAPoint_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 1440.0 << "1440.0";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("half") << 875.5 << "875.5";
        QTest::newRow("fraction") << 0.1 << "0.1";
        // 1750 / 3 has no finite decimal form. The text expected is the shortest one that reads
        // back as the same double, which is why it ends in 4 after a run of threes.
        QTest::newRow("repeating") << 1750.0 / 3 << "583.3333333333334";
        // General number formatting often turns to an exponent for values such as 1e7; the reply
        // must stay plain digits with a point, even for a whole number.
        QTest::newRow("large, no exponent") << 1e7 << "10000000.0";
        QTest::newRow("small, no exponent") << 0.0001 << "0.0001";
        // A value that is not a number must still give text that parses as a number, so it becomes
        // zero.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "0.0";
    }
    void numbersAreShortestDecimalsWithAPoint() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(runner::formatDecimal(value), text);
    }

    void replyWithoutAScreenIsZeros() {
        // With no screen both halves fall back to 0.0, and the reply keeps its shape of two
        // numbers with a comma between.
        QCOMPARE(runner::screenSizeReply(nullptr), QStringLiteral("0.0,0.0"));
    }

    void windowLoadKeepsTheFrameAndRegistersThePluginsInOrder() {
        QTemporaryDir empty;
        runner::MainFlutterWindow window(QRect(10, 20, 700, 500), Qt::Window);
        // The directory is empty, so there is no library to load. The window must still get its
        // view controller and its plugins, with isLibraryLoaded() reporting the failure.
        window.awakeFromNib(empty.path());
        QCOMPARE(window.geometry(), QRect(10, 20, 700, 500));
        QVERIFY(window.contentViewController());
        QVERIFY(!window.contentViewController()->isLibraryLoaded());

        namespace K = engine::PluginKind;
        // The list comparison covers order and length as well as content, so a plugin that is
        // added, dropped or moved in the registration must be changed here too.
        const QStringList expected{K::Connectivity,    K::WebViewWindow, K::WindowSizeLimits, K::DeviceInfo,
                                   K::Locales,         K::FileSaver,     K::FileSelector,     K::WindowClose,
                                   K::StorePurchases,  K::PackageInfo,   K::PathProvider,     K::PdfPrinting,
                                   K::PurchasesClient, K::Rive,          K::ScreenInfo,       K::Share,
                                   K::Preferences,     K::Sqlite,        K::PdfRender,        K::UrlLauncher,
                                   K::Wakelock,        K::WindowManager, K::WindowTitle};
        QCOMPARE(window.contentViewController()->plugins()->kinds(), expected);
        // The window manager facility has to be this very window, not merely some object, because
        // the comparison is of pointers.
        QCOMPARE(window.contentViewController()->plugins()->facility(K::WindowManager), &window);
    }

    void screenSizeChannelAnswersEveryMethodAlike_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariant>("arguments");
        QTest::newRow("get") << "get" << QVariant();
        QTest::newRow("another name") << "size" << QVariant();
        // Neither the method name nor the arguments may change the answer: the three rows expect
        // the same reply.
        QTest::newRow("with arguments") << "get" << QVariant(QVariantList{1, QStringLiteral("x")});
    }
    void screenSizeChannelAnswersEveryMethodAlike() {
        QFETCH(QString, method);
        QFETCH(QVariant, arguments);
        // The stub knows no mode called "idle", so its entry function returns at once and neither
        // shows the window nor quits the test process. The variable must be set before the library
        // can run and read it.
        qputenv("VASK_STUB_MODE", "idle");
        runner::MainFlutterWindow window(QRect(0, 0, 800, 600), Qt::Window);
        window.awakeFromNib(QStringLiteral(STUB_APP_DIR));
        QVERIFY2(window.contentViewController()->isLibraryLoaded(),
                 qPrintable(window.contentViewController()->loadError()));
        runner::AppDelegate delegate;
        // The delegate has no view controller until applicationDidFinishLaunching hands it the
        // window's own, so the messenger below can be reached only after that call.
        QVERIFY(!delegate.flutterViewController);
        delegate.applicationDidFinishLaunching(window);
        QCOMPARE(delegate.flutterViewController, window.contentViewController());

        const engine::MethodChannel channel(QStringLiteral("mac.screen.size"),
                                            delegate.flutterViewController->messenger());
        // waitFor spins an event loop until the task is done, so the reply may arrive later than
        // the call.
        const engine::MethodResult result = QCoro::waitFor(channel.invoke(method, arguments));
        QVERIFY(result.isSuccess());
        // The expected text is worked out from the same main screen, so the test holds on a
        // machine with any screen size. The comma check then confirms that the text has two parts.
        QCOMPARE(result.value.toString(), runner::screenSizeReply(runner::mainScreen()));
        QVERIFY(result.value.toString().contains(u','));
    }

    void terminatesAfterTheLastWindow() {
        runner::AppDelegate delegate;
        // The answer must not depend on the sender, so it is asked once with null and once with
        // the application object.
        QVERIFY(delegate.applicationShouldTerminateAfterLastWindowClosed(nullptr));
        QVERIFY(delegate.applicationShouldTerminateAfterLastWindowClosed(QCoreApplication::instance()));
    }

    // The real program, with the stand-in library beside it, ends when its window closes.
    void programEndsWhenItsLastWindowCloses() {
        QTemporaryDir dir;
        const QString program = programWithStub(dir);
        QVERIFY(!program.isEmpty());

        QProcess process;
        auto environment = QProcessEnvironment::systemEnvironment();
        // In this mode the stub closes the window 50 ms after it prints the size. Nothing in the
        // stub calls quit, so the child ends by itself only if the host quits after its last
        // window.
        environment.insert(QStringLiteral("VASK_STUB_MODE"), QStringLiteral("close"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // A home inside the temporary directory keeps the child's files away from those of the
        // user who runs the tests.
        environment.insert(QStringLiteral("HOME"), dir.path());
        process.setProcessEnvironment(environment);
        process.start(program, {});
        QVERIFY(process.waitForFinished(20000));
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        const QString output = QString::fromUtf8(process.readAllStandardOutput());
        // MultilineOption lets ^ and $ match at line ends, so other output may surround the line.
        // "screen-size: 800.0,600.0" matches; "screen-size: 800,600" does not, as each number
        // needs its point.
        QVERIFY2(QRegularExpression(QStringLiteral("^screen-size: \\d+\\.\\d+,\\d+\\.\\d+$"),
                                    QRegularExpression::MultilineOption)
                     .match(output)
                     .hasMatch(),
                 qPrintable(output));
    }

    // Sharing OpenGL contexts loads the OpenGL driver, which under X takes longer than the rest of the
    // start-up: the host leaves it to the library's first web view.
    void programHandsOverWithoutSharedOpenGL() {
        QTemporaryDir dir;
        const QString program = programWithStub(dir);
        QVERIFY(!program.isEmpty());

        QProcess process;
        auto environment = QProcessEnvironment::systemEnvironment();
        // In this mode the stub reports what the host had set up before handing over, then quits
        // through a zero timer, which fires once the event loop runs.
        environment.insert(QStringLiteral("VASK_STUB_MODE"), QStringLiteral("opengl"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), dir.path());
        process.setProcessEnvironment(environment);
        process.start(program, {});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 0);
        const QByteArray output = process.readAllStandardOutput();
        QVERIFY2(output.contains("share attribute: off\n"), output.constData());
        QVERIFY2(output.contains("share context: none\n"), output.constData());
    }

    // The real program with its real library: what only later pages need is not loaded before the
    // first frame (each such library costs that frame milliseconds).
    void splashComesWithoutTheLibrariesOfLaterPages() {
        QTemporaryDir home;
        QProcess process;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home.path());
        // The XDG variables take precedence over HOME, so values inherited from the user's session
        // would lead the child out of the temporary directory.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        // Nothing answers there: the splash stays, with its failure once the start-up gives up.
        environment.insert(QStringLiteral("VASK_API_BASE"), QStringLiteral("http://127.0.0.1:9/public/api/"));
        process.setProcessEnvironment(environment);
        // With both channels merged the splash line is found whichever one it is written to, and
        // error text shows up in the failure message.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(VASK_PROGRAM), {});
        QByteArray output;
        // Output is gathered across calls because the marker may arrive split between two reads.
        // The end of the process also stops the wait, so an early crash fails at once instead of
        // after 20 seconds.
        const auto splashOrEnd = [&] {
            output += process.readAll();
            return output.contains("Splash shown\n") || process.state() == QProcess::NotRunning;
        };
        QTRY_VERIFY_WITH_TIMEOUT(splashOrEnd(), 20000);
        // The map lists the files mapped into the child and exists only while it runs, so it is
        // read before the kill. The results are checked after it.
        QFile maps(QStringLiteral("/proc/%1/maps").arg(process.processId()));
        const bool read = maps.open(QIODevice::ReadOnly);
        const QByteArray mapped = read ? maps.readAll() : QByteArray();
        process.kill();
        process.waitForFinished(5000);
        QVERIFY2(output.contains("Splash shown\n"), output.constData());
        // Finding libApp.so shows that the map was read and belongs to a program that loaded its
        // library. Without this, an empty map would pass the checks below.
        QVERIFY(read && mapped.contains("libApp.so"));
        // These are prefixes searched as plain text, so "libQt6WebEngine" also catches
        // libQt6WebEngineCore and libQt6WebEngineWidgets.
        for (const char* later : {"libQt6Charts", "libQt6OpenGL", "libQt6Pdf", "libQt6WebEngine",
                                  "libQt6Multimedia", "libVaskChart", "libVaskPdf", "libVaskMedia"})
            QVERIFY2(!mapped.contains(later), later);
    }

    // Only the program is copied here, without libApp.so beside it. It must end by itself with
    // code 1 and give the reason on standard error.
    void programWithoutItsLibrarySaysWhyAndFails() {
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("Vask"));
        QVERIFY(QFile::copy(QStringLiteral(VASK_PROGRAM), program));
        QFile(program).setPermissions(QFile::ExeOwner | QFile::ReadOwner);
        QProcess process;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(program, {});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(process.readAllStandardError().contains("cannot start the App library"));
    }
};

// Creates the application object before the slots run; the windows and the event loop used above
// depend on it.
QTEST_MAIN(TestHostProgram)
#include "tst_host_program.moc"
