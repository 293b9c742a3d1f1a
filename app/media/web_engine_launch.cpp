#include "media/web_engine_launch.h"

#include <QCoreApplication>
#include <QProcess>

#include <unistd.h>

namespace {

// Whether Chromium's command line turns the sandbox off: "--no-sandbox" (or "-no-sandbox", with or
// without a value) before a bare "--", which ends the switches.
bool disablesSandbox(const QStringList& chromiumArguments) {
    for (const QString& argument : chromiumArguments) {
        if (argument == u"--")
            break;
        QStringView name(argument);
        if (name.startsWith(u"--"))
            name = name.mid(2);
        else if (name.startsWith(u'-'))
            name = name.mid(1);
        else
            continue;
        if (name.left(name.indexOf(u'=')) == u"no-sandbox")
            return true;
    }
    return false;
}

} // namespace

WebEngineLaunch WebEngineLaunch::current() {
    WebEngineLaunch launch;
    launch.root = getuid() == 0;
    launch.sandboxDisabled = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
    if (qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        launch.chromiumFlags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
    launch.arguments = QCoreApplication::arguments();
    return launch;
}

std::optional<QString> webEngineRefusal(const WebEngineLaunch& launch) {
    if (!launch.root || launch.sandboxDisabled)
        return std::nullopt;
    // Chromium is given the flags variable when it is set, else what follows "--webEngineArgs".
    QStringList chromium;
    if (launch.chromiumFlags) {
        chromium = QProcess::splitCommand(*launch.chromiumFlags);
    } else {
        for (qsizetype i = 0; i < launch.arguments.size(); ++i)
            if (launch.arguments[i].compare(u"--webEngineArgs", Qt::CaseInsensitive) == 0) {
                chromium = launch.arguments.mid(i + 1);
                break;
            }
    }
    if (disablesSandbox(chromium))
        return std::nullopt;
    return QStringLiteral("Qt WebEngine does not start as root with its sandbox on "
                          "(neither QTWEBENGINE_DISABLE_SANDBOX nor --no-sandbox is given)");
}
