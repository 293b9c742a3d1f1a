#pragma once

#include "models/messages.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

class ChatController;
class QAbstractButton;
class QLabel;
class QScrollArea;
class QTextEdit;
class QTimer;
class QVBoxLayout;

// One lecture conversation, for either side: the messages grouped by day with the newest at the
// bottom, older pages as the user scrolls up to the oldest, a poll for new ones every five seconds
// while the page lives, the field that sends what is typed, and on the teacher's side a pin at
// every message. The ChatController comes with the page's binding.
class ChatMessages : public QWidget {
    Q_OBJECT

public:
    struct Options {
        qint64 lectureId = 0;
        // The teacher's side names the student; the student's side does not.
        std::optional<qint64> studentId;
        bool isTeacher = false;
        // The header's title; the lecture's name from the last poll when absent.
        std::optional<QString> title;
    };

    static constexpr std::chrono::milliseconds pollInterval{5000};

    explicit ChatMessages(Options options, QWidget* parent = nullptr);
    ~ChatMessages() override;

    QScrollArea* conversation() const { return m_scroll; }
    QTextEdit* field() const { return m_field; }
    QAbstractButton* sendButton() const { return m_send; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* nameLabel() const { return m_name; }
    // The last page asked for.
    int page() const { return m_page; }
    // Ticks every pollInterval while the page lives; tests stop it and call poll() themselves.
    QTimer* pollTimer() const { return m_poll; }

    // What each tick of the poll timer does.
    void poll();
    // The send control's tap.
    void sendTyped();
    // The conversation was scrolled to its oldest message, or pulled past it.
    void oldestReached();

    // The day a message is grouped under ("05 March 2024"), from "created_at" as written.
    static QString dayKey(const QString& createdAt);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] QCoro::Task<> send(QString text);
    [[nodiscard]] QCoro::Task<> pin(qint64 messageId);
    void buildMessages(QWidget* box, const QList<models::messages::Messages>& messages);
    void togglePin(const models::messages::Messages& message);
    void fitField();
    void keepBottomDistance();

    Options m_options;
    std::shared_ptr<ChatController> m_chat;
    QLabel* m_title;
    QLabel* m_name;
    QScrollArea* m_scroll;
    QWidget* m_list;
    QTextEdit* m_field;
    QAbstractButton* m_send;
    QTimer* m_poll;
    int m_page = 0;
    // The report of the oldest message fires once until the list is drawn again or a request ends.
    bool m_topArmed = true;
    // How far the view stands above the newest message: kept when older pages come in above.
    int m_fromBottom = 0;
    bool m_placing = false;
    // The pin that had the focus before a redraw, to give it back.
    std::optional<qint64> m_focusedPin;
};
