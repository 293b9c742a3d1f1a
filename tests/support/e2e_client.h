#pragma once

#include "support/e2e_desktop.h"
#include "support/e2e_process.h"
#include "support/e2e_sandbox.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <optional>

namespace testing {

// The real Vask program for an end-to-end test: offscreen, pointed at a running E2eSandbox, with a
// fresh temporary home (HOME, the XDG folders, TMPDIR) per start and no session bus (credentials stay
// in the in-memory fallback, not in the machine's keyring). The destructor stops it.
//
//     testing::E2eClient vask(testing::E2eClient::Options{.program = VASK_PROGRAM}, sandbox);
//     QVERIFY2(vask.start(), qPrintable(vask.failure()));
//     QVERIFY2(vask.waitForRequest(QStringLiteral("version/is_live"), 20s), qPrintable(vask.console()));
//
// With a desktop it runs as a person runs it instead: its window on that X display, the session bus
// the test runs in (with its keyring), its accessibility tree published over AT-SPI; with a home it
// keeps its stores in that folder, so that a later client starts again over them.
//
// With VASK_E2E_GDB set in the test's environment Vask runs under gdb, which prints the backtraces
// of a crash into the console.
//
// Console lines keep Qt's usual form; warnings, critical and fatal messages start with
// "warning: ", "critical: " and "fatal: ".
class E2eClient {
public:
    struct Options {
        QString program;                // the built Vask, beside its libApp.so
        QString home;                   // empty: a fresh temporary home, removed with the client
        const E2eDesktop* desktop = {}; // none: offscreen, without a session bus
    };

    E2eClient(Options options, E2eSandbox& sandbox);

    // Starts it, once per client. False, with failure() saying why, when it did not start.
    bool start();
    // Terminates it, and kills it after grace (the destructor does too). True if it was running
    // until then, that is, it had not ended by itself.
    bool stop(std::chrono::milliseconds grace = std::chrono::seconds(3)) { return m_process.stop(grace); }

    bool isRunning() const { return m_process.isRunning(); }
    qint64 processId() const { return m_process.processId(); } // also its process group
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    int exitCode() const { return m_process.exitCode(); }

    // The home of this client; its stores are under dataHome() and configHome() in the program's
    // folder ("Vask"). A temporary one is removed with the client.
    QDir home() const { return QDir(m_homePath); }
    QDir dataHome() const { return QDir(home().filePath(QStringLiteral(".local/share"))); }
    QDir configHome() const { return QDir(home().filePath(QStringLiteral(".config"))); }
    QDir cacheHome() const { return QDir(home().filePath(QStringLiteral(".cache"))); }
    QDir runtimeDir() const { return QDir(home().filePath(QStringLiteral("runtime"))); }
    // The environment it was started with.
    QProcessEnvironment environment() const { return m_environment; }
    // The addresses it handed to the desktop's browser, in order (a stand-in takes them).
    QStringList openedAddresses() const;

    // What it printed so far (standard output and error together), line by line.
    QStringList consoleLines() { return m_process.lines(); }
    QString console() { return m_process.output(); }
    // The lines of Vask's warning, critical and fatal messages (not the offscreen platform's notes
    // on window calls it does not support).
    QStringList warnings();
    // Whether a console line is one of those.
    static bool isWarning(const QString& line);
    // Spins the event loop until a console line matches (from the first line on); an empty match on
    // time-out or when Vask ends first.
    QRegularExpressionMatch waitForConsoleLine(const QRegularExpression& pattern,
                                               std::chrono::milliseconds timeout);
    // Spins the event loop until the sandbox has answered a request to path (below the API base) and
    // method, if given; nullopt on time-out or when Vask ends first.
    std::optional<SandboxRequest> waitForRequest(const QString& path, std::chrono::milliseconds timeout,
                                                 const QString& method = {});

    // Spins the event loop until Vask has ended by itself; false on time-out.
    bool waitForExit(std::chrono::milliseconds timeout);
    // "exit code 0", "crashed (signal 11)", "still running", for failure messages.
    QString endState() const;

    // The window is driven from outside, as a person does: through the accessibility tree
    // (support/e2e_atspi.h) and the desktop's pointer and keyboard (support/e2e_desktop.h).

    QString failure() const { return m_failure; }

private:
    QProcessEnvironment freshEnvironment() const;

    Options m_options;
    E2eSandbox& m_sandbox;
    std::unique_ptr<QTemporaryDir> m_temporaryHome;
    QString m_homePath;
    QProcessEnvironment m_environment;
    E2eProcess m_process{QStringLiteral("Vask")};
    QString m_failure;
};

} // namespace testing
