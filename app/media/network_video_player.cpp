/*
 * Plays a video from an address in a QVideoWidget, beginning at a given millisecond. The status
 * starts as Loading: Qt's status and duration signals both lead into mediaStatus(), which seeks,
 * turns it to Ready and starts playback by itself, while errors end in fail() and Failed. play()
 * and seek() do nothing unless the status is Ready. dispose() gives up the player for good and the
 * destructor calls it too; the public methods then find m_player null and do nothing or return 0.
 */
#include "media/media_backend.h"
#include "media/media_face.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>
#include <QVideoWidget>

namespace {

class MultimediaPlayer : public NetworkVideoPlayer {
public:
    MultimediaPlayer(const QUrl& address, qint64 startMs, QWidget* parent)
        : m_screen(new QVideoWidget(parent))
        , m_player(new QMediaPlayer(this))
        , m_start(startMs) {
        m_screen->setObjectName(QStringLiteral("networkVideoScreen"));
        m_screen->setAutoFillBackground(true);
        QPalette palette = m_screen->palette();
        palette.setColor(QPalette::Window, Qt::black);
        m_screen->setPalette(palette);
        // Without an audio output QMediaPlayer plays silently; as the player's child it goes with
        // the player.
        m_player->setAudioOutput(new QAudioOutput(m_player));
        m_player->setVideoOutput(m_screen);
        connect(m_player, &QMediaPlayer::mediaStatusChanged, this,
                [this](QMediaPlayer::MediaStatus s) { mediaStatus(s); });
        connect(m_player, &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error error, const QString& text) {
                    if (error != QMediaPlayer::NoError)
                        fail(text);
                });
        connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState s) {
            emit playingChanged(s == QMediaPlayer::PlayingState);
        });
        // With a start of 60000, a report of 59400 is held back and the seek repeated, while 59500
        // is close enough and passes. From then on m_startPending stays off and reports go
        // straight out.
        connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
            // GStreamer drops a seek asked for before its pipeline plays: asked again until it holds.
            if (m_startPending && position + 500 < m_start && isPlaying()) {
                m_player->setPosition(m_start);
                return;
            }
            m_startPending = false;
            emit positionChanged(position);
        });
        // The length can come after the loaded status, and mediaStatus() gives up while it is 0,
        // so the same check runs again here.
        connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 duration) {
            emit durationChanged(duration);
            mediaStatus(m_player->mediaStatus());
        });
        // No signal goes out: nobody can be connected while the constructor runs, so the caller
        // learns of this from status().
        if (!address.isValid() || address.isEmpty()) {
            m_error = QStringLiteral("no address");
            m_status = Status::Failed;
            return;
        }
        m_player->setSource(address);
    }

    ~MultimediaPlayer() override { dispose(); }

    QWidget* widget() const override { return m_screen; }
    Status status() const override { return m_status; }
    QString errorText() const override { return m_error; }
    bool isPlaying() const override {
        return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
    }
    // While the start seek is on its way, where it goes.
    qint64 position() const override {
        return m_player ? (m_startPending ? m_start : m_player->position()) : 0;
    }
    qint64 duration() const override { return m_player ? m_player->duration() : 0; }

    void seek(qint64 milliseconds) override {
        // A start seek still pending would pull playback forward again after a seek to an earlier
        // place.
        m_startPending = false;
        if (m_player && m_status == Status::Ready)
            m_player->setPosition(qBound<qint64>(0, milliseconds, m_player->duration()));
    }
    void play() override {
        if (m_player && m_status == Status::Ready)
            m_player->play();
    }
    void pause() override {
        if (m_player)
            m_player->pause();
    }

    void dispose() override {
        if (!m_player)
            return;
        // Cleared first, so a nested call returns at once; disconnected before stop(), so stopping
        // sends nothing to the listeners.
        QMediaPlayer* player = std::exchange(m_player, nullptr);
        player->disconnect(this);
        player->stop();
        player->setSource({});
        player->deleteLater(); // this may run inside one of its signals
        // Changes without statusChanged and leaves the error text empty; a Ready player keeps its
        // status.
        if (m_status == Status::Loading)
            m_status = Status::Failed;
    }

private:
    void mediaStatus(QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::InvalidMedia) {
            fail(m_player->errorString());
            return;
        }
        // GStreamer says "buffered" over HTTP before it knows the length; the seek waits for it.
        const bool loaded = status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia;
        // Leaving Loading shuts this gate, so later buffered reports neither repeat the start seek
        // nor resume a paused video.
        if (m_status != Status::Loading || !loaded || m_player->duration() <= 0)
            return;
        // Seeked to before the first play: a position set while the source loads is dropped.
        m_start = qMin(m_start, m_player->duration());
        m_startPending = m_start > 0;
        if (m_startPending)
            m_player->setPosition(m_start);
        // Set before play(), so a listener to playingChanged already finds the player Ready.
        m_status = Status::Ready;
        m_player->play();
        emit statusChanged();
    }

    void fail(const QString& text) {
        // One failure can arrive both as InvalidMedia and as errorOccurred: the first text is kept
        // and statusChanged goes out once.
        if (m_status == Status::Failed)
            return;
        m_error = text.isEmpty() ? QStringLiteral("the video cannot be played") : text;
        m_status = Status::Failed;
        if (m_player)
            m_player->stop();
        emit statusChanged();
    }

    // The screen belongs to the page it was made in and may go first.
    QPointer<QVideoWidget> m_screen;
    QMediaPlayer* m_player;
    qint64 m_start;
    bool m_startPending = false;
    Status m_status = Status::Loading;
    QString m_error;
};

} // namespace

std::unique_ptr<NetworkVideoPlayer> makeNetworkVideoPlayer(const QUrl& address, qint64 startMs,
                                                           QWidget* parent) {
    // Has to come before the player is built, as Qt Multimedia settles on its backend when first
    // used.
    chooseMediaBackend();
    return std::make_unique<MultimediaPlayer>(address, startMs, parent);
}
