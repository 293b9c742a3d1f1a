#include "app_delegate.h"

#include "main_flutter_window.h"
#include "screen_size.h"
#include "view_controller.h"

#include "engine/channel/method_channel.h"

namespace runner {

void AppDelegate::applicationDidFinishLaunching(MainFlutterWindow& mainWindow) {
    flutterViewController = mainWindow.contentViewController();
    if (!flutterViewController)
        return;
    // The messenger keeps the handler for the life of the process. Every method gets the same reply.
    engine::MethodChannel(QStringLiteral("mac.screen.size"), flutterViewController->messenger())
        .setMethodCallHandler([](const engine::MethodCall&, const engine::MethodResultCallback& result) {
            result(engine::MethodResult::success(screenSizeReply(mainScreen())));
        });
    // The channel is open before the library's first turn of the event loop.
    flutterViewController->run();
}

bool AppDelegate::applicationShouldTerminateAfterLastWindowClosed(const QCoreApplication*) const {
    return true;
}

} // namespace runner
