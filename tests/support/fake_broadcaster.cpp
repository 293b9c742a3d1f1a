/*
 * Stands in for the real broadcaster in tests. FakeBroadcasters installs a factory that makes
 * FakeBroadcaster objects sharing one log, so a test can check the order of calls across several
 * broadcasters, even after they are gone. Starting and losing a stream change just a flag and
 * raise the signals the engine listens to.
 */
#include "support/fake_broadcaster.h"

#include "engine/async/later_turn.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace testing {

FakeBroadcaster::FakeBroadcaster(std::shared_ptr<QStringList> log)
    : m_log(std::move(log)) {}

FakeBroadcaster::~FakeBroadcaster() {
    // Lets a test check when the owner let go of the broadcaster, in order with the other calls.
    m_log->append(QStringLiteral("destroyed"));
}

QCoro::Task<> FakeBroadcaster::initialize() {
    m_log->append(QStringLiteral("initialize"));
    auto later = engine::laterTurn();
    co_await later;
}

void FakeBroadcaster::setCameraPosition(engine::CameraPosition position) {
    m_log->append(position == engine::CameraPosition::Front ? QStringLiteral("setCameraPosition front")
                                                            : QStringLiteral("setCameraPosition back"));
}

void FakeBroadcaster::startPreview() {
    m_log->append(QStringLiteral("startPreview"));
}

void FakeBroadcaster::stopPreview() {
    m_log->append(QStringLiteral("stopPreview"));
}

QCoro::Task<> FakeBroadcaster::startStreaming(QString link, QString key) {
    m_log->append(QStringLiteral("startStreaming %1 %2").arg(link, key));
    const std::shared_ptr<QStringList> log = m_log;
    // Read before the wait, so a change of refuseStart during the wait does not affect this start.
    const bool refuse = refuseStart;
    QPointer<FakeBroadcaster> self(this);
    auto later = engine::laterTurn();
    co_await later;
    // The broadcaster may be destroyed during the wait, so `this` must not be used before the
    // guarded pointer has been checked. Either case reaches the awaiting caller as an exception,
    // and the streaming flag is set on success alone.
    if (refuse || !self)
        throw engine::BroadcastError("the connection did not open");
    self->m_streaming = true;
}

void FakeBroadcaster::stopStreaming() {
    m_log->append(QStringLiteral("stopStreaming"));
    m_streaming = false;
}

void FakeBroadcaster::stop() {
    m_log->append(QStringLiteral("stop"));
    m_streaming = false;
}

void FakeBroadcaster::switchCamera() {
    m_log->append(QStringLiteral("switchCamera"));
}

QWidget* FakeBroadcaster::createPreview(QWidget* parent) {
    // Colour bars, as a camera's test picture shows them.
    QImage picture(640, 360, QImage::Format_RGB32);
    QPainter painter(&picture);
    const QColor bars[] = {Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue};
    // Rounded up so that the bars reach the right edge: 640 / 7 + 1 is 92, and seven bars cover
    // 644 pixels. The last one starts at 552 and is cut to 88.
    const int width = picture.width() / int(std::size(bars)) + 1;
    for (int i = 0; i < int(std::size(bars)); ++i)
        painter.fillRect(i * width, 0, width, picture.height(), bars[i]);
    painter.end();
    auto* view = new QLabel(parent);
    view->setScaledContents(true);
    view->setPixmap(QPixmap::fromImage(picture));
    return view;
}

void FakeBroadcaster::loseConnection() {
    // Cleared before the signal, so that a handler asking isStreaming() already gets false.
    m_streaming = false;
    emit disconnected();
}

FakeBroadcasters::FakeBroadcasters() {
    engine::setBroadcasterFactory([log = log, made = m_made, this](const engine::BroadcastAudioConfig&,
                                                                   const engine::BroadcastVideoConfig&,
                                                                   std::function<void()> onDisconnected) {
        auto broadcaster = std::make_unique<FakeBroadcaster>(log);
        // The broadcaster is also the connection's context, so the handler goes with it.
        if (onDisconnected)
            QObject::connect(broadcaster.get(), &engine::Broadcaster::disconnected, broadcaster.get(),
                             [handler = std::move(onDisconnected)] { handler(); });
        ++*made;
        m_last = broadcaster.get();
        return std::unique_ptr<engine::Broadcaster>(std::move(broadcaster));
    });
}

FakeBroadcasters::~FakeBroadcasters() {
    // The factory holds `this` to set m_last, so it has to be taken away before the object goes.
    engine::setBroadcasterFactory({});
}

} // namespace testing
