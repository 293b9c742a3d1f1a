#include "support/e2e_client.h"

#include <QFile>

#include <unistd.h>

namespace testing {

namespace {

const QStringList warningPrefixes{QStringLiteral("warning: "), QStringLiteral("critical: "),
                                  QStringLiteral("fatal: ")};

// The offscreen platform warns of each window call it has no use for (raise, size hints, ...); those
// lines are the platform's, not Vask's.
const QRegularExpression
    offscreenPlatform(QStringLiteral("^warning: This plugin does not support \\w+\\(\\)$"));
// Offscreen, the harness gives Vask no session bus on purpose, so the keyring notice is expected;
// a test on a desktop looks for it itself.
const QRegularExpression
    noKeyring(QStringLiteral("^warning: Credential store: the platform keyring cannot be reached"));

} // namespace

E2eClient::E2eClient(Options options, E2eSandbox& sandbox)
    : m_options(std::move(options))
    , m_sandbox(sandbox) {
    if (m_options.home.isEmpty()) {
        m_temporaryHome = std::make_unique<QTemporaryDir>();
        m_homePath = m_temporaryHome->path();
    } else {
        m_homePath = m_options.home;
    }
}

bool E2eClient::start() {
    if (m_process.processId() != 0) {
        m_failure = QStringLiteral("Vask was started before: each start needs a new E2eClient");
        return false;
    }
    if (m_sandbox.apiBase().isEmpty()) {
        m_failure = QStringLiteral("the sandbox is not started");
        return false;
    }
    if (m_temporaryHome && !m_temporaryHome->isValid()) {
        m_failure = QStringLiteral("no temporary home: %1").arg(m_temporaryHome->errorString());
        return false;
    }
    if (m_options.desktop && m_options.desktop->display().isEmpty()) {
        m_failure = QStringLiteral("the desktop is not started");
        return false;
    }
    if (m_options.desktop && qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        m_failure = QStringLiteral("no session bus for Vask on a desktop: run the test in a D-Bus session "
                                   "of its own, as tests/support/keyring_session.sh does");
        return false;
    }
    for (const char* folder : {".local/share", ".config", ".cache", "runtime", "tmp"})
        if (!QDir(m_homePath).mkpath(QLatin1String(folder))) {
            m_failure = QStringLiteral("cannot make %1 in %2").arg(QLatin1String(folder), m_homePath);
            return false;
        }
    // The desktop's browser stands in as a note of each address handed to it (openedAddresses()):
    // Qt opens web addresses through the first xdg-open on the PATH.
    QDir(m_homePath).mkpath(QStringLiteral("bin"));
    QFile opener(home().filePath(QStringLiteral("bin/xdg-open")));
    if (!opener.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        opener.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$HOME/opened-addresses\"\n") < 0) {
        m_failure = QStringLiteral("cannot write %1").arg(opener.fileName());
        return false;
    }
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The runtime folder must be the user's alone, or Qt complains about it.
    QFile::setPermissions(runtimeDir().path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    m_environment = freshEnvironment();
    QString program = m_options.program;
    QStringList arguments;
    if (qEnvironmentVariableIsSet("VASK_E2E_GDB")) {
        // For a look at a crash: the backtrace of every thread lands in the console.
        arguments = QStringList{QStringLiteral("-q"),     QStringLiteral("-batch"),
                                QStringLiteral("-ex"),    QStringLiteral("run"),
                                QStringLiteral("-ex"),    QStringLiteral("thread apply all bt 40"),
                                QStringLiteral("--args"), program};
        program = QStringLiteral("gdb");
    }
    if (!m_process.start(program, arguments, m_environment, m_homePath)) {
        m_failure = m_process.failure();
        return false;
    }
    return true;
}

QProcessEnvironment E2eClient::freshEnvironment() const {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // No display, no session bus and no keyring of the machine's.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_SESSION_TYPE",
                             "LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        e.remove(QLatin1String(name));
    if (m_options.desktop) {
        // The window on the test's display, the test's session bus (and its keyring), and the
        // accessibility tree published whether or not a screen reader asked for it.
        e.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                 qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
        e.insert(QStringLiteral("DISPLAY"), m_options.desktop->display());
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        e.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        e.remove(QStringLiteral("QT_ACCESSIBILITY"));
    } else {
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    // A device that speaks English, whatever the machine running the tests says.
    e.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    e.insert(QStringLiteral("VASK_API_BASE"), m_sandbox.apiBase().toString());
    e.insert(QStringLiteral("VASK_VIDEO_HOST"), m_sandbox.apiBase().adjusted(QUrl::RemovePath).toString());
    // Chromium has no sandbox for root (the CI machine's user): the web views start without it there,
    // as the in-process suites' do.
    if (::geteuid() == 0)
        e.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));

    e.insert(QStringLiteral("HOME"), home().path());
    e.insert(QStringLiteral("PATH"),
             home().filePath(QStringLiteral("bin")) + u':' + e.value(QStringLiteral("PATH")));
    e.insert(QStringLiteral("XDG_DATA_HOME"), dataHome().path());
    e.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome().path());
    e.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome().path());
    e.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir().path());
    e.insert(QStringLiteral("TMPDIR"), home().filePath(QStringLiteral("tmp")));

    // Qt's usual form, with the level in front of the lines that warn.
    e.insert(QStringLiteral("QT_MESSAGE_PATTERN"),
             QStringLiteral("%{if-warning}warning: %{endif}%{if-critical}critical: %{endif}"
                            "%{if-fatal}fatal: %{endif}%{if-category}%{category}: %{endif}%{message}"));
    // The sandbox is on loopback: never through a proxy of the machine.
    const QString noProxy = QStringLiteral("127.0.0.1,localhost");
    e.insert(QStringLiteral("no_proxy"), noProxy);
    e.insert(QStringLiteral("NO_PROXY"), noProxy);
    return e;
}

bool E2eClient::waitForExit(std::chrono::milliseconds timeout) {
    return E2eProcess::waitUntil([this] { return !isRunning(); }, timeout);
}

QString E2eClient::endState() const {
    if (m_process.processId() == 0)
        return QStringLiteral("not started");
    if (isRunning())
        return QStringLiteral("still running");
    if (exitStatus() == QProcess::CrashExit)
        return QStringLiteral("crashed (signal %1)").arg(exitCode());
    return QStringLiteral("exit code %1").arg(exitCode());
}

bool E2eClient::isWarning(const QString& line) {
    if (offscreenPlatform.match(line).hasMatch() || noKeyring.match(line).hasMatch())
        return false;
    for (const QString& prefix : warningPrefixes)
        if (line.startsWith(prefix))
            return true;
    return false;
}

QStringList E2eClient::warnings() {
    QStringList found;
    for (const QString& line : m_process.lines())
        if (isWarning(line))
            found.append(line);
    return found;
}

QRegularExpressionMatch E2eClient::waitForConsoleLine(const QRegularExpression& pattern,
                                                      std::chrono::milliseconds timeout) {
    return m_process.waitForLine(pattern, timeout);
}

std::optional<SandboxRequest>
E2eClient::waitForRequest(const QString& path, std::chrono::milliseconds timeout, const QString& method) {
    std::optional<SandboxRequest> found;
    E2eProcess::waitUntil(
        [&] {
            const QList<SandboxRequest> matching = m_sandbox.requestsTo(path, method);
            if (!matching.isEmpty())
                found = matching.first();
            return found.has_value() || !isRunning() || !m_sandbox.isRunning();
        },
        timeout);
    return found;
}

QStringList E2eClient::openedAddresses() const {
    QFile note(home().filePath(QStringLiteral("opened-addresses")));
    if (!note.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(note.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace testing
