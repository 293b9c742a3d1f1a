#pragma once

#include "Controller/sending_controller.h"
#include "engine/async/load_step.h"
#include "engine/async/paged_list.h"
#include "models/teacherModels/all_chat.h"

#include <QList>
#include <QProperty>
#include <QString>

#include <QCoro/QCoroTask>

namespace chat_list {

// The server's time of a message ("yyyy-MM-dd HH:mm:ss" in UTC, or ISO with its offset) on the
// local clock, as "9:05 AM" (AM and PM translated); the text itself when it is no time.
QString localTime(const QString& serverTime);

// A refresh of the newest page over the rows held: the page's rows first, in the reply's order,
// then the rows held of the other students, in their order.
QList<models::all_chat::Message> merged(const QList<models::all_chat::Message>& newest,
                                        const QList<models::all_chat::Message>& held);

} // namespace chat_list

// The teacher's conversations of one lecture, one row a student with her latest message, newest
// first, ten a page. A refresh reads the newest page again and moves the students who wrote to the
// top. The operations never throw for a transport failure: they return false and leave why in the
// load state.
class ChatTeacherController : public SendingController {
    Q_OBJECT

public:
    ChatTeacherController();
    ~ChatTeacherController() override;

    static constexpr int pageSize = 10;

    QProperty<models::all_chat::AllChat> allChat;
    QProperty<QList<models::all_chat::Message>> conversations;
    // The first page's load: the page's loader, or its failure with the retry.
    engine::LoadStep chatLoad{engine::LoadState::loading()};

    // The newest page of `lectureId`: the first load, and every refresh.
    [[nodiscard]] QCoro::Task<bool> getAllChatRefresh(qint64 lectureId);
    // The next page, while the list has more and no page is on its way.
    [[nodiscard]] QCoro::Task<bool> getAllChat(qint64 lectureId);
    bool atEnd() const { return m_pages.atEnd(); }

private:
    [[nodiscard]] QCoro::Task<bool> load(qint64 lectureId, engine::PageTurns::Ask asked);

    engine::PagedList<models::all_chat::Message> m_pages{pageSize};
};
