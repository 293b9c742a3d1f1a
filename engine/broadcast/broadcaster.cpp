#include "engine/broadcast/broadcaster.h"

#include "engine/broadcast/ffmpeg_broadcaster.h"

#include <QUrl>

namespace engine {

namespace {

BroadcasterFactory& factoryOverride() {
    static BroadcasterFactory factory;
    return factory;
}

bool keyChangesAddress(const QString& key) {
    for (const QChar c : key) {
        if (c.unicode() < 0x21 || c.unicode() == 0x7f || c == u'/' || c == u'?' || c == u'#' || c == u'\\')
            return true;
    }
    return false;
}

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
    QString address = trimmed;
    if (!address.endsWith(u'/'))
        address += u'/';
    return address + key;
}

QString ingestHostForLog(const QString& address) {
    const QUrl url(address);
    QString host = url.scheme() + QStringLiteral("://") + url.host();
    if (url.port() >= 0)
        host += u':' + QString::number(url.port());
    return host;
}

std::unique_ptr<Broadcaster> createBroadcaster(const BroadcastAudioConfig& audio,
                                               const BroadcastVideoConfig& video,
                                               std::function<void()> onDisconnected) {
    std::unique_ptr<Broadcaster> broadcaster;
    if (const BroadcasterFactory& factory = factoryOverride())
        return factory(audio, video, std::move(onDisconnected));
    broadcaster = std::make_unique<FfmpegBroadcaster>(audio, video);
    if (onDisconnected)
        QObject::connect(broadcaster.get(), &Broadcaster::disconnected, broadcaster.get(),
                         [handler = std::move(onDisconnected)] { handler(); });
    return broadcaster;
}

void setBroadcasterFactory(BroadcasterFactory factory) {
    factoryOverride() = std::move(factory);
}

} // namespace engine
