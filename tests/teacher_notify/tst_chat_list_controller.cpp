// ChatTeacherController: the conversation list's paging, the refresh that moves the students who
// wrote to the top, the times on the local clock, and the first load's success, refusal and lost
// connection.
#include "../network/network_fixture.h"

#include "Controller/keep_registered.h"
#include "Controller/teacherController/chat_teacher_controller.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <ctime>

using testing::await;
using testing::ScriptedReply;

namespace {

const QString chatsPath = QStringLiteral("teacher/chats");

QByteArray envelope(const QJsonValue& data, bool success = true) {
    return QJsonDocument(
               QJsonObject{{"success", success}, {"message", success ? "" : "Not now"}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

QJsonObject conversation(int id, int student) {
    return {{"id", id},
            {"student_id", student},
            {"teacher_id", 2},
            {"class_id", 408},
            {"from_student", 1},
            {"message", QStringLiteral("Message %1").arg(id)},
            {"created_at", "2026-12-18 09:30:00"},
            {"updated_at", "2026-12-18 09:30:00"},
            {"student_first_name", "S"},
            {"student_last_name", QString::number(student)},
            {"student_image", ""},
            {"message_count", 1}};
}

// Rows `ids` (a row of student s has the id 100 + s unless given), of `total` in all.
QByteArray page(const QList<std::pair<int, int>>& rows, int total) {
    QJsonArray messages;
    for (const auto& [id, student] : rows)
        messages.append(conversation(id, student));
    return envelope(
        QJsonObject{{"messages", messages},
                    {"total", total},
                    {"lecture", QJsonObject{{"id", 408},
                                            {"name", QJsonObject{{"en", "Limits"}, {"ar", "النهايات"}}},
                                            {"created_at", "2026-01-01 10:00:00"},
                                            {"updated_at", "2026-01-01 10:00:00"}}}});
}

QList<std::pair<int, int>> students(int from, int to) {
    QList<std::pair<int, int>> out;
    for (int s = from; s <= to; ++s)
        out.append({100 + s, s});
    return out;
}

QList<qint64> studentsShown(const QList<models::all_chat::Message>& rows) {
    QList<qint64> out;
    for (const auto& row : rows)
        out.append(row.studentId.value_or(0));
    return out;
}

QList<qint64> range(int from, int to) {
    QList<qint64> out;
    for (int s = from; s <= to; ++s)
        out.append(s);
    return out;
}

class Fixture : public testing::NetworkFixture {
public:
    Fixture() {
        signIn(QStringLiteral("T-2"));
        sessionToken = QStringLiteral("T-2");
        chats = registerOrKeep<ChatTeacherController>();
    }
    ~Fixture() { chats.reset(); }
    // The reply of the next request (`offset` says which page it is for; the test asks in order).
    void answer(int offset, const QByteArray& reply, int delayMs = 0) {
        (void)offset;
        ScriptedReply out = ScriptedReply::json(200, reply);
        server.on(chatsPath, delayMs ? out.delayedBy(std::chrono::milliseconds(delayMs)) : out);
    }
    void goOffline() { apiBaseUrl = QStringLiteral("http://127.0.0.1:%1/").arg(closed.port()); }

    std::shared_ptr<ChatTeacherController> chats;
    testing::ClosedPort closed;
};

} // namespace

class ChatListControllerTest : public QObject {
    Q_OBJECT

private slots:
    // The local clock three hours ahead of UTC, without summer time.
    void initTestCase() {
        qputenv("TZ", "Asia/Kuwait");
        tzset();
    }

    // Two pages of twelve: page 0, page 1 (short, and the end), then nothing more is asked.
    void pagingStopsAtTheTotal() {
        Fixture f;
        f.answer(0, page(students(1, 10), 12));
        QVERIFY(await(f.chats->getAllChatRefresh(408)));
        f.answer(1, page(students(11, 12), 12));
        QVERIFY(await(f.chats->getAllChat(408)));
        QVERIFY(f.chats->atEnd());
        QVERIFY(!await(f.chats->getAllChat(408)));
        QCOMPARE(studentsShown(f.chats->conversations.value()), range(1, 12));
        testing::fence(f.server);
        QCOMPARE(f.server.requestsTo(chatsPath).size(), 2);
        const QUrlQuery first(QString::fromLatin1(f.server.requestsTo(chatsPath).first().rawQuery));
        QCOMPARE(first.queryItemValue(QStringLiteral("offset")), QStringLiteral("0"));
        const QUrlQuery query(QString::fromLatin1(f.server.requestsTo(chatsPath).last().rawQuery));
        QCOMPARE(query.queryItemValue(QStringLiteral("offset")), QStringLiteral("1"));
        QCOMPARE(query.queryItemValue(QStringLiteral("limit")), QStringLiteral("10"));
        QCOMPARE(query.queryItemValue(QStringLiteral("class_id")), QStringLiteral("408"));
    }

    // A second ask for page 1 while it is on its way asks nothing; a page overlapping the rows
    // held adds each student once.
    void onePageInFlightAndRowsOnce() {
        Fixture f;
        f.answer(0, page(students(1, 10), 14));
        QVERIFY(await(f.chats->getAllChatRefresh(408)));
        const QList<std::pair<int, int>> second = students(9, 14); // 9 and 10 again
        f.answer(1, page(second, 14), 200);
        auto first = f.chats->getAllChat(408);
        QVERIFY(!await(f.chats->getAllChat(408)));
        QVERIFY(await(std::move(first)));
        QCOMPARE(studentsShown(f.chats->conversations.value()), range(1, 14));
        testing::fence(f.server);
        QCOMPARE(f.server.requestsTo(chatsPath).size(), 2);
    }

    // A refresh puts the students who wrote first, in the reply's order, and keeps the rows below;
    // a refresh that starts while page 1 is on its way drops page 1's reply.
    void aRefreshMovesTheNewestToTheTop() {
        Fixture f;
        f.answer(0, page(students(1, 10), 12));
        QVERIFY(await(f.chats->getAllChatRefresh(408)));
        f.answer(1, page(students(11, 12), 12), 300);
        auto older = f.chats->getAllChat(408);
        QVERIFY(f.server.waitForRequests(2));
        // Students 12 and 5 wrote: the newest page now begins with them.
        QList<std::pair<int, int>> newest{{212, 12}, {205, 5}};
        newest += students(1, 4);
        newest += students(6, 9);
        f.answer(0, page(newest, 12));
        QVERIFY(await(f.chats->getAllChatRefresh(408)));
        QVERIFY(!await(std::move(older)));
        QCOMPARE(studentsShown(f.chats->conversations.value()),
                 (QList<qint64>{12, 5, 1, 2, 3, 4, 6, 7, 8, 9, 10}));
        QCOMPARE(f.chats->conversations.value().first().id.value_or(0), 212);
    }

    void timesAreOnTheLocalClock_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("shown");
        const QString local = QStringLiteral("12:30 PM");
        QTest::newRow("the server's UTC") << "2026-12-18 09:30:00" << local;
        QTest::newRow("ISO with Z") << "2026-12-18T09:30:00.000000Z" << local;
        QTest::newRow("ISO with an offset") << "2026-12-18T12:30:00+03:00" << local;
        QTest::newRow("no time") << "soon"
                                 << "soon";
    }
    void timesAreOnTheLocalClock() {
        QFETCH(QString, server);
        QFETCH(QString, shown);
        QCOMPARE(chat_list::localTime(server), shown);
    }

    void theFirstLoad_data() {
        QTest::addColumn<QString>("reply");
        QTest::newRow("success") << "success";
        QTest::newRow("refused") << "refused";
        QTest::newRow("offline") << "offline";
    }
    void theFirstLoad() {
        QFETCH(QString, reply);
        Fixture f;
        if (reply == u"offline")
            f.goOffline();
        else if (reply == u"refused")
            f.server.on(chatsPath,
                        ScriptedReply::json(
                            200, envelope(QJsonObject{{"messages", QJsonArray{conversation(1, 1)}}}, false)));
        else
            f.answer(0, page(students(1, 3), 3));
        const bool success = reply == u"success";
        QCOMPARE(await(f.chats->getAllChatRefresh(408)), success);
        const engine::LoadState state = f.chats->chatLoad.state.value();
        QCOMPARE(state.isLoaded(), success);
        QCOMPARE(f.chats->conversations.value().size(), success ? 3 : 0);
        if (reply == u"refused")
            QCOMPARE(state.failure, QStringLiteral("Not now"));
        else if (!success)
            QVERIFY2(!state.failure.isEmpty(), "a lost connection says why");
    }
};

QTEST_MAIN(ChatListControllerTest)
#include "tst_chat_list_controller.moc"
