/*
 * Runs one conversation's requests and folds their replies into a single list, newest message
 * first. The public student and teacher calls differ only in whether they pass a student id on to
 * loadPage, refresh or send. Page loads and polls have separate guards and may overlap; they share
 * one sequence of order numbers, which decides whose reply may replace `chat`. Page loads add to
 * the end of `messages`, polls and sends to the front, and the message ids keep a row that arrives
 * by two ways from showing twice.
 */
#include "Controller/chat_controller.h"

#include "Controller/my_drawer_controller.h"
#include "constants/app_state.h"
#include "engine/async/final_step.h"
#include "engine/registry/registry.h"
#include "models/read_rules.h"
#include "services/network_service/envelope.h"
#include "services/network_service/network_service.h"

#include <QDebug>
#include <QSet>

#include <exception>
#include <stdexcept>

using envelope::dataOf;
using envelope::succeeded;
using models::messages::Messages;

namespace {

// QProperty compares old and new values only when the type has operator==. Without it, a poll that
// brings back an unchanged chat would still wake everything bound to the property.
static_assert(QTypeTraits::has_operator_equal_v<models::chat::Chat>);
static_assert(QTypeTraits::has_operator_equal_v<Messages>);

// The offset is the page number, not a count of rows: page 2 of lecture 7 for student 5 gives
// "user/messages?limit=10&offset=2&lecture_id=7&student_id=5".
QString messagesPath(int page, qint64 lectureId, std::optional<qint64> studentId) {
    QString path = QStringLiteral("user/messages?limit=%1&offset=%2&lecture_id=%3")
                       .arg(ChatController::pageSize)
                       .arg(page)
                       .arg(lectureId);
    if (studentId)
        path += QStringLiteral("&student_id=") + QString::number(*studentId);
    return path;
}

// Messages without an id are left out, so they never count as already held.
QSet<qint64> idsOf(const QList<Messages>& list) {
    QSet<qint64> ids;
    for (const Messages& m : list)
        if (m.id)
            ids.insert(*m.id);
    return ids;
}

// The rows of `arrived` that `held` lacks, appended in their order: a page that a poll already
// brought in part shows nothing twice.
void appendNew(QList<Messages>& held, const QList<Messages>& arrived) {
    QSet<qint64> ids = idsOf(held);
    for (const Messages& m : arrived) {
        if (m.id && ids.contains(*m.id))
            continue;
        // Noting each id as it goes in also drops a repeat inside `arrived`: held 9, 8 and arrived
        // 8, 7, 7 give 9, 8, 7. A row without an id is appended regardless.
        if (m.id)
            ids.insert(*m.id);
        held.append(m);
    }
}

// The throw is caught in loadPage, where it ends that load with a log line.
qint64 required(const std::optional<qint64>& id, const char* what) {
    if (!id)
        throw std::runtime_error(std::string("the conversation's lecture came without its ") + what);
    return *id;
}

void logFailure(const std::exception& e) {
    qDebug().noquote() << QStringLiteral("conversation: ") + QString::fromUtf8(e.what());
}

} // namespace

ChatController::ChatController() = default;
ChatController::~ChatController() = default;

void ChatController::onInit() {
    messages = QList<Messages>();
}

// Records the order as well as testing it, so call it once per reply. Orders start at 1 and
// m_newest at 0, so the first reply passes. If request 2 answers before request 1, m_newest
// becomes 2 and the reply to 1 gets false.
bool ChatController::newest(quint64 order) {
    if (order <= m_newest)
        return false;
    m_newest = order;
    return true;
}

void ChatController::startLoading() {
    ++m_running;
    isLoading = true;
}

// Loads and polls overlap: the flag stays up until the last of them ends.
void ChatController::endLoading() {
    if (--m_running == 0)
        isLoading = false;
}

QCoro::Task<> ChatController::getChat(int page, qint64 lectureId) {
    return loadPage(page, lectureId, std::nullopt);
}

QCoro::Task<> ChatController::getChatTeacher(int page, qint64 lectureId, qint64 studentId) {
    return loadPage(page, lectureId, studentId);
}

QCoro::Task<> ChatController::loadPage(int page, qint64 lectureId, std::optional<qint64> studentId) {
    // Keeps the controller alive while the request is awaited. It is declared before `ending`, so
    // it is released after endLoading has run.
    auto self = shared_from_this();
    auto alone = m_page.enter();
    if (!alone)
        co_return;
    const quint64 order = ++m_issued;
    startLoading();
    const auto ending = engine::finalStep([this] { endLoading(); });
    try {
        auto request = network.getwithToken(messagesPath(page, lectureId, studentId));
        const ApiResponse reply = co_await request;
        if (!reply || !succeeded(reply) || isClosed())
            co_return; // the REST client has said why
        const auto arrived = models::chat::Chat::fromJson(dataOf(reply));
        // The order is taken before the checks below that can throw, so a reply that fails them
        // still outranks requests issued earlier.
        const bool latest = newest(order);
        if (latest)
            chat = arrived;
        const models::chat_lecture::Lecture& lecture = arrived.lecture;
        // A missing id throws before the list is touched, so no rows of such a reply are merged,
        // though `chat` may have been replaced by then.
        if (studentId) {
            teacherLectureId = int(required(lecture.id, "id"));
            teacherSubCourseId = int(required(lecture.subCourseId, "sub_course_id"));
            teacherCourseId = int(required(lecture.courseId, "course_id"));
        } else {
            currentCourseId = int(required(lecture.courseId, "course_id"));
            currentSubCourseId = int(required(lecture.subCourseId, "sub_course_id"));
            currentLectureId = int(required(lecture.id, "id"));
        }
        if (!arrived.messages)
            throw std::runtime_error("a page of the conversation came without its messages");
        const QList<Messages>& rows = *arrived.messages;
        // Changes are made on a copy and assigned once, so observers see one finished list and no
        // half-merged state. It is read after the await and so includes what a poll or a send
        // added meanwhile.
        QList<Messages> held = messages.value();
        if (studentId) {
            if (!arrived.total)
                throw std::runtime_error("a page of the conversation came without its total");
            // A page that says it holds more than the whole conversation is not to be trusted.
            if (*arrived.total < rows.size())
                co_return;
            if (page == 0) {
                // Only the newest reply starts the list again: an older one would drop what a
                // later poll brought.
                if (!latest)
                    co_return;
                held.clear();
            }
        }
        // An overtaken reply also gets here, unless it is the teacher's page 0: its rows may be
        // older messages that the later poll did not bring.
        appendNew(held, rows);
        messages = held;
    } catch (const std::exception& e) {
        logFailure(e);
    }
}

QCoro::Task<> ChatController::getChatRefresh(qint64 lectureId) {
    return refresh(lectureId, std::nullopt);
}

QCoro::Task<> ChatController::getChatTeacherRefresh(qint64 lectureId, qint64 studentId) {
    return refresh(lectureId, studentId);
}

// Uses its own guard, so a poll can start while a page is loading; the shared order number settles
// which of the two replies is newer.
QCoro::Task<> ChatController::refresh(qint64 lectureId, std::optional<qint64> studentId) {
    auto self = shared_from_this();
    auto alone = m_poll.enter();
    if (!alone)
        co_return;
    const quint64 order = ++m_issued;
    startLoading();
    const auto ending = engine::finalStep([this] { endLoading(); });
    try {
        auto request = network.getwithToken(messagesPath(0, lectureId, studentId));
        const ApiResponse reply = co_await request;
        if (!reply || !succeeded(reply) || isClosed())
            co_return;
        const auto arrived = models::chat::Chat::fromJson(dataOf(reply));
        // A later load's reply is in already: this one has nothing newer to say.
        if (!newest(order))
            co_return;
        chat = arrived;
        lectureTitle = arrived.lecture.name.translated();
        if (!arrived.messages)
            throw std::runtime_error("the newest page of the conversation came without its messages");
        // The reply lists the newest first: what comes before the first message held is new, and
        // goes to the front in the reply's order.
        const QList<Messages> held = messages.value();
        const QSet<qint64> known = idsOf(held);
        QList<Messages> fresh;
        // Stops at the first known id instead of skipping it, which relies on both lists being
        // newest first. Reply 12, 11, 10, 9 against held 10, 9, 8 yields 12, 11, and the list
        // becomes 12, 11, 10, 9, 8. If no id is known, the whole page goes to the front.
        for (const Messages& m : *arrived.messages) {
            if (m.id && known.contains(*m.id))
                break;
            fresh.append(m);
        }
        if (!fresh.isEmpty())
            messages = fresh + held;
    } catch (const std::exception& e) {
        logFailure(e);
    }
}

QCoro::Task<bool> ChatController::addMessage(qint64 lectureId, QString text) {
    return send(lectureId, std::move(text), std::nullopt);
}

QCoro::Task<bool> ChatController::addMessageTeacher(qint64 lectureId, QString text, qint64 studentId) {
    return send(lectureId, std::move(text), studentId);
}

QCoro::Task<bool> ChatController::send(qint64 lectureId, QString text, std::optional<qint64> studentId) {
    auto self = shared_from_this();
    auto alone = m_send.enter();
    if (!alone)
        co_return false;
    JsonBody body{{QStringLiteral("lecture_id"), lectureId}, {QStringLiteral("message"), text}};
    if (studentId)
        body.append({QStringLiteral("student_id"), *studentId});
    // A failed request comes back as text in the outcome, so it is logged below and needs no catch
    // here.
    auto request =
        RequestSender::outcomeOf(network.postwithtoken(QStringLiteral("user/send_message"), std::move(body)));
    const RequestSender::Outcome outcome = co_await request;
    const ApiResponse& reply = outcome.reply;
    if (!outcome.failure.isEmpty())
        qDebug().noquote() << QStringLiteral("conversation: the message was not sent: ") + outcome.failure;
    if (!reply || !succeeded(reply))
        co_return false;
    const models::JsonValue& data = dataOf(reply);
    Messages sent;
    // A success whose data is not an object still counts as sent; the message then has no id and
    // is not put in the list.
    if (data.isObject()) {
        models::ObjectReader r(data, "Messages");
        sent.id = r.integer(QStringLiteral("id"));
        sent.message = r.text(QStringLiteral("message"));
        sent.createdAt = r.text(QStringLiteral("created_at"));
    }
    // These two fields are filled in here because they are not read from the reply.
    sent.myMessage = 1;
    if (engine::registry().isRegistered<MyDrawerController>())
        sent.image = engine::registry().find<MyDrawerController>()->shortprofile.value().image;
    // A poll may have brought it already; without an id the next poll brings it.
    QList<Messages> held = messages.value();
    // Closing the controller only stops the list from changing; the result stays true because the
    // server took the message.
    if (!isClosed() && sent.id && !idsOf(held).contains(*sent.id)) {
        held.prepend(sent);
        messages = held;
    }
    co_return true;
}

// Leaves the held list alone whatever the server answers; markPinned changes the flag there.
QCoro::Task<> ChatController::pinUnpinMessage(qint64 messageId) {
    auto self = shared_from_this();
    auto alone = m_pins.enter(QString::number(messageId));
    if (!alone)
        co_return;
    try {
        auto request = network.postwithtoken(QStringLiteral("teacher/chats/pin_message"),
                                             {{QStringLiteral("message_id"), messageId}});
        const ApiResponse reply = co_await request;
        Q_UNUSED(reply); // the server flips the pin; the page has shown it already
    } catch (const std::exception&) {
        // The pin is a mark for the teacher; a lost one is set again with the next tap.
    }
}

// An id that is not held changes nothing, and a message without an id never matches.
void ChatController::markPinned(qint64 messageId, bool pinned) {
    QList<Messages> held = messages.value();
    for (Messages& m : held)
        if (m.id == messageId)
            m.pinned = pinned ? 1 : 0;
    messages = held;
}

// The key must be formed exactly as in pinUnpinMessage, or a running request would not be found.
bool ChatController::isPinning(qint64 messageId) const {
    return m_pins.running(QString::number(messageId));
}
