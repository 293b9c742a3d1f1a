// Start-up time (target: under 1.2 times the bare program): from process start to the splash page shown
// (before its one-second wait), against a bare Qt Widgets program that shows one window. Measured on two
// displays, each in the same run and alternately with the bare program: offscreen, and a real X server (an
// Xvfb of its own, when Xvfb is installed), where the OpenGL driver is there to be loaded.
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
const QByteArray splashShown = "Splash shown";

class BareWindow : public QWidget {
protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        std::fprintf(stderr, "%s\n", bareShown.constData());
        std::fflush(stderr);
    }
};

int runBare(int argc, char** argv) {
    QApplication app(argc, argv);
    BareWindow window;
    window.resize(600, 900);
    window.show();
    return app.exec();
}

// Milliseconds from starting `program` until it prints `marker`; nothing when it does not in time.
std::optional<double> timeToLine(const QString& program, const QStringList& arguments,
                                 const QProcessEnvironment& environment, const QByteArray& marker) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    QByteArray output;
    std::optional<double> elapsed;
    while (clock.elapsed() < 20000 && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(50);
        output += process.readAll();
        if (output.contains(marker)) {
            elapsed = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
    }
    process.kill();
    process.waitForFinished(3000);
    return elapsed;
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
    QList<double> bare;
    QList<double> splash;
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
    displays.push_back({QStringLiteral("offscreen"), offscreen, {}, {}});

    QString noX;
    const std::unique_ptr<OwnXServer> x = OwnXServer::start(noX);
    if (x) {
        QProcessEnvironment xcb = common;
        xcb.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        xcb.insert(QStringLiteral("DISPLAY"), x->display());
        displays.push_back({QStringLiteral("Xvfb %1").arg(x->display()), xcb, {}, {}});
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

            const auto b =
                timeToLine(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare")}, e, bareShown);
            const auto s = timeToLine(vask, {}, e, splashShown);
            if (!b) {
                std::printf("%s: the bare program did not show its window\n", qPrintable(display.name));
                return 1;
            }
            if (!s) {
                std::printf("%s: %s did not show the splash page\n", qPrintable(display.name),
                            qPrintable(vask));
                return 1;
            }
            display.bare.append(*b);
            display.splash.append(*s);
        }
    }

    for (const OnDisplay& display : displays) {
        const double bareMs = median(display.bare);
        const double splashMs = median(display.splash);
        std::printf("%s: bare window shown %.1f ms, splash shown %.1f ms (medians of %d): ratio %.2f "
                    "(target under 1.20)\n",
                    qPrintable(display.name), bareMs, splashMs, rounds, splashMs / bareMs);
    }
    if (!x)
        std::printf("X display: skipped, %s\n", qPrintable(noX));
    return 0;
}
