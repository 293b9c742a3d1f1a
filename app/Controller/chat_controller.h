#pragma once

#include "Controller/sending_controller.h"
#include "engine/async/in_flight.h"
#include "models/chat.h"
#include "models/messages.h"

#include <QList>
#include <QProperty>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// One lecture conversation, for the student (named by the lecture) or the teacher (the lecture and
// one student): loaded ten messages a page, newest first; the newest page merged in on each poll;
// the user's messages sent; the teacher's pins.
class ChatController : public SendingController {
    Q_OBJECT

public:
    ChatController();
    ~ChatController() override;

    static constexpr int pageSize = 10;

    // A load or a poll is running.
    QProperty<bool> isLoading{false};
    // The last reply of "user/messages" that no later-issued one had already replaced; its
    // messages are that reply's page only.
    QProperty<models::chat::Chat> chat;
    // Newest first.
    QProperty<QList<models::messages::Messages>> messages;
    // The lecture's name in the current language, from the last poll.
    QProperty<QString> lectureTitle;

    // One page of the conversation. The student's pages are appended; the teacher's page 0
    // replaces the list, and a teacher's page whose "total" is below its own count is dropped.
    // One page at a time: a call while one runs sends nothing. Failures are logged, never raised.
    [[nodiscard]] QCoro::Task<> getChat(int page, qint64 lectureId);
    [[nodiscard]] QCoro::Task<> getChatTeacher(int page, qint64 lectureId, qint64 studentId);
    // Page 0 again, its new messages put at the front. One poll at a time.
    [[nodiscard]] QCoro::Task<> getChatRefresh(qint64 lectureId);
    [[nodiscard]] QCoro::Task<> getChatTeacherRefresh(qint64 lectureId, qint64 studentId);
    // Sends `text` as it is; true once the server took it, and the message as the server wrote it
    // is at the front. One send at a time (false without a request while one runs). False too when it
    // was refused or the connection failed; nothing is raised.
    [[nodiscard]] QCoro::Task<bool> addMessage(qint64 lectureId, QString text);
    [[nodiscard]] QCoro::Task<bool> addMessageTeacher(qint64 lectureId, QString text, qint64 studentId);
    // The server flips the message's pin; failures are ignored. One request per message at a time.
    [[nodiscard]] QCoro::Task<> pinUnpinMessage(qint64 messageId);

    // The held message's own "pinned", as the page shows it.
    void markPinned(qint64 messageId, bool pinned);

    bool isLoadingPage() const { return m_page.running(); }
    bool isPolling() const { return m_poll.running(); }
    bool isPinning(qint64 messageId) const;
    // For the send control, disabled while its request runs.
    QBindable<bool> bindableSending() { return m_send.bindableRunning(); }

protected:
    void onInit() override;

private:
    [[nodiscard]] QCoro::Task<> loadPage(int page, qint64 lectureId, std::optional<qint64> studentId);
    [[nodiscard]] QCoro::Task<> refresh(qint64 lectureId, std::optional<qint64> studentId);
    [[nodiscard]] QCoro::Task<bool> send(qint64 lectureId, QString text, std::optional<qint64> studentId);
    // Whether a reply sent as `order` is newer than every reply taken so far; if so it is the newest
    // from now on.
    bool newest(quint64 order);
    void startLoading();
    void endLoading();

    engine::InFlight m_page;
    engine::InFlight m_poll;
    engine::InFlight m_send;
    engine::InFlightKeys m_pins;
    // Every GET is numbered as it is sent. Only the reply of the newest one sets `chat`, replaces
    // the list (the teacher's page 0) or merges into it: an older one that arrives late would put
    // back what a later one replaced.
    quint64 m_issued = 0;
    quint64 m_newest = 0;
    int m_running = 0;
};
