#pragma once

#include "engine/broadcast/broadcaster.h"

#include <QPointer>
#include <QStringList>

#include <memory>

namespace testing {

// A broadcaster that sends nothing: it writes down every call ("startStreaming <link> <key>", …)
// in a log that outlives it, completes its waits on a later turn, shows colour bars as its
// preview, and loses its stream when told.
class FakeBroadcaster : public engine::Broadcaster {
    Q_OBJECT

public:
    explicit FakeBroadcaster(std::shared_ptr<QStringList> log);
    ~FakeBroadcaster() override;

    [[nodiscard]] QCoro::Task<> initialize() override;
    void setCameraPosition(engine::CameraPosition position) override;
    void startPreview() override;
    void stopPreview() override;
    [[nodiscard]] QCoro::Task<> startStreaming(QString link, QString key) override;
    void stopStreaming() override;
    void stop() override;
    void switchCamera() override;
    QWidget* createPreview(QWidget* parent) override;
    bool isStreaming() const override { return m_streaming; }

    // The stream is lost: the disconnection, as the ingest going away raises it.
    void loseConnection();
    // The next starts fail as a refused connection does.
    bool refuseStart = false;

private:
    std::shared_ptr<QStringList> m_log;
    bool m_streaming = false;
};

// Makes every broadcaster a FakeBroadcaster while it lives; `log` holds all their calls.
class FakeBroadcasters {
public:
    FakeBroadcasters();
    ~FakeBroadcasters();
    FakeBroadcasters(const FakeBroadcasters&) = delete;
    FakeBroadcasters& operator=(const FakeBroadcasters&) = delete;

    // The one made last; null once it is gone.
    FakeBroadcaster* last() const { return m_last; }
    int made() const { return *m_made; }
    const std::shared_ptr<QStringList> log = std::make_shared<QStringList>();

private:
    std::shared_ptr<int> m_made = std::make_shared<int>(0);
    QPointer<FakeBroadcaster> m_last;
};

} // namespace testing
