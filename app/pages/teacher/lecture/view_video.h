#pragma once

#include "pages/student/videos/default_player.h"

#include <QCoro/QCoroTask>

// A network video on a page of its own (the help centre's videos), played from the start with the
// player's own controls; no renditions. The app bar of the note viewer shows the title; the flag of
// its openers is not used. Like
// every player page it leaves at once when a lecture page asked for that, and pauses while the
// application is in the background.
class ViewVideo : public DefaultPlayer {
    Q_OBJECT

public:
    ViewVideo(QString address, QString title, bool flag, QWidget* parent = nullptr);

    // Pushes the page over the current one; completes when it has been left.
    [[nodiscard]] static QCoro::Task<> open(QString address, QString title, bool flag);
};
