/*
 * Reads the conversations of a lecture in pages and keeps them as one list with the newest page on
 * top. Refreshes and later pages share a single load routine and differ only in the ask they take
 * from the page turns. A later page extends the list, while page 0 is laid over the rows already
 * held, so a refresh does not lose older conversations. Helper functions do that merge and turn
 * server times into local clock text.
 */
#include "Controller/teacherController/chat_teacher_controller.h"

#include "Controller/teacherController/active_class_controller.h"
#include "engine/async/final_step.h"
#include "services/network_service/envelope.h"

#include <QDateTime>
#include <QDebug>
#include <QSet>
#include <QTimeZone>

#include <exception>

using envelope::dataOf;
using envelope::succeeded;
using models::all_chat::AllChat;
using models::all_chat::Message;

namespace chat_list {

QString localTime(const QString& serverTime) {
    const QString text = serverTime.trimmed();
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Tries the server's plain format when the ISO reading fails. If both fail, the text goes back
    // exactly as it came, untrimmed.
    if (!time.isValid())
        time = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!time.isValid())
        return serverTime;
    // A time without an offset is the server's, in UTC.
    if (time.timeSpec() == Qt::LocalTime)
        time = QDateTime(time.date(), time.time(), QTimeZone::utc());
    return active_class::twelveHour(time.toLocalTime().time()); // AM and PM translated
}

// With newest students 3, 1 and held students 1, 2, 3 the result is 3, 1, 2: a student in both
// lists keeps only the newer row. Rows without a student id share the key -1 and so count as one
// student here.
QList<Message> merged(const QList<Message>& newest, const QList<Message>& held) {
    QList<Message> out = newest;
    QSet<qint64> students;
    for (const Message& row : newest)
        students.insert(row.studentId.value_or(-1));
    for (const Message& row : held)
        if (!students.contains(row.studentId.value_or(-1)))
            out.append(row);
    return out;
}

} // namespace chat_list

ChatTeacherController::ChatTeacherController() = default;
ChatTeacherController::~ChatTeacherController() = default;

QCoro::Task<bool> ChatTeacherController::getAllChatRefresh(qint64 lectureId) {
    return load(lectureId, m_pages.refresh());
}

QCoro::Task<bool> ChatTeacherController::getAllChat(qint64 lectureId) {
    const std::optional<engine::PageTurns::Ask> asked = m_pages.further();
    // The caller gets a finished task to await even when there is no page to ask for. The lambda
    // captures nothing, so the coroutine does not depend on the lambda object after this
    // statement.
    if (!asked)
        return []() -> QCoro::Task<bool> { co_return false; }();
    return load(lectureId, *asked);
}

QCoro::Task<bool> ChatTeacherController::load(qint64 lectureId, engine::PageTurns::Ask asked) {
    auto self = shared_from_this();
    const auto ending = engine::finalStep([this, asked] { m_pages.settle(asked); });
    // Only the first page shows its load; a later one or a refresh keeps the rows shown.
    const bool first = asked.page == 0 && !chatLoad.state.value().isLoaded();
    // Stays empty for refreshes after a load and for later pages, so their failures do not touch
    // chatLoad.
    std::optional<engine::LoadStep::Run> run = first ? chatLoad.begin() : std::nullopt;
    auto request = RequestSender::outcomeOf(
        network.getwithToken(QStringLiteral("teacher/chats?limit=%1&offset=%2&class_id=%3")
                                 .arg(pageSize)
                                 .arg(asked.page)
                                 .arg(lectureId)));
    const RequestSender::Outcome outcome = co_await request;
    if (run && !outcome.failure.isEmpty())
        run->fail(outcome.failure);
    if (!outcome.reply || !succeeded(outcome.reply) || !m_pages.accepts(asked))
        co_return false;
    AllChat reply;
    try {
        reply = AllChat::fromJson(dataOf(outcome.reply));
    } catch (const std::exception& error) {
        qInfo().noquote() << "the conversations:" << error.what();
        co_return false;
    }
    const models::JsonValue& data = dataOf(outcome.reply);
    // Left empty when the reply has no total, so that a missing count is not mistaken for a total
    // of 0.
    std::optional<qint64> total;
    if (data.member(u"total"))
        total = envelope::integerOf(data, u"total", 0);
    QList<Message> held = conversations.value();
    // Copied first because take changes held, and the merge for page 0 needs the rows as they
    // were.
    const QList<Message> before = held;
    if (!m_pages.take(asked, held, reply.messages, total))
        co_return false;
    // The newest page goes over the rows held, later pages stay below it.
    conversations = asked.page == 0 ? chat_list::merged(reply.messages, before) : held;
    // Must follow the merge above, which still reads reply.messages; the move gives them away.
    allChat = std::move(reply);
    if (run)
        run->succeed();
    co_return true;
}
