#pragma once

#include "models/lecture_details.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class IconButton;
class NetworkVideoPlayer;
class QLabel;
class QSlider;
class QStackedWidget;
class QToolButton;

// A lecture's video file played from its address over the whole page, with controls of its own
// (play/pause, a seek bar, the time, full screen). It starts at once from `startPosition`
// ("hh:mm:ss"). The screen orientation and the system bars of a phone have no counterpart in a
// desktop window: the page leaves the window as it is.
class DefaultPlayer : public QWidget {
    Q_OBJECT

public:
    DefaultPlayer(std::optional<QString> address, QString title, QString startPosition, bool landscape,
                  QList<models::lecture_details::VideoFile> files, QWidget* parent = nullptr);
    ~DefaultPlayer() override;

    // Null until it is made, and when the page left at once.
    NetworkVideoPlayer* player() const { return m_player.get(); }
    bool isFullScreen() const { return m_fullScreen; }
    void setFullScreen(bool on);
    // The page's back handling: out of full screen, the player let go, one page back.
    void showExitPopup();
    // An app bar above the video, as the note viewer's: its back arrow leaves as the back keys do.
    void addAppBar(const QString& title);
    // Null without the app bar.
    IconButton* backButton() const { return m_back; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();
    void buildControls(QWidget* bar);
    void statusChanged();
    void showTime();
    void didChangeAppLifecycleState(Qt::ApplicationState state);
    void dispose();

    std::optional<QString> m_address;
    QString m_title;
    QString m_startPosition;
    bool m_landscape;
    std::unique_ptr<NetworkVideoPlayer> m_player;
    bool m_started = false;
    bool m_disposed = false;
    bool m_left = false;
    bool m_fullScreen = false;
    bool m_seeking = false;

    QWidget* m_stage = nullptr;
    QStackedWidget* m_screens = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_error = nullptr;
    QWidget* m_bar = nullptr;
    QToolButton* m_playButton = nullptr;
    QToolButton* m_fullScreenButton = nullptr;
    QSlider* m_seekBar = nullptr;
    QLabel* m_time = nullptr;
    IconButton* m_back = nullptr;
    QIcon m_icons[4]; // play, pause, full screen, exit full screen
};
