// A stand-in for the App library. With VASK_STUB_MODE=close it shows the window, asks for the screen
// size, prints the answer and closes the window; with VASK_STUB_MODE=opengl it prints whether the
// host made the process share OpenGL contexts and quits; otherwise it does nothing.
#include "engine/channel/method_channel.h"
#include "engine/host/host_view.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QTimer>
#include <QWidget>

#include <cstdio>

extern "C" __attribute__((visibility("default"))) void vaskAppMain(engine::HostView* host) {
    const QByteArray mode = qgetenv("VASK_STUB_MODE");
    if (mode == "opengl") {
        std::printf("share attribute: %s\nshare context: %s\n",
                    QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts) ? "on" : "off",
                    QOpenGLContext::globalShareContext() ? "made" : "none");
        std::fflush(stdout);
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        return;
    }
    if (mode != "close")
        return;
    host->window()->show();
    engine::MethodChannel(QStringLiteral("mac.screen.size"), host->messenger())
        .invokeMethod(QStringLiteral("get"), {}, [host](const engine::MethodResult& result) {
            std::printf("screen-size: %s\n", qPrintable(result.value.toString()));
            std::fflush(stdout);
            QTimer::singleShot(50, host->window(), [host] { host->window()->close(); });
        });
}
