// ChatController against a scripted server: the pages of a conversation on both sides, the newest
// page merged in by a poll, the send and its three endings, the pin, the app-wide ids a load sets,
// a reply overtaken by a later one, and one poll and one send at a time.
#include "../network/network_fixture.h"

#include "Controller/chat_controller.h"
#include "Controller/my_drawer_controller.h"
#include "services/network_service/api_exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using testing::await;
using testing::ScriptedReply;
using namespace std::chrono_literals;

namespace {

const QString messagesPath = QStringLiteral("user/messages");
const QString sendPath = QStringLiteral("user/send_message");
const QString pinPath = QStringLiteral("teacher/chats/pin_message");
constexpr qint64 lectureId = 408;
constexpr qint64 studentId = 7;

// Wraps `data` as the scripted server's reply. An undefined value leaves the member out
// altogether, whereas a JSON null would be sent as null; a refusal differs by its flag and its
// message and can still carry data.
QByteArray envelope(const QJsonValue& data, bool success = true) {
    QJsonObject reply{{"success", success}, {"message", success ? "" : "Not now"}};
    if (!data.isUndefined())
        reply.insert("data", data);
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// The text and the side follow from the id: message(7) reads "Message 7" and has my_message 1,
// message(8) has 0.
QJsonObject message(int id) {
    return {{"id", id},
            {"message", QStringLiteral("Message %1").arg(id)},
            {"image", ""},
            {"my_message", id % 2},
            {"created_at", "2024-03-05T18:20:00.000000Z"},
            {"read_at", QJsonValue::Null},
            {"pinned", 0}};
}

QJsonObject lecture() {
    return {{"id", lectureId},
            {"course_id", 103},
            {"sub_course_id", 204},
            {"name", QJsonObject{{"en", "Limits and continuity"}, {"ar", "النهايات والاتصال"}}},
            {"created_at", "2024-09-01T08:00:00.000000Z"},
            {"updated_at", "2024-09-01T08:00:00.000000Z"}};
}

// A page of the conversation holding `ids` (newest first) of `total`.
QJsonObject page(const QList<int>& ids, int total, const QString& name = QStringLiteral("Ahmad Haddad")) {
    QJsonArray rows;
    for (int id : ids)
        rows.append(message(id));
    return {{"name", name}, {"image", ""}, {"messages", rows}, {"total", total}, {"lecture", lecture()}};
}

// `name` marks a reply, so that a case with two of them can tell which one the controller kept.
ScriptedReply pageReply(const QList<int>& ids, int total,
                        const QString& name = QStringLiteral("Ahmad Haddad")) {
    return ScriptedReply::json(200, envelope(page(ids, total, name)));
}

// Counts down with both ends included: range(30, 21) is ten ids, 30 first. A `from` below `to`
// gives an empty list.
QList<int> range(int from, int to) {
    QList<int> ids;
    for (int id = from; id >= to; --id)
        ids.append(id);
    return ids;
}

// One request of a scripted sequence: a page load or a poll, with what the server answers.
struct Step {
    bool poll = false;
    int page = 0;
    QList<int> ids;
    int total = 0;
};

// A signed-in session with a fresh ChatController. run() plays one Step to its end, and ids()
// reads back the list that the controller then shows.
class Fixture : public testing::NetworkFixture {
public:
    Fixture() {
        signIn(QStringLiteral("S-7"));
        sessionToken = QStringLiteral("S-7");
        models::setCurrentLanguageCode(QStringLiteral("en"));
        chat = engine::registry().put(std::make_shared<ChatController>());
    }
    ~Fixture() {
        // The language is held outside the fixture, so it is put back to Arabic for whatever runs
        // next.
        chat.reset();
        models::setCurrentLanguageCode(QStringLiteral("ar"));
    }

    // The reply is scripted before the request goes out, and the call is awaited, so steps follow
    // one another and a reply belongs to its own step. A poll ignores the step's page.
    void run(const Step& step, bool teacher) {
        server.on(messagesPath, pageReply(step.ids, step.total));
        if (step.poll)
            await(teacher ? chat->getChatTeacherRefresh(lectureId, studentId)
                          : chat->getChatRefresh(lectureId));
        else
            await(teacher ? chat->getChatTeacher(step.page, lectureId, studentId)
                          : chat->getChat(step.page, lectureId));
    }

    // A message without an id comes out as -1, so it shows up as a mismatch instead of going
    // unseen.
    QList<int> ids() const {
        QList<int> out;
        for (const models::messages::Messages& m : chat->messages.value())
            out.append(int(m.id.value_or(-1)));
        return out;
    }

    std::shared_ptr<ChatController> chat;
};

} // namespace

// Step travels in the data table inside QList<Step>. The macro specialises a Qt template, so it
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Step)

class TestChatController : public QObject {
    Q_OBJECT

private slots:
    void pagesOfTheConversation_data() {
        QTest::addColumn<bool>("teacher");
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("student: later pages are appended")
            << false << QList<Step>{{false, 0, range(30, 21), 25}, {false, 1, range(20, 11), 25}}
            << range(30, 11);
        // The poll has put 30 and 29 in the list; page 0 brings both again with eight more, and
        // ten are shown, not twelve.
        QTest::newRow("student: page 0 after a poll shows nothing twice")
            << false << QList<Step>{{true, 0, {30, 29}, 25}, {false, 0, range(30, 21), 25}} << range(30, 21);
        // Loading page 0 again drops the twenty held messages, so 21 down to 11 are gone.
        QTest::newRow("teacher: page 0 replaces the list") << true
                                                           << QList<Step>{{false, 0, range(30, 21), 25},
                                                                          {false, 1, range(20, 11), 25},
                                                                          {false, 0, range(31, 22), 26}}
                                                           << range(31, 22);
        // Three rows against a total of 2 cannot both be right; the page is left out and the ten
        // held messages stay.
        QTest::newRow("teacher: a page whose total is below its count is dropped")
            << true << QList<Step>{{false, 0, range(30, 21), 25}, {false, 1, {5, 4, 3}, 2}} << range(30, 21);
    }
    void pagesOfTheConversation() {
        QFETCH(bool, teacher);
        QFETCH(QList<Step>, steps);
        QFETCH(QList<int>, expected);
        Fixture f;
        for (const Step& step : steps)
            f.run(step, teacher);
        QCOMPARE(f.ids(), expected);
        QVERIFY(!f.chat->isLoading.value());

        const QList<testing::RecordedRequest> sent = f.server.requestsTo(messagesPath);
        QCOMPARE(sent.size(), steps.size());
        // The offset sent is the page's number, not a count of messages: page 1 sends 1, not 10.
        // The student's side leaves student_id empty.
        for (qsizetype i = 0; i < sent.size(); ++i) {
            QCOMPARE(sent[i].queryValue("limit"), QStringLiteral("10"));
            QCOMPARE(sent[i].queryValue("offset"), QString::number(steps[i].poll ? 0 : steps[i].page));
            QCOMPARE(sent[i].queryValue("lecture_id"), QStringLiteral("408"));
            QCOMPARE(sent[i].queryValue("student_id"), teacher ? QStringLiteral("7") : QString());
            QCOMPARE(sent[i].header("Authorization"), QByteArray("Bearer S-7"));
        }
        QVERIFY2(f.server.unexpected().isEmpty(), qPrintable(f.server.unexpected().join(u'\n')));
    }

    // The list holds 10, 9, 8 before the poll. The newest message of the reply decides: if 10 is
    // at its front, nothing is merged, not even the unknown 99 and 98. If it is new, the unknown
    // messages go in front and the held ones stay once.
    void aPollMergesTheNewestPage_data() {
        QTest::addColumn<QList<int>>("reply");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("newest known: nothing, older unknown ones included")
            << QList<int>{10, 99, 98} << QList<int>{10, 9, 8};
        QTest::newRow("a new message goes to the front") << QList<int>{11, 10, 9} << QList<int>{11, 10, 9, 8};
        QTest::newRow("new messages keep the reply's order")
            << QList<int>{13, 12, 11, 10} << QList<int>{13, 12, 11, 10, 9, 8};
        QTest::newRow("what is held is not added twice") << QList<int>{10, 9, 8} << QList<int>{10, 9, 8};
    }
    void aPollMergesTheNewestPage() {
        QFETCH(QList<int>, reply);
        QFETCH(QList<int>, expected);
        Fixture f;
        f.run({false, 0, {10, 9, 8}, 3}, false);
        // The load before has set this id to 408; resetting it makes a poll that sets it again
        // show.
        currentLectureId = -1;
        f.run({true, 0, reply, int(reply.size())}, false);
        QCOMPARE(f.ids(), expected);
        // A poll names the lecture and sets no app-wide id.
        QCOMPARE(f.chat->lectureTitle.value(), QStringLiteral("Limits and continuity"));
        QCOMPARE(currentLectureId, -1);
        // `chat` keeps the last reply as it came, while `messages` is the merged list: with 11,
        // 10, 9 answered, the one holds three and the other four.
        QCOMPARE(f.chat->chat.value().messages->size(), reply.size());
    }

    void aLoadSetsTheAppWideIds_data() {
        QTest::addColumn<bool>("teacher");
        QTest::addColumn<QString>("without"); // a member the lecture lacks
        QTest::newRow("student") << false << "";
        QTest::newRow("teacher") << true << "";
        QTest::newRow("student, lecture without its course") << false << "course_id";
        QTest::newRow("teacher, lecture without its id") << true << "id";
    }
    void aLoadSetsTheAppWideIds() {
        QFETCH(bool, teacher);
        QFETCH(QString, without);
        Fixture f;
        // The six ids are globals, so what an earlier case left has to be cleared; -1 stands for
        // untouched.
        currentCourseId = currentSubCourseId = currentLectureId = -1;
        teacherCourseId = teacherSubCourseId = teacherLectureId = -1;
        QJsonObject data = page({3, 2, 1}, 3);
        QJsonObject held = data["lecture"].toObject();
        held.remove(without);
        data["lecture"] = held;
        f.server.on(messagesPath, ScriptedReply::json(200, envelope(data)));
        await(teacher ? f.chat->getChatTeacher(0, lectureId, studentId) : f.chat->getChat(0, lectureId));

        const bool whole = without.isEmpty();
        const QList<int> student{currentCourseId, currentSubCourseId, currentLectureId};
        const QList<int> teachers{teacherCourseId, teacherSubCourseId, teacherLectureId};
        if (whole) {
            // A load fills the ids of its own side and leaves the other side's at -1.
            QCOMPARE(teacher ? teachers : student, (QList<int>{103, 204, 408}));
            QCOMPARE(teacher ? student : teachers, (QList<int>{-1, -1, -1}));
        }
        // A lecture that cannot name its place keeps the list as it was; the failure is only logged.
        QCOMPARE(f.ids(), (whole ? QList<int>{3, 2, 1} : QList<int>{}));
        // The reply is kept and the loading flag cleared even when the lecture's ids stop the list
        // from being filled.
        QCOMPARE(f.chat->chat.value().total, std::optional<qint64>(3));
        QVERIFY(!f.chat->isLoading.value());
    }

    // The load's late reply holds 11 to 2, the poll's holds 12 to 3. The teacher's side ends with
    // the poll's ten; the student's joins both into eleven.
    void aReplyOvertakenByALaterOneChangesNothing_data() {
        QTest::addColumn<bool>("teacher");
        QTest::addColumn<QList<int>>("expected");
        // The teacher's older page 0 would drop the message the later poll brought.
        QTest::newRow("teacher's page 0") << true << range(12, 3);
        // The student's older page still adds the older message that only it holds.
        QTest::newRow("student's page 0") << false << range(12, 2);
    }
    void aReplyOvertakenByALaterOneChangesNothing() {
        QFETCH(bool, teacher);
        QFETCH(QList<int>, expected);
        Fixture f;
        // The first request waits 800 ms for its reply and the second has no delay, which turns
        // their order of arrival round.
        f.server.on(messagesPath, QList<ScriptedReply>{pageReply(range(11, 2), 30, "page").delayedBy(800ms),
                                                       pageReply(range(12, 3), 31, "poll")});
        auto load = teacher ? f.chat->getChatTeacher(0, lectureId, studentId) : f.chat->getChat(0, lectureId);
        // The load must have reached the server before the poll starts, or the poll could be given
        // the delayed reply.
        QVERIFY(f.server.waitForRequests(1));
        await(teacher ? f.chat->getChatTeacherRefresh(lectureId, studentId)
                      : f.chat->getChatRefresh(lectureId));
        await(std::move(load));
        QCOMPARE(f.ids(), expected);
        // Name and total stay those of the later request on both sides, even where the list takes
        // a message from the older one.
        QCOMPARE(f.chat->chat.value().name, std::optional<QString>(QStringLiteral("poll")));
        QCOMPARE(f.chat->chat.value().total, std::optional<qint64>(31));
        QVERIFY(!f.chat->isLoading.value());
    }

    // The second call returns without a request while the first waits out its 500 ms. It must
    // leave the polling flag set, since that belongs to the first; the end of the first lets the
    // next tick out.
    void aTickWhileAPollRunsSendsNothing() {
        Fixture f;
        f.server.on(messagesPath, pageReply({2, 1}, 2).delayedBy(500ms));
        auto first = f.chat->getChatRefresh(lectureId);
        auto second = f.chat->getChatRefresh(lectureId);
        await(std::move(second));
        QVERIFY(f.chat->isPolling());
        await(std::move(first));
        QCOMPARE(f.server.requestsTo(messagesPath).size(), 1);
        QCOMPARE(f.ids(), (QList<int>{2, 1}));
        // The next tick after it ended goes out.
        await(f.chat->getChatRefresh(lectureId));
        QCOMPARE(f.server.requestsTo(messagesPath).size(), 2);
    }

    void sendingAMessage_data() {
        QTest::addColumn<bool>("teacher");
        QTest::addColumn<QString>("ending");
        for (const bool teacher : {false, true}) {
            const char* side = teacher ? "teacher" : "student";
            QTest::addRow("%s, accepted", side) << teacher << "accepted";
            QTest::addRow("%s, refused", side) << teacher << "refused";
            QTest::addRow("%s, connection lost", side) << teacher << "offline";
        }
    }
    void sendingAMessage() {
        QFETCH(bool, teacher);
        QFETCH(QString, ending);
        Fixture f;
        // A sent message is shown with the sender's own picture, which comes from the drawer's
        // profile and not from the reply.
        auto drawer = engine::registry().put(std::make_shared<MyDrawerController>());
        models::Shortprofile me;
        me.image = QStringLiteral("http://pictures/me.png");
        drawer->shortprofile = me;
        f.run({false, 0, {5, 4}, 2}, teacher);

        // The server trims what it keeps and says so in its reply.
        const QJsonObject data{
            {"id", 77}, {"created_at", "2024-03-05T18:25:00.000000Z"}, {"message", "Hello"}};
        // A refusal carries the same data as an acceptance, id 77 included, so the flag alone has
        // to keep the message out of the list.
        if (ending == u"offline")
            f.goOffline();
        else
            f.server.on(sendPath, ScriptedReply::json(200, envelope(data, ending == u"accepted")));
        // The spaces tell the two texts apart: the request must carry what was typed, and the list
        // must show the server's "Hello".
        const QString typed = QStringLiteral("  Hello ");
        auto sending = teacher ? f.chat->addMessageTeacher(lectureId, typed, studentId)
                               : f.chat->addMessage(lectureId, typed);
        bool accepted = false;
        bool raised = false;
        try {
            accepted = await(std::move(sending));
        } catch (const std::exception&) {
            raised = true;
        }
        QVERIFY(!raised); // a lost connection is "not sent", as a refusal is
        QCOMPARE(accepted, ending == u"accepted");
        if (ending != u"accepted") {
            QCOMPARE(f.ids(), (QList<int>{5, 4}));
            return;
        }
        QCOMPARE(f.ids(), (QList<int>{77, 5, 4}));
        const models::messages::Messages sent = f.chat->messages.value().first();
        QCOMPARE(sent.message, std::optional<QString>(QStringLiteral("Hello")));
        QCOMPARE(sent.createdAt, std::optional<QString>(QStringLiteral("2024-03-05T18:25:00.000000Z")));
        // The reply says nothing of whose message it is, so the controller fills this in itself;
        // the read time and the pin stay unset.
        QCOMPARE(sent.myMessage, std::optional<qint64>(1));
        QCOMPARE(sent.image, me.image);
        QVERIFY(!sent.readAt && !sent.pinned);

        // Whole objects are compared, so key order is of no matter but an extra member fails: the
        // student's side must not send student_id.
        const QJsonObject body = QJsonDocument::fromJson(f.server.requestsTo(sendPath).last().body).object();
        QJsonObject wanted{{"lecture_id", 408}, {"message", typed}};
        if (teacher)
            wanted.insert("student_id", 7);
        QCOMPARE(body, wanted);
        QVERIFY2(f.server.unexpected().isEmpty(), qPrintable(f.server.unexpected().join(u'\n')));
    }

    // A message the poll brought while its send was on the way is not shown twice.
    void aSentMessageAPollBroughtShowsOnce() {
        Fixture f;
        f.server.on(sendPath, ScriptedReply::json(
                                  200, envelope(QJsonObject{{"id", 6}, {"created_at", ""}, {"message", "x"}}))
                                  .delayedBy(500ms));
        auto sending = f.chat->addMessage(lectureId, QStringLiteral("x"));
        QVERIFY(f.server.waitForRequests(1));
        // A second send meanwhile goes nowhere.
        QCOMPARE(await(f.chat->addMessage(lectureId, QStringLiteral("y"))), false);
        f.run({true, 0, {6, 5}, 2}, false);
        QCOMPARE(await(std::move(sending)), true);
        // The poll has already brought 6, so the accepted send adds nothing; otherwise the list
        // would read 6, 6, 5.
        QCOMPARE(f.ids(), (QList<int>{6, 5}));
        QCOMPARE(f.server.requestsTo(sendPath).size(), 1);
    }

    void pinningSendsTheMessageAndIgnoresFailures_data() {
        QTest::addColumn<QString>("ending");
        QTest::newRow("answered") << "answered";
        QTest::newRow("refused") << "refused";
        QTest::newRow("connection lost") << "offline";
    }
    // No ending may throw: the await stands outside a try block, so an exception would fail the
    // case.
    void pinningSendsTheMessageAndIgnoresFailures() {
        QFETCH(QString, ending);
        Fixture f;
        if (ending == u"offline")
            f.goOffline();
        else
            f.server.on(pinPath, ScriptedReply::json(200, envelope(QJsonObject{}, ending == u"answered")));
        auto pinning = f.chat->pinUnpinMessage(55);
        // Nothing has been awaited yet, so the flag has to be set before pinUnpinMessage first
        // waits.
        QVERIFY(f.chat->isPinning(55));
        // A follower of the pin's flag (the page's pin button) learns of its end, however it ends.
        QProperty<bool> shown;
        // The binding is evaluated again when a bindable property it read changes, so isPinning()
        // has to read through one. With a plain container `shown` would stay true.
        shown.setBinding([&] { return f.chat->isPinning(55); });
        QVERIFY(shown.value());
        await(std::move(pinning));
        QVERIFY(!shown.value());
        QVERIFY(!f.chat->isPinning(55));
        if (ending == u"offline")
            return;
        const QList<testing::RecordedRequest> sent = f.server.requestsTo(pinPath);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("POST"));
        QCOMPARE(QJsonDocument::fromJson(sent.first().body).object(), (QJsonObject{{"message_id", 55}}));
    }
};

QTEST_MAIN(TestChatController)
#include "tst_chat_controller.moc"
