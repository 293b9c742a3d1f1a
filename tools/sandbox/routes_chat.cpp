// The lecture conversations: one per lecture and student, between the student and the lecture's
// teacher, read ten at a time newest first, written by either side, and pinned by the teacher. A
// student's message is answered by the instructor a few seconds later, so that the polling client
// sees its conversation grow.
#include "sandbox/router.h"

#include <QDateTime>

#include <algorithm>

namespace sandbox {
namespace {

// How long the instructor takes to answer a student's message.
constexpr qint64 replyDelayMs = 4000;

// The unit in which a held message keeps "at" and "read", so the handlers can compare both with
// the present as plain integers.
qint64 nowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

// As the server writes its times: UTC with microseconds.
QString stamp(qint64 ms) {
    // Only milliseconds are known here, so the last three of the six decimals are literal zeros:
    // 1500 ms gives 1970-01-01T00:00:01.500000Z.
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz000Z"));
}

// Lecture first, then student: lecture 12 and student 7 give "12:7". The pin route takes the
// lecture back out of the part before the colon, so order and separator have to change in both
// places.
QString key(int lectureId, int studentId) {
    return QStringLiteral("%1:%2").arg(lectureId).arg(studentId);
}

// A seed message's moment: "days_ago" with a UTC "time" of day, or "minutes_ago".
qint64 seededAt(const QJsonObject& m) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // "minutes_ago" wins when a message has both forms; a value of 5 puts it 300 seconds before
    // now.
    if (m.contains("minutes_ago"))
        return now.addSecs(-60 * m["minutes_ago"].toInt()).toMSecsSinceEpoch();
    const QTime time = QTime::fromString(m["time"].toString(), QStringLiteral("HH:mm"));
    // The day is counted back from today's UTC date: "days_ago" 1 with "09:30" is yesterday at
    // 09:30 UTC. With 0 days and a time of day still to come, the message lies ahead and stays
    // hidden from the lists until then.
    return QDateTime(now.date().addDays(-m["days_ago"].toInt()), time, Qt::UTC).toMSecsSinceEpoch();
}

// The conversation as the state holds it, copied from the seed at its first use. Each message:
// "id", "from" ("student" or "teacher"), "message", "at" (ms, also when it shows: a reply still
// being written is not there yet), "read" (ms, 0 while unread) and "pinned".
QJsonArray& conversation(State& state, int lectureId, int studentId) {
    // The result is a reference into the state, so what a caller appends or replaces through it is
    // kept. The handlers finish with one such reference before they ask for another conversation.
    const QString k = key(lectureId, studentId);
    auto found = state.conversations.find(k);
    // A pair without seed messages is stored as an empty array, so its second lookup ends here too
    // and the seed is not searched again.
    if (found != state.conversations.end())
        return found.value();
    QJsonArray held;
    // The search goes on after a match: seed entries naming the same pair are joined into one
    // conversation.
    for (const QJsonValue& c : state.seed().conversations) {
        if (c["lecture_id"].toInt() != lectureId || c["student_id"].toInt() != studentId)
            continue;
        for (const QJsonValue& v : c["messages"].toArray()) {
            const QJsonObject m = v.toObject();
            const qint64 at = seededAt(m);
            // Ids come from one counter for the whole state, so no two conversations share one,
            // which the pin route relies on to find a message by id alone. They follow the order
            // of first use, not the messages' times. A seed message marked read counts as read ten
            // minutes after its moment.
            held.append(QJsonObject{{"id", ++state.lastMessageId},
                                    {"from", m["from"]},
                                    {"message", m["message"]},
                                    {"at", at},
                                    {"read", m["read"].toBool() ? at + 10 * 60 * 1000 : 0},
                                    {"pinned", m["pinned"].toInt()}});
        }
    }
    return state.conversations[k] = held;
}

QString fullName(const QJsonObject& person) {
    return person["first_name"].toString() + u' ' + person["last_name"].toString();
}

// Someone without a picture gets an empty string instead of a link built from an empty name.
QString pictureOf(const Seed& seed, const QJsonObject& person) {
    const QString picture = person["picture"].toString();
    return picture.isEmpty() ? QString() : seed.pictureUrl(picture);
}

// Climbs from the lecture to its sub-course and from there to the course, because the names of all
// three go into the record. The two dates are fixed and say nothing about the lecture.
QJsonObject lectureRecord(const Seed& seed, int lectureId) {
    const int termId = seed.subCourseOfLecture(lectureId);
    const int courseId = seed.courseOfSubCourse(termId);
    return {{"id", lectureId},
            {"course_id", courseId},
            {"sub_course_id", termId},
            {"name", seed.lecture(lectureId)["name"]},
            {"course_name", seed.course(courseId)["name"]},
            {"sub_course_name", seed.subCourse(termId)["name"]},
            {"created_at", "2024-09-01T08:00:00.000000Z"},
            {"updated_at", "2024-09-01T08:00:00.000000Z"}};
}

// Who the conversation of a request is with: the student (a student asks for their own, a teacher
// names one of his lecture's students) and the lecture's teacher. Empty with the refusal to send.
struct Parties {
    int lectureId = 0;
    int studentId = 0;
    int teacherId = 0;
    // Decides which side the caller is on: whose messages get marked as read, whose name heads the
    // conversation and who is noted as the sender.
    bool callerIsTeacher = false;
};

// The reading and the sending route call this before they touch a conversation. The refusal is
// written only when the result is empty, so callers must test the result first.
std::optional<Parties> partiesOf(Call& c, const QJsonValue& lecture, const QJsonValue& student,
                                 Reply* refusal) {
    const Seed& seed = c.state.seed();
    Parties p;
    // The id comes as text from a query and may come as a number from a JSON body. Going through
    // QVariant reads "12" and 12 alike, whereas QJsonValue::toInt would turn the text into 0.
    p.lectureId = lecture.toVariant().toInt();
    if (seed.lecture(p.lectureId).isEmpty()) {
        *refusal = refuse(c.say("This lecture was not found.", "لم يتم العثور على هذه المحاضرة."), 404);
        return std::nullopt;
    }
    // The teacher is set on the course, so the lecture's sub-course has to be resolved first.
    const int courseId = seed.courseOfSubCourse(seed.subCourseOfLecture(p.lectureId));
    p.teacherId = seed.course(courseId)["teacher_id"].toInt();
    p.callerIsTeacher = c.state.account(c.caller.userId)->value("role_id").toInt() == 2;
    if (p.callerIsTeacher) {
        p.studentId = student.toVariant().toInt();
        // A lecture of another teacher and an unknown student get the same answer. The account
        // check also lets the reading route dereference the student's account later.
        if (c.caller.userId != p.teacherId || !c.state.account(p.studentId)) {
            *refusal =
                refuse(c.say("This conversation was not found.", "لم يتم العثور على هذه المحادثة."), 404);
            return std::nullopt;
        }
    } else {
        // A student's request stands for the caller alone: a "student_id" sent along is ignored.
        p.studentId = c.caller.userId;
        if (!c.state.owns(p.studentId, QStringLiteral("ClassCourse"), p.lectureId)) {
            *refusal = refuse(c.say("Subscribe to this lecture to write to its teacher.",
                                    "اشترك في هذه المحاضرة لتتمكن من مراسلة المعلم."));
            return std::nullopt;
        }
    }
    return p;
}

// The instructor's short answer, in the student's language.
QString instructorReply(const Call& c, int turn) {
    static const QList<std::pair<const char*, const char*>> replies{
        {"Thanks for asking. I'll go through it at the start of the next lecture.",
         "شكراً، سأشرحها في بداية المحاضرة القادمة."},
        {"Good question! Have a look at the worked example at the end of the lecture.",
         "سؤال جيد! راجع المثال المحلول في نهاية المحاضرة."},
        {"Yes, that's right.", "نعم، هذا صحيح."},
    };
    // The turn counts the student's messages, the new one included, so the first answer is the one
    // at index 1, the second at index 2, and the third wraps round to index 0.
    const auto& [en, ar] = replies[turn % replies.size()];
    return c.say(QString::fromUtf8(en), QString::fromUtf8(ar));
}

} // namespace

// The handlers work on the same held arrays: what user/send_message appends shows up in both
// lists, and what user/messages marks as read lowers the count in teacher/chats. An instructor's
// reply is stored at once with a later time, and both lists leave it out until that time has come,
// so no timer is needed.
void addChatRoutes(Router& r) {
    // The teacher's conversations of one of her lectures, one row a student with the latest
    // message, newest first.
    r.add("GET", "teacher/chats", Access::Teacher, [](Call& c) {
        const Seed& seed = c.state.seed();
        const int lectureId = c.request.queryValue("class_id").toInt();
        const qint64 now = nowMs();
        QList<QJsonObject> rows;
        for (const QJsonValue& seeded : seed.conversations) {
            if (seeded["lecture_id"].toInt() != lectureId)
                continue;
            const int studentId = seeded["student_id"].toInt();
            const QJsonObject* student = c.state.account(studentId);
            if (!student)
                continue;
            const QJsonArray& held = conversation(c.state, lectureId, studentId);
            QJsonObject latest;
            int unread = 0;
            for (const QJsonValue& v : held) {
                const QJsonObject m = v.toObject();
                // Messages dated ahead must not become the latest one or be counted before they
                // show.
                if (m["at"].toInteger() > now)
                    continue;
                // With equal times the message stored later wins, because of the >=.
                if (latest.isEmpty() || m["at"].toInteger() >= latest["at"].toInteger())
                    latest = m;
                // Only a 0 counts as unread. A message sent through user/send_message carries a
                // read time four seconds ahead, so it is not counted even during those seconds.
                if (m["from"].toString() == QLatin1String("student") && m["read"].toInteger() == 0)
                    ++unread;
            }
            // Without a visible message there is nothing to fill the row with, so the student is
            // left out of the list and of its total.
            if (latest.isEmpty())
                continue;
            // The row takes the id of its latest message. "at" is there for the sort below and is
            // removed again before the row goes out.
            rows.append(
                QJsonObject{{"id", latest["id"]},
                            {"student_id", studentId},
                            {"teacher_id", c.caller.userId},
                            {"class_id", lectureId},
                            {"from_student", latest["from"].toString() == QLatin1String("student") ? 1 : 0},
                            {"message", latest["message"]},
                            {"read_at", QJsonValue()},
                            {"created_at", stamp(latest["at"].toInteger())},
                            {"updated_at", stamp(latest["at"].toInteger())},
                            {"student_first_name", (*student)["first_name"]},
                            {"student_last_name", (*student)["last_name"]},
                            {"student_image", pictureOf(seed, *student)},
                            {"message_count", unread},
                            {"at", latest["at"]}});
        }
        std::sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a["at"].toInteger() > b["at"].toInteger();
        });
        bool known = false;
        int limit = c.request.queryValue("limit").toInt(&known);
        // A missing, unreadable, zero or negative limit becomes 10.
        if (!known || limit <= 0)
            limit = 10;
        const int offset = std::max(0, c.request.queryValue("offset").toInt());
        QJsonArray page;
        // The offset counts pages, not rows: offset 2 with limit 10 starts at row 20. It is
        // widened before the multiplication so that large values don't overflow an int. A start
        // past the end gives an empty page, while the total still tells how many rows there are.
        for (qsizetype i = qsizetype(offset) * limit; i < rows.size() && page.size() < limit; ++i) {
            QJsonObject row = rows[i];
            row.remove("at");
            page.append(row);
        }
        return ok(QJsonObject{
            {"messages", page}, {"total", rows.size()}, {"lecture", lectureRecord(seed, lectureId)}});
    });
    r.add("GET", "user/messages", Access::Account, [](Call& c) {
        Reply refusal;
        const auto parties =
            partiesOf(c, c.request.queryValue("lecture_id"), c.request.queryValue("student_id"), &refusal);
        if (!parties)
            return refusal;
        const Seed& seed = c.state.seed();
        const qint64 now = nowMs();
        // Taken by non-const reference because this GET writes: it stores the read times below.
        QJsonArray& held = conversation(c.state, parties->lectureId, parties->studentId);
        const QString me = parties->callerIsTeacher ? QStringLiteral("teacher") : QStringLiteral("student");
        // What is on screen now is read by the caller.
        QList<QJsonObject> shown;
        for (qsizetype i = 0; i < held.size(); ++i) {
            QJsonObject m = held[i].toObject();
            if (m["at"].toInteger() > now)
                continue;
            // Only the other side's messages are marked, and a read time already set stays as it
            // is. This happens before paging, so a request for one page marks the visible messages
            // of the others too. The object is a copy and has to be put back into the array.
            if (m["from"].toString() != me && m["read"].toInteger() == 0) {
                m["read"] = now;
                held[i] = m;
            }
            shown.append(m);
        }
        // The stored order is not by time. Messages sent at 0 and 2000 ms are held with their
        // replies as 0, 4000, 2000, 6000, so they need sorting before a page is cut.
        std::sort(shown.begin(), shown.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a["at"].toInteger() > b["at"].toInteger();
        });

        bool known = false;
        int limit = c.request.queryValue("limit").toInt(&known);
        if (!known || limit <= 0)
            limit = 10;
        const int offset = std::max(0, c.request.queryValue("offset").toInt());
        const QJsonObject student = *c.state.account(parties->studentId);
        const QJsonObject teacher = seed.teacher(parties->teacherId);
        QJsonArray page;
        for (qsizetype i = qsizetype(offset) * limit; i < shown.size() && page.size() < limit; ++i) {
            const QJsonObject& m = shown[i];
            const bool fromStudent = m["from"].toString() == QLatin1String("student");
            // A student's message holds its read time in advance. Until that moment "read_at" goes
            // out as null, so the message turns read just as the reply appears.
            const qint64 read = m["read"].toInteger();
            page.append(
                QJsonObject{{"id", m["id"]},
                            {"message", m["message"]},
                            {"image", pictureOf(seed, fromStudent ? student : teacher)},
                            {"my_message", m["from"].toString() == me ? 1 : 0},
                            {"created_at", stamp(m["at"].toInteger())},
                            {"read_at", read > 0 && read <= now ? QJsonValue(stamp(read)) : QJsonValue()},
                            {"pinned", m["pinned"].toInt()}});
        }
        // The heading shows the person on the other side of the conversation, not the caller.
        const QJsonObject other = parties->callerIsTeacher ? student : teacher;
        return ok(QJsonObject{{"name", fullName(other)},
                              {"image", pictureOf(seed, other)},
                              {"messages", page},
                              {"total", shown.size()},
                              {"lecture", lectureRecord(seed, parties->lectureId)}});
    });
    r.add("POST", "user/send_message", Access::Account, [](Call& c) {
        Reply refusal;
        const auto parties =
            partiesOf(c, c.request.body.value("lecture_id"), c.request.body.value("student_id"), &refusal);
        if (!parties)
            return refusal;
        // As the server's input filter does: texts are trimmed, and a blank one is missing.
        const QString text = c.request.body.value("message").toString().trimmed();
        if (text.isEmpty())
            return refuse(c.say("The message field is required.", "حقل الرسالة مطلوب."));
        QJsonArray& held = conversation(c.state, parties->lectureId, parties->studentId);
        // Taken once, so that the message, its read time and the reply are all measured from the
        // same moment.
        const qint64 now = nowMs();
        const int id = ++c.state.lastMessageId;
        const bool fromTeacher = parties->callerIsTeacher;
        // A student's message is due to be read when the reply shows; a teacher's stays at 0 until
        // the student loads the conversation.
        held.append(QJsonObject{{"id", id},
                                {"from", fromTeacher ? "teacher" : "student"},
                                {"message", text},
                                {"at", now},
                                {"read", fromTeacher ? 0 : now + replyDelayMs},
                                {"pinned", 0}});
        if (!fromTeacher) {
            int turn = 0;
            // The new message is already in the array, so the turn is at least 1. The const view
            // keeps the loop from detaching the shared array.
            for (const QJsonValue& m : std::as_const(held))
                turn += m["from"].toString() == QLatin1String("student") ? 1 : 0;
            // Stored now but dated ahead: a message sent at 10000 ms gets a reply that shows from
            // 14000 ms on. The response below names only the student's own message, so the client
            // meets the reply by polling.
            held.append(QJsonObject{{"id", ++c.state.lastMessageId},
                                    {"from", "teacher"},
                                    {"message", instructorReply(c, turn)},
                                    {"at", now + replyDelayMs},
                                    {"read", 0},
                                    {"pinned", 0}});
        }
        return ok(QJsonObject{{"id", id}, {"created_at", stamp(now)}, {"message", text}},
                  c.say("Message sent", "تم إرسال الرسالة"));
    });
    r.add("POST", "teacher/chats/pin_message", Access::Teacher, [](Call& c) {
        const int id = c.request.body.value("message_id").toVariant().toInt();
        const Seed& seed = c.state.seed();
        // Only the teacher's own lectures' conversations, the seeded ones included.
        for (const QJsonValue& s : seed.conversations)
            conversation(c.state, s["lecture_id"].toInt(), s["student_id"].toInt());
        // The copying above has to be complete before this walk, since conversation() can insert
        // into the very container the iterator runs over.
        for (auto it = c.state.conversations.begin(); it != c.state.conversations.end(); ++it) {
            const int lectureId = it.key().section(u':', 0, 0).toInt();
            const int courseId = seed.courseOfSubCourse(seed.subCourseOfLecture(lectureId));
            // Conversations of other teachers' lectures are passed over, so an id from one of them
            // ends in the 404 below.
            if (seed.course(courseId)["teacher_id"].toInt() != c.caller.userId)
                continue;
            QJsonArray& held = it.value();
            for (qsizetype i = 0; i < held.size(); ++i) {
                QJsonObject m = held[i].toObject();
                if (m["id"].toInt() != id)
                    continue;
                // A toggle: 1 becomes 0 and anything else becomes 1. Other messages keep their
                // pins, so several can be pinned at once.
                m["pinned"] = m["pinned"].toInt() == 1 ? 0 : 1;
                held[i] = m;
                return ok(QJsonObject{{"id", id}, {"pinned", m["pinned"]}},
                          c.say(m["pinned"].toInt() == 1 ? "Message pinned" : "Message unpinned",
                                m["pinned"].toInt() == 1 ? "تم تثبيت الرسالة" : "تم إلغاء تثبيت الرسالة"));
            }
        }
        return refuse(c.say("This message was not found.", "لم يتم العثور على هذه الرسالة."), 404);
    });
}

} // namespace sandbox
