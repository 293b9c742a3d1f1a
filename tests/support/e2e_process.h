#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace testing {

// One program of an end-to-end test: started in a process group of its own (so helpers it starts go
// with it), killed by the system if the test program dies first, its console (standard output and
// error together) kept line by line. The destructor stops it: terminate, then kill after a grace
// period, then the rest of its group.
class E2eProcess {
public:
    explicit E2eProcess(QString name);
    ~E2eProcess();
    E2eProcess(const E2eProcess&) = delete;
    E2eProcess& operator=(const E2eProcess&) = delete;

    // Starts it, once. False, with failure() saying why, when the program could not be started.
    bool start(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
               const QString& workingDirectory = {});

    // Terminates it and its group, and kills them if it is still running after grace. True if it
    // was running until then. Later calls do nothing.
    bool stop(std::chrono::milliseconds grace = std::chrono::seconds(3));

    bool isRunning() const;
    qint64 processId() const { return m_pid; } // also its process group; 0 before start()
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    int exitCode() const { return m_process.exitCode(); }

    // Lines printed so far (the last one also without a line end, once the program ended), in order, without
    // line ends.
    QStringList lines();
    // The whole console so far, for failure messages.
    QString output();
    QString failure() const { return m_failure; }

    // Spins the event loop until a line (from the first one on) matches; an empty match on time-out
    // or when the program ends first.
    QRegularExpressionMatch waitForLine(const QRegularExpression& pattern, std::chrono::milliseconds timeout);

    // Spins the event loop until done() holds, or the time-out passes; the last value of done().
    static bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

private:
    void readConsole();

    QString m_name;
    QProcess m_process;
    qint64 m_pid = 0;
    bool m_stopped = false;
    QByteArray m_pending; // the part of the last line that has no line end yet
    QStringList m_lines;
    QString m_failure;
};

} // namespace testing
