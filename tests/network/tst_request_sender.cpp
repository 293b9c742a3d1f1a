// A controller's one request sender and the envelope reader: every case of the envelope as one table,
// and a controller let go while its request is on its way, whose reply then touches nothing.
#include "network_fixture.h"

#include "Controller/teacherController/home_teacher_controller.h"
#include "Controller/teacherController/quizz_teacher_controller.h"
#include "services/network_service/envelope.h"
#include "services/network_service/request_sender.h"

#include <QRegularExpression>

using testing::ScriptedReply;

namespace {

using namespace std::chrono_literals;

ApiResponse replyOf(const QString& kind, const QByteArray& body) {
    if (kind == u"handled")
        return ApiResponse::handled(410);
    if (kind == u"dropped")
        return ApiResponse::dropped();
    return ApiResponse::decoded(200, models::JsonValue::parse(body).value_or(models::JsonValue()));
}

// The reply comes a little after the request arrived, so the test lets its controller go first.
ScriptedReply later(const QByteArray& body) {
    return ScriptedReply::json(200, body).delayedBy(100ms);
}

struct Ending {
    bool ended = false;
    bool failed = false;
};

// Runs the controller's operation on, as a page would, and notes how it ended.
[[nodiscard]] QCoro::Task<> followed(QCoro::Task<> operation, std::shared_ptr<Ending> ending) {
    auto running = std::move(operation);
    try {
        co_await running;
    } catch (...) {
        ending->failed = true;
    }
    ending->ended = true;
}

} // namespace

class RequestSenderTest : public QObject {
    Q_OBJECT

private slots:
    void theEnvelopeReadsEachCase_data() {
        QTest::addColumn<QString>("kind"); // decoded, handled (a status handler took it), dropped
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<QByteArray>("data"); // dataOf, as JSON
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("messageOr"); // with the fallback "general"
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<qint64>("integer"); // integerOf(dataOf, "n", -1)
        const QString none;
        const QString general = QStringLiteral("Something went wrong");
        QTest::newRow("success") << "decoded"
                                 << QByteArray(R"({"success":true,"message":"Done","data":{"n":7}})") << true
                                 << QByteArray(R"({"n":7})") << "Done"
                                 << "Done" << none << none << qint64(7);
        QTest::newRow("refusal") << "decoded" << QByteArray(R"({"success":false,"message":"Not allowed"})")
                                 << false << QByteArray("null") << "Not allowed"
                                 << "Not allowed"
                                 << "Not allowed"
                                 << "Not allowed" << qint64(-1);
        QTest::newRow("refusal without a message")
            << "decoded" << QByteArray(R"({"success":false,"data":{}})") << false << QByteArray("{}") << none
            << "general" << none << general << qint64(-1);
        // A blank message is the server's own text for a refusal, but no text to show for an upload.
        QTest::newRow("refusal with a blank message")
            << "decoded" << QByteArray(R"({"success":false,"message":"  "})") << false << QByteArray("null")
            << "  "
            << "general"
            << "  "
            << "  " << qint64(-1);
        QTest::newRow("a message that is no text")
            << "decoded" << QByteArray(R"({"success":false,"message":5})") << false << QByteArray("null")
            << none << "general" << none << general << qint64(-1);
        // Only the boolean says success or refusal.
        QTest::newRow("success as a text")
            << "decoded" << QByteArray(R"({"success":"true","data":{"n":"12"}})") << false
            << QByteArray(R"({"n":"12"})") << none << "general" << none << general << qint64(12);
        QTest::newRow("no envelope") << "decoded" << QByteArray("[1,2]") << false << QByteArray("null")
                                     << none << "general" << none << general << qint64(-1);
        QTest::newRow("a real as an integer")
            << "decoded" << QByteArray(R"({"success":true,"data":{"n":7.9}})") << true
            << QByteArray(R"({"n":7.9})") << none << "general" << none << none << qint64(7);
        QTest::newRow("a text that is no number")
            << "decoded" << QByteArray(R"({"success":true,"data":{"n":"12a"}})") << true
            << QByteArray(R"({"n":"12a"})") << none << "general" << none << none << qint64(-1);
        QTest::newRow("a flag is no integer")
            << "decoded" << QByteArray(R"({"success":true,"data":{"n":true}})") << true
            << QByteArray(R"({"n":true})") << none << "general" << none << none << qint64(-1);
        // Nobody reads these, so nothing is said of them either.
        QTest::newRow("taken over by a status handler")
            << "handled" << QByteArray() << false << QByteArray("null") << none << "general" << none << none
            << qint64(-1);
        QTest::newRow("dropped for a controller that is gone")
            << "dropped" << QByteArray() << false << QByteArray("null") << none << "general" << none << none
            << qint64(-1);
    }
    void theEnvelopeReadsEachCase() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, body);
        const ApiResponse reply = replyOf(kind, body);
        QTEST(envelope::succeeded(reply), "succeeded");
        QTEST(envelope::dataOf(reply).toJson(), "data");
        QTEST(envelope::messageOf(reply), "message");
        QTEST(envelope::messageOr(reply, QStringLiteral("general")), "messageOr");
        QTEST(envelope::refusal(reply), "refusal");
        QTEST(envelope::failureOf(reply), "failure");
        QTEST(envelope::integerOf(envelope::dataOf(reply), u"n", -1), "integer");
    }

    // Refusals and transport failures come back as one text, the one a page shows.
    void aRequestEndsInOneForm_data() {
        QTest::addColumn<int>("status"); // 0: the server cannot be reached
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("read"); // the reply is one to read
        QTest::addColumn<QString>("failure");
        QTest::newRow("success") << 200 << QByteArray(R"({"success":true,"data":{}})") << true << QString();
        QTest::newRow("refusal") << 200 << QByteArray(R"({"success":false,"message":"Not allowed"})") << true
                                 << "Not allowed";
        QTest::newRow("refusal without a message")
            << 200 << QByteArray(R"({"success":false})") << true << "Something went wrong";
        QTest::newRow("lost connection") << 0 << QByteArray() << false << "No Internet connection";
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << false << "Something went wrong";
        QTest::newRow("taken over by a status handler") << 410 << QByteArray("{}") << false << QString();
    }
    void aRequestEndsInOneForm() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, read);
        testing::NetworkFixture f;
        if (status == 0)
            f.goOffline();
        else
            f.server.on(QStringLiteral("courses"), ScriptedReply::json(status, body));
        const auto owner = engine::registry().put(std::make_shared<engine::Controller>());
        const RequestSender sender(owner.get());
        const RequestSender::Outcome outcome =
            testing::await(RequestSender::outcomeOf(sender.getwithToken(QStringLiteral("courses"))));
        QCOMPARE(bool(outcome.reply), read);
        QTEST(outcome.failure, "failure");
    }

    void aControllerLetGoWhileItsRequestRunsIsLeftAlone_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QList<ScriptedReply>>("replies");
        QTest::addColumn<int>("requests"); // that reach the server in all
        const QString home = QStringLiteral("teacher/home");
        const QString publish = QStringLiteral("teacher/courses/quizz/publish");
        // Would write the record and the bell's counter.
        QTest::newRow("a load") << "home" << home
                                << QList<ScriptedReply>{later(
                                       R"({"success":true,"message":"","data":{"notification_count":9}})")}
                                << 1;
        // Would show the server's message.
        QTest::newRow("a refusal") << "home" << home
                                   << QList<ScriptedReply>{later(R"({"success":false,"message":"Not now"})")}
                                   << 1;
        // Would be sent seven times more, then fail on the console.
        QTest::newRow("a lost connection")
            << "home" << home << QList<ScriptedReply>{ScriptedReply::dropped().delayedBy(100ms)} << 2;
        // Would say "Published" and go back to the lecture page.
        QTest::newRow("a publish") << "publish" << publish
                                   << QList<ScriptedReply>{later(R"({"success":true,"message":"Published"})")}
                                   << 1;
    }
    void aControllerLetGoWhileItsRequestRunsIsLeftAlone() {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        QFETCH(QList<ScriptedReply>, replies);
        QFETCH(int, requests);
        testing::NetworkFixture f;
        f.signIn(QStringLiteral("T-2"));
        f.server.on(path, replies);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("failed")));
        const QString route = f.route();
        const int depth = engine::navigator().depth();
        std::weak_ptr<engine::Controller> gone;
        const auto ending = std::make_shared<Ending>();
        if (operation == u"home") {
            auto teacher = engine::registry().put(std::make_shared<HomeTeacherController>());
            gone = teacher;
            engine::detach(nullptr, followed(teacher->getHome(), ending));
        } else {
            auto quiz = engine::registry().put(std::make_shared<QuizzTeacherController>());
            quiz->currentQuizz = 5;
            gone = quiz;
            engine::detach(nullptr, followed(quiz->publishQuizz(), ending));
        }
        QVERIFY(f.server.waitForRequests(1));
        QVERIFY(engine::registry().remove<HomeTeacherController>() ||
                engine::registry().remove<QuizzTeacherController>());

        // The operation ends once its reply came, and the controller goes with it.
        QTRY_VERIFY(ending->ended);
        QVERIFY(!ending->failed);
        QVERIFY(gone.expired());
        QCOMPARE(f.server.requestsTo(path).size(), requests);
        QCOMPARE(notificationCount.value(), 0);
        QCOMPARE(engine::currentSnackBar(), QString());
        QCOMPARE(f.route(), route);
        QCOMPARE(engine::navigator().depth(), depth);
        QVERIFY(f.dialogs.isEmpty());
    }
};

QTEST_MAIN(RequestSenderTest)
#include "tst_request_sender.moc"
