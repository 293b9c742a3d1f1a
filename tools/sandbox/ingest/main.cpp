// vask-rtmp-ingest: nginx with its RTMP module on a free loopback port, beside vask-sandbox, for the
// live broadcast of the demo run and end-to-end tests. The first line it prints is
// "VASK_RTMP_BASE=rtmp://127.0.0.1:<port>/live"; it stops nginx when it is told to end.
#include "sandbox/rtmp_ingest.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    sandbox::RtmpIngest ingest;
    if (!ingest.start()) {
        std::fprintf(stderr, "vask-rtmp-ingest: %s\n", qPrintable(ingest.failure()));
        return 1;
    }
    std::fprintf(stdout, "VASK_RTMP_BASE=%s\n", qPrintable(ingest.base()));
    std::fflush(stdout);

    // The signal only writes a byte; the event loop ends and nginx is stopped on the way out.
    if (::pipe(signalPipe) != 0)
        return 1;
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    QTimer* watch = new QTimer(&app); // nginx ending by itself ends the helper
    QObject::connect(watch, &QTimer::timeout, &app, [&ingest] {
        if (!ingest.isRunning()) {
            std::fprintf(stderr, "vask-rtmp-ingest: nginx ended\n");
            QCoreApplication::exit(1);
        }
    });
    watch->start(500);
    const int status = app.exec();
    ingest.stop();
    return status;
}
