// Start-up time (target: under 1.2 times the bare program, on the first frame drawn): from process start
// to the splash page shown (before its one-second wait) and to its first frame drawn, against a bare Qt
// Widgets program that shows one window and draws it. "Shown" is the show event, before the window system
// has the window; "drawn" is the first paint: what is on screen, the same point in both programs. Both pay
// Qt's AT-SPI bridge (a session-bus connection, or a D-Bus autolaunch without a bus) before their first
// frame, but only Vask before its show event: the bridge comes with a program's first accessibility event,
// the bare window's own show, just after its show event, and the start of Vask's event loop, before its
// splash is built. Measured on two displays, each in the same run and alternately with the bare program:
// offscreen, and a real X server (an Xvfb of its own, when Xvfb is installed), where the OpenGL driver is
// there to be loaded.
//
//     bench_startup [rounds]        VASK_PROGRAM overrides where the Vask program is looked for.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

const QByteArray bareShown = "bare window shown";
const QByteArray bareDrawn = "bare window drawn";
const QByteArray splashShown = "Splash shown";
const QByteArray splashDrawn = "Splash drawn";

void say(const QByteArray& line) {
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
}

class BareWindow : public QWidget {
protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        say(bareShown);
    }
    void paintEvent(QPaintEvent* event) override {
        QWidget::paintEvent(event);
        if (!m_drawn)
            say(bareDrawn);
        m_drawn = true;
    }

private:
    bool m_drawn = false;
};

int runBare(int argc, char** argv) {
    QApplication app(argc, argv);
    BareWindow window;
    window.resize(600, 900);
    window.show();
    return app.exec();
}

struct Times {
    double shown = 0;
    double drawn = 0;
};

// Milliseconds from starting `program` until it prints `shown` and then `drawn`; nothing when it does
// not print both in time.
std::optional<Times> timeToLines(const QString& program, const QStringList& arguments,
                                 const QProcessEnvironment& environment, const QByteArray& shown,
                                 const QByteArray& drawn) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    QByteArray output;
    std::optional<double> shownAt;
    std::optional<Times> times;
    while (clock.elapsed() < 20000 && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(50);
        output += process.readAll();
        const double now = double(clock.nsecsElapsed()) / 1e6;
        if (!shownAt && output.contains(shown))
            shownAt = now;
        if (shownAt && output.contains(drawn)) {
            times = Times{*shownAt, now};
            break;
        }
    }
    process.kill();
    process.waitForFinished(3000);
    return times;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// An X server of the bench's own on a display number it picks itself (-displayfd), gone with this
// object. Null when Xvfb is not installed or does not start.
class OwnXServer {
public:
    static std::unique_ptr<OwnXServer> start(QString& why) {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty()) {
            why = QStringLiteral("Xvfb is not installed");
            return nullptr;
        }
        auto server = std::unique_ptr<OwnXServer>(new OwnXServer);
        // The display number comes on its standard output, once it accepts connections. -noreset: by
        // default the server resets when its last client leaves, and each program started right after
        // another would wait for that; a desktop's server never does (its window manager stays).
        server->m_process.setProcessChannelMode(QProcess::SeparateChannels);
        server->m_process.setStandardErrorFile(QProcess::nullDevice());
        server->m_process.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                          QStringLiteral("-screen"), QStringLiteral("0"),
                                          QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                          QStringLiteral("tcp"), QStringLiteral("-noreset")});
        QByteArray number;
        QElapsedTimer clock;
        clock.start();
        while (!number.endsWith('\n') && clock.elapsed() < 10000 &&
               server->m_process.state() != QProcess::NotRunning) {
            server->m_process.waitForReadyRead(100);
            number += server->m_process.readAllStandardOutput();
        }
        bool ok = false;
        const int display = number.trimmed().toInt(&ok);
        if (!ok) {
            why = QStringLiteral("Xvfb did not start");
            return nullptr;
        }
        server->m_display = QStringLiteral(":%1").arg(display);
        return server;
    }

    ~OwnXServer() {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }

    QString display() const { return m_display; }

private:
    OwnXServer() = default;

    QProcess m_process;
    QString m_display;
};

struct OnDisplay {
    QString name;
    QProcessEnvironment environment;
    QList<double> bareShown;
    QList<double> splashShown;
    QList<double> bareDrawn;
    QList<double> splashDrawn;
};

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "--bare")
        return runBare(argc, argv);

    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 7;
    QString vask = qEnvironmentVariable("VASK_PROGRAM");
    if (vask.isEmpty())
        vask = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Vask"));

    QTemporaryDir home;
    QProcessEnvironment common = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS",
                             "QT_QPA_PLATFORM", "VASK_STARTUP_TRACE"})
        common.remove(QLatin1String(name));
    // Nothing answers here: the splash is shown before its first request.
    common.insert(QStringLiteral("VASK_API_BASE"), QStringLiteral("http://127.0.0.1:9/public/api/"));

    std::vector<OnDisplay> displays;
    QProcessEnvironment offscreen = common;
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    displays.push_back({QStringLiteral("offscreen"), offscreen, {}, {}, {}, {}});

    QString noX;
    const std::unique_ptr<OwnXServer> x = OwnXServer::start(noX);
    if (x) {
        QProcessEnvironment xcb = common;
        xcb.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        xcb.insert(QStringLiteral("DISPLAY"), x->display());
        displays.push_back({QStringLiteral("Xvfb %1").arg(x->display()), xcb, {}, {}, {}, {}});
    }

    for (int round = 0; round < rounds; ++round) {
        for (OnDisplay& display : displays) {
            // A fresh home each start: every start is a first run.
            QTemporaryDir roundHome(home.filePath(QStringLiteral("round")));
            QProcessEnvironment e = display.environment;
            e.insert(QStringLiteral("HOME"), roundHome.path());
            e.insert(QStringLiteral("XDG_DATA_HOME"), roundHome.filePath(QStringLiteral("data")));
            e.insert(QStringLiteral("XDG_CONFIG_HOME"), roundHome.filePath(QStringLiteral("config")));
            e.insert(QStringLiteral("XDG_CACHE_HOME"), roundHome.filePath(QStringLiteral("cache")));

            const auto b = timeToLines(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare")}, e,
                                       bareShown, bareDrawn);
            const auto s = timeToLines(vask, {}, e, splashShown, splashDrawn);
            if (!b) {
                std::printf("%s: the bare program did not show its window\n", qPrintable(display.name));
                return 1;
            }
            if (!s) {
                std::printf("%s: %s did not show the splash page\n", qPrintable(display.name),
                            qPrintable(vask));
                return 1;
            }
            display.bareShown.append(b->shown);
            display.splashShown.append(s->shown);
            display.bareDrawn.append(b->drawn);
            display.splashDrawn.append(s->drawn);
        }
    }

    for (const OnDisplay& display : displays) {
        const double bareMs = median(display.bareShown);
        const double splashMs = median(display.splashShown);
        std::printf("%s: bare window shown %.1f ms, splash shown %.1f ms (medians of %d): ratio %.2f\n",
                    qPrintable(display.name), bareMs, splashMs, rounds, splashMs / bareMs);
        const double bareDrawnMs = median(display.bareDrawn);
        const double splashDrawnMs = median(display.splashDrawn);
        std::printf("%s: bare window drawn %.1f ms, splash drawn %.1f ms (medians of %d): ratio %.2f "
                    "(target under 1.20)\n",
                    qPrintable(display.name), bareDrawnMs, splashDrawnMs, rounds,
                    splashDrawnMs / bareDrawnMs);
    }
    if (!x)
        std::printf("X display: skipped, %s\n", qPrintable(noX));
    return 0;
}
