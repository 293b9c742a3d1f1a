/*
 * Runs an nginx child process that serves RTMP on a loopback port. start() checks that the program
 * and module exist, then startOn() makes a temporary folder, writes a configuration there,
 * launches nginx and polls the port until a connection succeeds. Only then is m_port set, and
 * base() builds its address from it. stop() ends the process, zeroes the port and deletes the
 * folder, and it runs before each launch and on destruction.
 */
#include "sandbox/rtmp_ingest.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace sandbox {

namespace {

const QString modulePath = QStringLiteral("/usr/lib/nginx/modules/ngx_rtmp_module.so");

QString nginxProgram() {
    QString found = QStandardPaths::findExecutable(QStringLiteral("nginx"));
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(QStringLiteral("nginx"), {QStringLiteral("/usr/sbin")});
    return found;
}

// Listening on port 0 lets the system pick a free port. The probe closes on return, which leaves
// that port open for nginx. A result of 0 means listening failed, and start() counts that as a
// spent attempt.
quint16 freeLoopbackPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// With "daemon off" and "master_process off" nginx stays the very process that QProcess launched,
// so state(), terminate() and kill() act on the server itself.
QByteArray configuration(const QString& folder, quint16 port) {
    const QByteArray dir = folder.toUtf8();
    return "load_module " + modulePath.toUtf8() +
           ";\n"
           "daemon off;\n"
           "master_process off;\n"
           "worker_processes 1;\n"
           "pid " +
           dir +
           "/nginx.pid;\n"
           "error_log " +
           dir +
           "/error.log warn;\n"
           "events { worker_connections 64; }\n"
           "rtmp {\n"
           "    server {\n"
           "        listen 127.0.0.1:" +
           QByteArray::number(port) +
           ";\n"
           "        application live {\n"
           "            live on;\n"
           "            record off;\n"
           "        }\n"
           "    }\n"
           "}\n";
}

} // namespace

RtmpIngest::RtmpIngest() {
    // Merged channels let startOn() collect stdout and stderr with a single readAll().
    m_nginx.setProcessChannelMode(QProcess::MergedChannels);
}

RtmpIngest::~RtmpIngest() {
    stop();
}

QString RtmpIngest::missing() {
    if (nginxProgram().isEmpty())
        return QStringLiteral("nginx is not installed");
    if (!QFileInfo::exists(modulePath))
        return QStringLiteral("nginx's RTMP module (%1) is not installed").arg(modulePath);
    return {};
}

bool RtmpIngest::start() {
    m_failure = missing();
    if (!m_failure.isEmpty())
        return false;
    // A port found free may be taken again before nginx binds it: a few tries.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const quint16 port = freeLoopbackPort();
        if (port != 0 && startOn(port))
            return true;
    }
    return false;
}

bool RtmpIngest::startOn(quint16 port) {
    // Clears what an earlier attempt left, so m_port is 0 until this one succeeds and the old
    // process is gone before m_folder is replaced.
    stop();
    m_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vask-rtmp-XXXXXX"));
    if (!m_folder->isValid()) {
        m_failure = QStringLiteral("no temporary folder for nginx");
        return false;
    }
    const QString folder = m_folder->path();
    QFile conf(folder + QStringLiteral("/nginx.conf"));
    if (!conf.open(QIODevice::WriteOnly) || conf.write(configuration(folder, port)) < 0) {
        m_failure = QStringLiteral("the nginx configuration could not be written");
        return false;
    }
    // Closing flushes QFile's buffer, so nginx reads a complete configuration.
    conf.close();
    // "-p" makes the folder the base for nginx's relative paths, and "-e" sends errors raised
    // before the configuration is read to the same error.log.
    m_nginx.start(nginxProgram(),
                  {QStringLiteral("-p"), folder, QStringLiteral("-e"), folder + QStringLiteral("/error.log"),
                   QStringLiteral("-c"), conf.fileName()});
    if (!m_nginx.waitForStarted(5000)) {
        m_failure = QStringLiteral("nginx did not start: ") + m_nginx.errorString();
        return false;
    }
    // Started does not yet mean listening, so the port is tried for up to 10 seconds: at most 200
    // ms per connection, then a 50 ms pause.
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (m_nginx.state() != QProcess::Running) {
            QFile log(folder + QStringLiteral("/error.log"));
            log.open(QIODevice::ReadOnly);
            m_failure = QStringLiteral("nginx ended at once: ") + QString::fromUtf8(m_nginx.readAll()) +
                        QString::fromUtf8(log.readAll());
            return false;
        }
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(200)) {
            m_port = port;
            return true;
        }
        QThread::msleep(50);
    }
    m_failure = QStringLiteral("nginx took no connection on port %1 in time").arg(port);
    stop();
    return false;
}

void RtmpIngest::stop() {
    // The process has to end before the folder is removed, as its log and pid file are in there.
    // It gets 3 seconds to end by itself before it is killed. With nothing running only the reset
    // below happens, so repeated calls do no harm.
    if (m_nginx.state() != QProcess::NotRunning) {
        m_nginx.terminate();
        if (!m_nginx.waitForFinished(3000)) {
            m_nginx.kill();
            m_nginx.waitForFinished(3000);
        }
    }
    m_port = 0;
    m_folder.reset();
}

bool RtmpIngest::isRunning() const {
    return m_nginx.state() == QProcess::Running;
}

QString RtmpIngest::base() const {
    if (m_port == 0)
        return {};
    return QStringLiteral("rtmp://127.0.0.1:%1/live").arg(m_port);
}

} // namespace sandbox
