// vask-sandbox: serves the Vask API on 127.0.0.1 from seed data, for the demo run and end-to-end
// tests. The first line it prints is "VASK_SANDBOX_API=<base address>", for scripts to read.
#include "sandbox/http_front.h"
#include "sandbox/pictures.h"
#include "sandbox/sandbox.h"
#include "sandbox/seed.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTcpServer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Flushed after each line because stdout is buffered in blocks when it goes to a pipe, and a
// script waiting for the address would not see it.
void say(const QString& line) {
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    // Pictures are drawn without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform in this constructor, so the variable has to be set before it; a value
    // from the caller is kept. Drawing the pictures below needs the application object to exist.
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("vask-sandbox"));

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("A local stand-in of the Vask API server."));
    options.addHelpOption();
    options.addOption({QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1; 0 picks a free one."),
                       QStringLiteral("port"), QStringLiteral("0")});
    options.addOption({QStringLiteral("seed"), QStringLiteral("Folder of the seed JSON files."),
                       QStringLiteral("dir"), QStringLiteral(VASK_SANDBOX_SEED_DIR)});
    options.addOption({QStringLiteral("quiet"), QStringLiteral("Do not print each request.")});
    options.addOption({QStringLiteral("page-size"),
                       QStringLiteral("Entries of a course or package page, whatever the client asks."),
                       QStringLiteral("n"), QStringLiteral("0")});
    options.addOption(
        {QStringLiteral("uploads"),
         QStringLiteral("Folder the files teachers send are kept in; a fresh one, removed at the "
                        "end, when not given."),
         QStringLiteral("dir")});
    options.addOption({QStringLiteral("rtmp-base"),
                       QStringLiteral("Where live lectures are sent (the ingest's address)."),
                       QStringLiteral("url"), QStringLiteral("rtmp://127.0.0.1:1935/live")});
    options.addOption(
        {QStringLiteral("files"),
         QStringLiteral("Folder for the lecture files uploaded during the run; a temporary one by default."),
         QStringLiteral("dir")});
    // Ends the program by itself for the help option and for options it does not know.
    options.process(app);

    auto* tcp = new QTcpServer; // the front below takes it over
    // Listening comes before the seed is loaded because the seed needs the origin, and with port 0
    // the number is known only once the socket listens. Text that is no number also reads as 0.
    if (!tcp->listen(QHostAddress::LocalHost, quint16(options.value(QStringLiteral("port")).toUInt()))) {
        std::fprintf(stderr, "vask-sandbox: cannot listen: %s\n", qPrintable(tcp->errorString()));
        return 1;
    }
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(tcp->serverPort());

    sandbox::Seed seed;
    QString error;
    if (!seed.load(options.value(QStringLiteral("seed")), origin, &error)) {
        std::fprintf(stderr, "vask-sandbox: seed: %s\n", qPrintable(error));
        return 1;
    }
    sandbox::Pictures pictures;
    // Done while the seed is still here, as it is moved into the Sandbox below.
    pictures.drawAll(seed.pictures,
                     sandbox::pictureKeys({seed.app, seed.categories, seed.accounts, seed.teachers,
                                           seed.courses, seed.packages, seed.stories}));
    // Kept for the list printed at the end, when the seed has been moved away.
    const QJsonArray accounts = seed.accounts;
    sandbox::Sandbox api(std::move(seed));
    api.state().console = [](const QString& line) { say(QStringLiteral("sms: ") + line); };
    // A negative number or text that is no number becomes 0, the same as the option's default.
    api.state().catalogPageSize = qMax(0, options.value(QStringLiteral("page-size")).toInt());
    // Lives until main returns and removes its folder then, so uploads stay readable as long as
    // the event loop runs.
    QTemporaryDir runUploads;
    api.state().uploadFolder = options.isSet(QStringLiteral("uploads"))
                                   ? options.value(QStringLiteral("uploads"))
                                   : runUploads.path();
    api.state().rtmpBase = options.value(QStringLiteral("rtmp-base"));
    api.state().runFolderPath = options.value(QStringLiteral("files"));

    // Declared after the Sandbox and the pictures, so it is destroyed before them; it holds
    // references to both.
    sandbox::HttpFront front(api, pictures);
    front.bind(tcp);
    if (!options.isSet(QStringLiteral("quiet")))
        front.onRequest = [](const QString& line) { say(line); };

    // Nothing may be printed with say() before this line, as scripts read the address from the
    // first one. Request and sms lines can follow only once requests are handled in the event
    // loop.
    say(QStringLiteral("VASK_SANDBOX_API=%1/public/api/").arg(origin));
    // The default address is in use even when the option is not given; it is just not announced.
    if (options.isSet(QStringLiteral("rtmp-base")))
        say(QStringLiteral("live videos: ingest at %1").arg(options.value(QStringLiteral("rtmp-base"))));
    // Role 2 is printed as teacher and any other as student. All fields go in with one arg call,
    // so a percent sign in a password is not taken for a marker.
    for (const QJsonValue& a : accounts)
        say(QStringLiteral("account: %1 +%2 %3 password %4 (%5 %6)")
                .arg(a["role_id"].toInt() == 2 ? QStringLiteral("teacher") : QStringLiteral("student"),
                     a["phone_code"].toString(), a["phone"].toString(), a["password"].toString(),
                     a["first_name"].toString(), a["last_name"].toString()));
    return app.exec();
}
