#pragma once

#include "models/messages.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

// The round pin beside a message on the teacher's side: blue while the message is pinned.
class PinButton : public QAbstractButton {
    Q_OBJECT
public:
    PinButton(bool pinned, int diameter, QWidget* parent = nullptr);
    QSize sizeHint() const override;

    static const QColor pinnedColour;
    static const QColor unpinnedColour;

protected:
    void paintEvent(QPaintEvent*) override;
    // The page sets the state from the message it shows, once the tap is taken.
    void nextCheckState() override {}

private:
    int m_diameter;
};

// One message of a conversation, one row: the bubble at the end side for the user's own messages
// and at the start side for the other side's, with the text, the time and (own messages) the read
// mark; on the teacher's side a pin button towards the middle of the screen.
class MessageWidget : public QWidget {
    Q_OBJECT
public:
    struct Options {
        models::messages::Messages message;
        bool isMine = true;
        std::optional<QString> readAt;
        bool isPinned = false;
        bool isTeacher = false;
        std::function<void()> onPin;
    };

    explicit MessageWidget(Options options, QWidget* parent = nullptr);

    bool isMine() const { return m_mine; }
    QWidget* bubble() const { return m_bubble; }
    QLabel* textLabel() const { return m_text; }
    QLabel* timeLabel() const { return m_time; }
    // Own messages only.
    QLabel* readMark() const { return m_readMark; }
    // The teacher's side only.
    PinButton* pinButton() const { return m_pin; }

    // The time of "created_at" as written, without a move to local time.
    static QString timeText(const QString& createdAt);

private:
    bool m_mine;
    QWidget* m_bubble;
    QLabel* m_text;
    QLabel* m_time;
    QLabel* m_readMark = nullptr;
    PinButton* m_pin = nullptr;
};

// "created_at" read as the wall-clock time it is written in (its zone, if any, is ignored);
// invalid for a text that is no date-time.
QDateTime messageWallClock(const QString& createdAt);

// A conversation's day ("05 March 2024") and time ("6:20 PM") in the user's language: in Arabic
// the month's Arabic name and "ص"/"م", with the digits 0-9 the rest of the app shows.
QString chatDayText(const QDate& day);
QString chatTimeText(const QTime& time);
