// The sandbox's lecture conversations as both sides read them: ten a page newest first, the
// student's message kept as the server trims it, a blank one refused, the teacher's pin flipped,
// and conversations that are not the caller's refused.
#include "../sandbox/sandbox_client.h"

using testing::SandboxClient;

namespace {

// Where the reply has no data object this gives an empty one, and reads from it yield 0 or an
// empty string, so a refusal shows up as a failed comparison.
QJsonObject dataOf(const sandbox::Reply& reply) {
    return reply.json()["data"].toObject();
}

// A missing flag counts as failure, because toBool falls back to false.
bool succeeded(const sandbox::Reply& reply) {
    return reply.json()["success"].toBool();
}

} // namespace

// Calls the sandbox through a client that each test creates and signs in, with no page in between,
// so what is checked is the reply itself.
class TestSandboxChat : public QObject {
    Q_OBJECT

private slots:
    void theSeededConversationPagesNewestFirst_data() {
        QTest::addColumn<bool>("teacher");
        QTest::newRow("student") << false;
        QTest::newRow("teacher") << true;
    }
    void theSeededConversationPagesNewestFirst() {
        QFETCH(bool, teacher);
        SandboxClient client;
        client.signIn(teacher ? testing::teacherPhone : testing::studentPhone,
                      teacher ? "teacher123" : "student123");
        // The student is known from the sign-in, but the teacher has to name one: a lecture has a
        // conversation for each student.
        const QString path = QStringLiteral("user/messages?limit=10&lecture_id=408") +
                             (teacher ? QStringLiteral("&student_id=7") : QString());
        // The offset is a page number: with 13 messages and a limit of 10, offset 0 gives ten and
        // offset 1 the remaining three.
        const QJsonObject first = dataOf(client.get(path + QStringLiteral("&offset=0")));
        const QJsonObject second = dataOf(client.get(path + QStringLiteral("&offset=1")));
        const QJsonArray newest = first["messages"].toArray();
        QCOMPARE(newest.size(), 10);
        QCOMPARE(first["total"].toInt(), 13);
        QCOMPARE(second["messages"].toArray().size(), 3);
        QStringList times;
        for (const QJsonValue& m : newest + second["messages"].toArray())
            times.append(m["created_at"].toString());
        QStringList sorted = times;
        std::sort(sorted.begin(), sorted.end(), std::greater<>());
        QCOMPARE(times, sorted);
        // The other side's name, and whose each message is.
        QCOMPARE(first["name"].toString(),
                 teacher ? QStringLiteral("Noura Al-Sabah") : QStringLiteral("Ahmad Haddad"));
        QCOMPARE(newest[0]["my_message"].toInt(), teacher ? 0 : 1); // the student wrote last
        const QJsonObject lecture = first["lecture"].toObject();
        QCOMPARE(lecture["id"].toInt(), 408);
        QCOMPARE(lecture["course_id"].toInt(), 103);
        QCOMPARE(lecture["sub_course_id"].toInt(), 204);
    }

    void aStudentsMessageIsKeptTrimmed() {
        SandboxClient client;
        client.signIn(testing::studentPhone, "student123");
        // Nothing but blanks is left empty by trimming, so it is refused like an empty message.
        const sandbox::Reply blank =
            client.post("user/send_message", {{"lecture_id", 408}, {"message", "   "}});
        QVERIFY(!succeeded(blank));
        const sandbox::Reply sent = client.post(
            "user/send_message", {{"lecture_id", 408}, {"message", "  Is question 9 in the exam? "}});
        QVERIFY(succeeded(sent));
        QCOMPARE(dataOf(sent)["message"].toString(), QStringLiteral("Is question 9 in the exam?"));
        // Read back with a new request, to show that the message was stored and not merely echoed.
        // Being the newest, it stands first, under the id the send returned.
        const QJsonArray shown =
            dataOf(client.get("user/messages?limit=10&offset=0&lecture_id=408"))["messages"].toArray();
        QCOMPARE(shown[0]["id"].toInt(), dataOf(sent)["id"].toInt());
        QCOMPARE(shown[0]["my_message"].toInt(), 1);
    }

    void theTeacherFlipsAPin() {
        SandboxClient client;
        client.signIn(testing::teacherPhone, "teacher123");
        const QString path = QStringLiteral("user/messages?limit=10&offset=0&lecture_id=408&student_id=7");
        // The id is taken from the list, so the test does not depend on how the sandbox numbers
        // its messages.
        const int id = dataOf(client.get(path))["messages"].toArray().at(0)["id"].toInt();
        // Each call sends only the id and turns the state round: the newest message starts
        // unpinned, becomes 1, then 0 again.
        for (const int pinned : {1, 0}) {
            QVERIFY(succeeded(client.post("teacher/chats/pin_message", {{"message_id", id}})));
            QCOMPARE(dataOf(client.get(path))["messages"].toArray().at(0)["pinned"].toInt(), pinned);
        }
        // The same teacher gets a refusal for message 1, so being a teacher is not enough to pin.
        QVERIFY(!succeeded(client.post("teacher/chats/pin_message", {{"message_id", 1}})));
    }

    void conversationsOfOthersAreRefused_data() {
        QTest::addColumn<bool>("teacher");
        QTest::addColumn<QString>("query");
        QTest::newRow("a lecture the student has not bought") << false << "lecture_id=401";
        // The lecture is the one the teacher can read with student_id=7, so the missing student
        // alone causes the refusal.
        QTest::newRow("a teacher without the student") << true << "lecture_id=408";
        QTest::newRow("another teacher's lecture") << true << "lecture_id=409&student_id=7";
        QTest::newRow("no such lecture") << false << "lecture_id=999";
    }
    void conversationsOfOthersAreRefused() {
        QFETCH(bool, teacher);
        QFETCH(QString, query);
        SandboxClient client;
        client.signIn(teacher ? testing::teacherPhone : testing::studentPhone,
                      teacher ? "teacher123" : "student123");
        // Only the flag in the body is checked; the test leaves the HTTP status open.
        QVERIFY(!succeeded(client.get(QStringLiteral("user/messages?limit=10&offset=0&") + query)));
    }
};

// No widgets are used here, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestSandboxChat)
#include "tst_sandbox_chat.moc"
