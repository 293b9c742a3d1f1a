#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace sandbox {

// nginx with its RTMP module on a free loopback port, as the stand-in of the live-video ingest:
// "rtmp://127.0.0.1:<port>/live/<key>" takes a stream and plays it back, records nothing. Its
// configuration, pid file, logs and temporary files live in a folder of its own, removed with it;
// nginx runs as a child process in the foreground and ends with this object.
class RtmpIngest {
public:
    RtmpIngest();
    ~RtmpIngest();
    RtmpIngest(const RtmpIngest&) = delete;
    RtmpIngest& operator=(const RtmpIngest&) = delete;

    // Why no ingest can run here (nginx or its RTMP module missing); empty when it can.
    static QString missing();

    // Starts nginx and waits until it takes connections. False, with failure() saying why.
    bool start();
    void stop();
    bool isRunning() const;

    // "rtmp://127.0.0.1:<port>/live"; empty before start().
    QString base() const;
    quint16 port() const { return m_port; }
    QString failure() const { return m_failure; }

private:
    bool startOn(quint16 port);

    std::unique_ptr<QTemporaryDir> m_folder;
    QProcess m_nginx;
    quint16 m_port = 0;
    QString m_failure;
};

} // namespace sandbox
