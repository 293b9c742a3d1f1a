// Start-up time: from process start to the splash page shown (before its one-second wait), against a
// bare Qt Widgets program that shows one window, both measured in the same run, alternately.
//
//     bench_startup [rounds]        VASK_PROGRAM overrides where the Vask program is looked for.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <optional>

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
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Nothing answers here: the splash is shown before its first request.
    environment.insert(QStringLiteral("VASK_API_BASE"), QStringLiteral("http://127.0.0.1:9/public/api/"));

    QList<double> bare;
    QList<double> splash;
    for (int round = 0; round < rounds; ++round) {
        // A fresh home each round: every start is a first run.
        QTemporaryDir roundHome(home.filePath(QStringLiteral("round")));
        QProcessEnvironment e = environment;
        e.insert(QStringLiteral("HOME"), roundHome.path());
        e.insert(QStringLiteral("XDG_DATA_HOME"), roundHome.filePath(QStringLiteral("data")));
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), roundHome.filePath(QStringLiteral("config")));
        e.insert(QStringLiteral("XDG_CACHE_HOME"), roundHome.filePath(QStringLiteral("cache")));

        const auto b =
            timeToLine(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare")}, e, bareShown);
        const auto s = timeToLine(vask, {}, e, splashShown);
        if (!b) {
            std::printf("the bare program did not show its window\n");
            return 1;
        }
        if (!s) {
            std::printf("%s did not show the splash page (it is not the root page yet?)\n", qPrintable(vask));
            return 0;
        }
        bare.append(*b);
        splash.append(*s);
    }
    const double bareMs = median(bare);
    const double splashMs = median(splash);
    std::printf("bare window shown: %.1f ms (median of %d)\n", bareMs, rounds);
    std::printf("splash shown:      %.1f ms (median of %d)\n", splashMs, rounds);
    std::printf("ratio: %.2f (target under 1.50)\n", splashMs / bareMs);
    return 0;
}
