/*
 * Runs one child program for a test through QProcess and keeps its console as whole lines. Output
 * is collected by readConsole(), which runs when data arrives and again whenever lines are asked
 * for, so readers see what has come in so far. start() records the process id, which is also the
 * group id that stop() signals. The waits spin the Qt event loop, so the test's own events go on
 * meanwhile.
 */
#include "support/e2e_process.h"

#include <QTest>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace testing {

E2eProcess::E2eProcess(QString name)
    : m_name(std::move(name)) {
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { readConsole(); });
    // Taken before the fork, so that the child can compare its parent with it. If the test program
    // ended before the death signal was set, the child has another parent by then and would
    // otherwise live on.
    const pid_t parent = ::getpid();
    m_process.setChildProcessModifier([parent] {
        // In the child, between fork and exec: a group of its own, and gone with the test program.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) // the test program ended before the line above
            ::_exit(1);
    });
}

E2eProcess::~E2eProcess() {
    stop();
}

bool E2eProcess::start(const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& environment, const QString& workingDirectory) {
    // The id stays set after the program ends, so an object that has run a program cannot run a
    // second one. A failed start leaves it at 0.
    if (m_pid != 0) {
        m_failure = QStringLiteral("%1 was started before").arg(m_name);
        return false;
    }
    m_process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        m_process.setWorkingDirectory(workingDirectory);
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(10000)) {
        m_failure = QStringLiteral("%1 (%2) did not start: %3").arg(m_name, program, m_process.errorString());
        return false;
    }
    m_pid = m_process.processId();
    return true;
}

bool E2eProcess::stop(std::chrono::milliseconds grace) {
    if (m_pid == 0 || m_stopped)
        return false;
    m_stopped = true;
    const bool wasRunning = isRunning();
    if (wasRunning) {
        ::kill(-pid_t(m_pid), SIGTERM);
        // SIGTERM went to the whole group, but this waits for the program itself, as does the kill
        // that follows a grace period run out.
        if (!m_process.waitForFinished(int(grace.count()))) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    // Whatever else it started in its group goes too.
    ::kill(-pid_t(m_pid), SIGKILL);
    readConsole();
    return wasRunning;
}

bool E2eProcess::isRunning() const {
    return m_process.state() != QProcess::NotRunning;
}

QStringList E2eProcess::lines() {
    readConsole();
    return m_lines;
}

QString E2eProcess::output() {
    readConsole();
    QString all = m_lines.join(QLatin1Char('\n'));
    if (!m_pending.isEmpty())
        all += QLatin1Char('\n') + QString::fromLocal8Bit(m_pending);
    return all;
}

QRegularExpressionMatch E2eProcess::waitForLine(const QRegularExpression& pattern,
                                                std::chrono::milliseconds timeout) {
    QRegularExpressionMatch found;
    // Kept between calls of seen(), so a line that did not match is not tried again on the next
    // poll. It starts at 0, so lines printed before this call count too.
    qsizetype next = 0;
    const auto seen = [&] {
        readConsole();
        for (; next < m_lines.size(); ++next)
            if (QRegularExpressionMatch m = pattern.match(m_lines[next]); m.hasMatch()) {
                found = m;
                return true;
            }
        return false;
    };
    waitUntil([&] { return seen() || !isRunning(); }, timeout);
    seen(); // the last lines of a program that just ended
    return found;
}

bool E2eProcess::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    return QTest::qWaitFor(done, int(timeout.count()));
}

void E2eProcess::readConsole() {
    m_pending += m_process.readAllStandardOutput();
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        QByteArray line = m_pending.left(end);
        if (line.endsWith('\r'))
            line.chop(1);
        m_lines.append(QString::fromLocal8Bit(line));
        m_pending.remove(0, end + 1);
    }
    // For "a\r\nb" the loop above stores "a" and leaves "b" pending. While the program runs, "b"
    // may still grow; once it has ended, "b" is stored as a line.
    if (!isRunning() && !m_pending.isEmpty()) { // its last line, without a line end
        m_lines.append(QString::fromLocal8Bit(m_pending));
        m_pending.clear();
    }
}

} // namespace testing
