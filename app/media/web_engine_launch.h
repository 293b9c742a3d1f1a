#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What Qt WebEngine reads of the process when it starts. Run as root, Chromium refuses to start with
// its sandbox on and ends the whole program (no error comes back to catch), so this is looked at
// before any WebEngine object is made.
struct WebEngineLaunch {
    bool root = false;
    // QTWEBENGINE_DISABLE_SANDBOX is set, to any value: WebEngine then starts without the sandbox.
    bool sandboxDisabled = false;
    // QTWEBENGINE_CHROMIUM_FLAGS, when set; it stands in for the program's arguments.
    std::optional<QString> chromiumFlags;
    // The program's arguments; those after "--webEngineArgs" go to Chromium.
    QStringList arguments;

    static WebEngineLaunch current();
};

// Why WebEngine would end the program at its start under `launch`; nullopt when it can start.
std::optional<QString> webEngineRefusal(const WebEngineLaunch& launch);
