/*
 * Checks an ingest link and key, joins them into one address, and supplies the broadcaster that
 * streams there. createBroadcaster prefers the factory set through setBroadcasterFactory, and
 * otherwise wraps the backend loaded from VaskBroadcast, which may be null. The wrapper forwards
 * its calls to that backend and translates its two callbacks: the answer of a start resumes the
 * waiting coroutine through StartWaiter, and a lost stream becomes the disconnected signal.
 */
#include "engine/broadcast/broadcaster.h"

#include "engine/host/own_library.h"

#include <QDebug>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <QCoro/QCoroSignal>

namespace engine {

// The answer of one start, kept apart from the broadcaster so that a start still ends (as
// stopped) when the broadcaster goes first.
class StartWaiter : public QObject {
    Q_OBJECT

public:
    bool ok = false;
    QString error;
    // The result is stored before the signal, since done carries no arguments and the resumed
    // start reads ok and error from here.
    void finish(bool success, const QString& why) {
        ok = success;
        error = why;
        emit done();
    }

signals:
    void done();
};

namespace {

BroadcasterFactory& factoryOverride() {
    static BroadcasterFactory factory;
    return factory;
}

// Below 0x21 lie the controls and the space (0x20). A key such as "a?b" would otherwise leave "b"
// as a query, and "a/b" would add two path segments instead of one.
bool keyChangesAddress(const QString& key) {
    for (const QChar c : key) {
        if (c.unicode() < 0x21 || c.unicode() == 0x7f || c == u'/' || c == u'?' || c == u'#' || c == u'\\')
            return true;
    }
    return false;
}

// VaskBroadcast's entry point, loaded once from App's own folder; null (said once) when it cannot be.
VaskBroadcastBackendFn backendEntry() {
    // The static keeps a failed load too: a null entry stays null for the life of the process,
    // with no second attempt.
    static const VaskBroadcastBackendFn entry = [] {
        QString error;
        auto found = reinterpret_cast<VaskBroadcastBackendFn>(
            loadLibrarySymbol(ownFolder(), QStringLiteral("VaskBroadcast"), VaskBroadcastSymbol, error));
        if (!found)
            qWarning().noquote() << "live stream: the broadcast library could not be loaded:" << error;
        return found;
    }();
    return entry;
}

// The broadcaster over VaskBroadcast's backend; without the library it shows nothing and every start
// fails.
class LoadedBroadcaster : public Broadcaster {
public:
    explicit LoadedBroadcaster(std::unique_ptr<BroadcastBackend> backend)
        : m_backend(std::move(backend)) {
        if (!m_backend)
            return;
        QPointer<LoadedBroadcaster> self(this);
        m_backend->onLost = [self](QString error) {
            if (!self)
                return;
            qWarning().noquote() << "live stream: lost the connection to" << self->m_host << "-" << error;
            emit self->disconnected();
        };
    }
    // Cleared before m_backend is destroyed. The QPointer in the callback turns null only in
    // QObject's own destructor, after the members are gone, so it would not stop a report made
    // during the backend's teardown.
    ~LoadedBroadcaster() override {
        if (m_backend)
            m_backend->onLost = nullptr;
    }

    QCoro::Task<> initialize() override {
        if (!m_backend)
            co_return;
        m_backend->initialize();
        qInfo().noquote() << "live stream: pictures from"
                          << (m_backend->usesTestPicture() ? "the generated test picture" : "the camera");
    }
    void setCameraPosition(CameraPosition position) override {
        if (m_backend)
            m_backend->setCameraPosition(position);
    }
    void startPreview() override {
        if (m_backend)
            m_backend->startPreview();
    }
    void stopPreview() override {
        if (m_backend)
            m_backend->stopPreview();
    }
    QCoro::Task<> startStreaming(QString link, QString key) override {
        const std::optional<QString> address = ingestAddress(link, key);
        if (!address)
            throw BroadcastError(
                "the ingest address is not an rtmp:// or rtmps:// address with a usable key");
        if (!m_backend)
            throw BroadcastError("the broadcast library is not available");
        // A local copy, because the broadcaster may be gone after the await, and m_host with it;
        // the code after the await touches only locals.
        const QString host = ingestHostForLog(*address);
        m_host = host;
        auto waiter = std::make_unique<StartWaiter>();
        QPointer<StartWaiter> answer = waiter.get();
        qInfo().noquote() << "live stream: connecting to" << host;
        // This relies on the answer coming on a later turn: one given inside this call would emit
        // done before anything awaits it, and the start would not resume.
        m_backend->startStreaming(*address, [answer](bool ok, QString error) {
            if (answer)
                answer->finish(ok, error);
        });
        auto done = qCoro(waiter.get(), &StartWaiter::done);
        co_await done;
        if (!waiter->ok) {
            qWarning().noquote() << "live stream: could not start at" << host << "-" << waiter->error;
            throw BroadcastError(waiter->error.toStdString());
        }
        qInfo().noquote() << "live stream: on air at" << host;
    }
    void stopStreaming() override {
        if (!m_backend)
            return;
        // Asked before the backend stops, while it can still tell that a stream was running.
        if (m_backend->isStreaming())
            qInfo().noquote() << "live stream: stopped at" << m_host;
        m_backend->stopStreaming();
    }
    void stop() override {
        stopStreaming();
        if (m_backend)
            m_backend->stop();
    }
    void switchCamera() override {
        if (m_backend)
            m_backend->switchCamera();
    }
    QWidget* createPreview(QWidget* parent) override {
        // Without the library the caller still gets a widget owned by parent, only an empty one.
        return m_backend ? m_backend->createPreview(parent) : new QWidget(parent);
    }
    bool isStreaming() const override { return m_backend && m_backend->isStreaming(); }

private:
    std::unique_ptr<BroadcastBackend> m_backend;
    QString m_host; // for log lines
};

} // namespace

std::optional<QString> ingestAddress(const QString& link, const QString& key) {
    const QString trimmed = link.trimmed();
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"rtmp" && scheme != u"rtmps") || url.host().isEmpty() ||
        url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return std::nullopt;
    if (key.isEmpty() || keyChangesAddress(key))
        return std::nullopt;
    // Built from the trimmed text, not from the parsed QUrl, so the link goes out as written. A
    // link ending in "live" or in "live/" gives "live/abc" with the key "abc".
    QString address = trimmed;
    if (!address.endsWith(u'/'))
        address += u'/';
    return address + key;
}

QString ingestHostForLog(const QString& address) {
    const QUrl url(address);
    QString host = url.scheme() + QStringLiteral("://") + url.host();
    // port() is -1 when the address names none, and then no colon is added.
    if (url.port() >= 0)
        host += u':' + QString::number(url.port());
    return host;
}

std::unique_ptr<Broadcaster> createBroadcaster(const BroadcastAudioConfig& audio,
                                               const BroadcastVideoConfig& video,
                                               std::function<void()> onDisconnected) {
    // A set factory takes over entirely: the library is not loaded here, and calling
    // onDisconnected is left to what the factory builds.
    if (const BroadcasterFactory& factory = factoryOverride())
        return factory(audio, video, std::move(onDisconnected));
    std::unique_ptr<BroadcastBackend> backend;
    if (const VaskBroadcastBackendFn entry = backendEntry())
        backend.reset(entry(audio, video));
    auto broadcaster = std::make_unique<LoadedBroadcaster>(std::move(backend));
    // An empty handler is not connected, since calling an empty std::function throws.
    if (onDisconnected)
        QObject::connect(broadcaster.get(), &Broadcaster::disconnected, broadcaster.get(),
                         [handler = std::move(onDisconnected)] { handler(); });
    return broadcaster;
}

void setBroadcasterFactory(BroadcasterFactory factory) {
    factoryOverride() = std::move(factory);
}

} // namespace engine

#include "broadcaster.moc"
