/*
 * Plays a story's video file with sound in a QVideoWidget, both made as children of the given
 * parent. Loading begins in the constructor, playback only with play().
 */
#include "media/media_backend.h"
#include "media/media_face.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>
#include <QVideoWidget>

namespace {

class MediaPlayer : public StoryVideoPlayer {
public:
    MediaPlayer(const QString& url, QWidget* parent)
        : m_screen(new QVideoWidget(parent))
        , m_player(new QMediaPlayer(parent)) {
        m_player->setAudioOutput(new QAudioOutput(m_player));
        m_player->setVideoOutput(m_screen);
        m_player->setSource(QUrl(url));
    }

    QWidget* widget() override { return m_screen; }
    void play() override {
        if (m_player)
            m_player->play();
    }
    void pause() override {
        if (m_player)
            m_player->pause();
    }

private:
    // Both belong to the item's box and may go first.
    QPointer<QVideoWidget> m_screen;
    // Turns null when the parent deletes the player, which makes play() and pause() do nothing;
    // this class deletes neither object itself.
    QPointer<QMediaPlayer> m_player;
};

} // namespace

std::unique_ptr<StoryVideoPlayer> makeStoryVideoPlayer(const QString& url, QWidget* parent) {
    chooseMediaBackend();
    return std::make_unique<MediaPlayer>(url, parent);
}
