// QuizzTeacherController against a scripted server: every request of the quiz editor (the quiz's
// create, rename and load, the question order, the question saves with and without a picture, the
// answer deletions, the question deletion and the publishing) with its failures, and the answer list
// kept between the pages and the saved question.
#include "../network/network_fixture.h"

#include "Controller/keep_registered.h"
#include "Controller/teacherController/course_teacher_controller.h"
#include "Controller/teacherController/quizz_teacher_controller.h"
#include "engine/async/later_turn.h"
#include "services/network_service/api_exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using testing::await;
using testing::ScriptedReply;

namespace {

using namespace std::chrono_literals;
using Fields = QList<std::pair<QString, QString>>;
using Ids = QList<qint64>;

// These paths serve both ends of a test: server.on() scripts the reply under one of them, and
// requestsTo() finds under the same text what the controller really sent. A path that changes in
// the controller therefore shows up as a count of 0 requests on the old one.
const QString createQuizzPath = QStringLiteral("teacher/courses/quizz/create");
const QString updateQuizzPath = QStringLiteral("teacher/courses/quizz/update");
const QString loadPath = QStringLiteral("teacher/courses/quizz");
const QString orderPath = QStringLiteral("teacher/courses/show_order");
const QString createQuestionPath = QStringLiteral("teacher/courses/quizz/question/create");
const QString updateQuestionPath = QStringLiteral("teacher/courses/quizz/question/update");
const QString publishPath = QStringLiteral("teacher/courses/quizz/publish");
// Questions and answers are deleted through this one path. The type in the query tells them apart,
// QuizzQuestion or QuizzAnswer, so the deletion tests check the query as well as the path.
const QString deletePath = QStringLiteral("teacher/delete_item");

// Leaves the data key out when data is undefined, which a caller has to pass on purpose. An empty
// {} makes a null QJsonValue, not an undefined one, so envelope({}, false, "Down") still carries
// "data": null.
QByteArray envelope(const QJsonValue& data, bool success = true, const QString& message = {}) {
    QJsonObject reply{{"success", success}, {"message", message}};
    if (!data.isUndefined())
        reply.insert("data", data);
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// A refusal is still an HTTP 200 whose success is false, with the reason in message. Tests that
// want a failure of the transport build a 500 or a stalled reply with ScriptedReply instead, and
// the controller is expected to treat the two kinds differently.
ScriptedReply answer(const QJsonValue& data, bool success = true, const QString& message = {}) {
    return ScriptedReply::json(200, envelope(data, success, message));
}

// The server stamps every record it keeps.
QJsonObject stamped(QJsonObject record) {
    record.insert("created_at", "2024-03-01T10:00:00.000000Z");
    record.insert("updated_at", "2024-03-02T10:00:00.000000Z");
    return record;
}

// The Arabic text is the English one with "-ar" behind it, so a mix-up of the two languages is
// visible in a comparison: answer 101 gives "two" and "two-ar". The equation key is missing, not
// empty, when there is no equation; answer 103 relies on this to cover a record without the key.
QJsonObject answerJson(int id, const QString& text, int correct, const QString& equation = {}) {
    QJsonObject a{{"id", id},
                  {"quizz_question_id", 0},
                  {"answer", text},
                  {"answer_ar", text + QStringLiteral("-ar")},
                  {"correct", correct}};
    if (!equation.isEmpty())
        a.insert("equation", equation);
    return stamped(a);
}

// Question 11 alone has an equation. The stored picture name carries a folder,
// "uploads/pic.final.PNG", while the editor is expected to show "pic.final.PNG"; the prefix is
// there to make that step testable. Without a picture, media is an empty array and has_media is
// false.
QJsonObject questionJson(int id, int multi, const QJsonArray& answers, const QString& picture = {}) {
    QJsonObject q{{"id", id},
                  {"question", QStringLiteral("<p>Q%1</p>").arg(id)},
                  {"question_ar", QStringLiteral("<p>س%1</p>").arg(id)},
                  {"equation", id == 11 ? QStringLiteral("x^2") : QString()},
                  {"multi", multi},
                  {"has_media", !picture.isEmpty()},
                  {"answers", answers}};
    if (!picture.isEmpty())
        q.insert("media", QJsonArray{QJsonObject{{"name", "uploads/" + picture},
                                                 {"url", "https://files.example/q/" + picture}}});
    else
        q.insert("media", QJsonArray{});
    return stamped(q);
}

// A quiz of three questions: 11 multiple choice (correct answer 102 between 101 and 103, a picture),
// 12 right-or-wrong ("Right" correct), 13 right-or-wrong ("Wrong" correct, a picture).
QJsonObject quizJson(int id = 77, const QString& name = QStringLiteral("Algebra")) {
    // The correct answer stands in the middle so that taking the first or the last one would be
    // noticed. On an update 102 has to move to answer[0], with 101 and 103 following in their
    // stored order.
    QJsonArray answers11{answerJson(101, "two", 0, "2"), answerJson(102, "four", 1, "4"),
                         answerJson(103, "six", 0)};
    QJsonArray answers12{answerJson(121, "Right", 1), answerJson(122, "Wrong", 0)};
    QJsonArray answers13{answerJson(131, "Right", 0), answerJson(132, "Wrong", 1)};
    // can_repeat is a number in this reply, while the editor holds it as text: the load test
    // expects "3" in canRepeatController.
    return stamped({{"id", id},
                    {"name", name},
                    {"name_ar", "جبر"},
                    {"can_repeat", 3},
                    {"questions",
                     QJsonArray{questionJson(11, 1, answers11, "pic.final.PNG"),
                                questionJson(12, 0, answers12), questionJson(13, 0, answers13, "cat.jpg")}}});
}

// The text fields of a form or JSON body, in order.
Fields formOf(const testing::RecordedRequest& request) {
    Fields fields;
    // Names and values are compared decoded, so an encoded order_array%5B0%5D reads as
    // order_array[0]. The list keeps the order of the body and any repeated name, both of which a
    // map would lose.
    for (const auto& [key, value] : QUrlQuery(QString::fromUtf8(request.body)).queryItems(QUrl::FullyDecoded))
        fields.append({key, value});
    return fields;
}

// A multipart body as "name=value" per text field and "name<-file" per file part, in order.
QStringList partsOf(const testing::RecordedRequest& request) {
    // For a file the content follows the file name after a colon, which lets one string check
    // name, file name and bytes together: "image<-image.PNG:PNGDATA". A text part without a value
    // ends in the equals sign, as in "image=".
    QStringList out;
    for (const sandbox::FormPart& part : request.parts())
        out.append(part.isFile() ? part.name + QStringLiteral("<-") + *part.fileName + u':' +
                                       QString::fromUtf8(part.data)
                                 : part.name + u'=' + QString::fromUtf8(part.data));
    return out;
}

// One line per answer as English|Arabic|equation|id. A missing id becomes "-", so an answer the
// server has not stored differs from one with id 0. Missing and empty texts look the same: answer
// 103, which has no equation, gives "six|six-ar||103".
QStringList texts(const QList<models::quizz_details::Answer>& answers) {
    QStringList out;
    for (const auto& a : answers)
        out.append(a.answer.value_or(QString()) + u'|' + a.answerAr.value_or(QString()) + u'|' +
                   a.equation.value_or(QString()) + u'|' +
                   (a.id ? QString::number(*a.id) : QStringLiteral("-")));
    return out;
}

// Drops the bool so that a deletion has the same type as the other operations in
// aSecondPressSendsNothing, where one lambda returns any of the four. The task is taken by value
// and so lives in this coroutine's frame until it ends; an exception from it still reaches the
// caller.
[[nodiscard]] QCoro::Task<> withoutResult(QCoro::Task<bool> task) {
    co_await task;
}

class Fixture : public testing::NetworkFixture {
public:
    Fixture() {
        signIn(QStringLiteral("T-2"));
        sessionToken = QStringLiteral("T-2");
        std::vector<engine::RouteEntry> routes;
        for (const char* name : {"/Splash", "/home", "/DetailsLecture", "/NewQuizzes"}) {
            const QString route = QString::fromLatin1(name);
            // The page builder runs later, when the route is pushed, so it captures its own copy
            // of the route name; the loop variables are gone by then.
            routes.push_back({route, [route] { return new testing::StandIn(route); }, {}});
        }
        engine::navigator().setRoutes(std::move(routes));
        tree = registerOrKeep<CourseTeacherController>();
        models::lectures::Lectures lecture;
        lecture.id = 401;
        // Publishing leads to the page of this lecture: 401 comes back as the navigator's argument
        // after "Save & publish". The lecture has to be set before a test publishes.
        tree->currentLecture = lecture;
        // Returning to the lecture page reads the lecture again. An empty object is enough of a
        // reply, since the tests look at the request and not at the lecture's content.
        server.on(QStringLiteral("teacher/class/details"), answer(QJsonObject{}));
        quiz = engine::registry().put(std::make_shared<QuizzTeacherController>());
        // The sheet that offers the kind of the next question is replaced by a counter. Nothing
        // opens on screen, and a test can tell one call from two.
        controllerViews().quizzeTypeSheet = [this] { ++sheets; };
        // Stands in for the file dialog. It gives way to the event loop before it answers, so the
        // controller has to cope with a real suspension, as with a dialog the user takes time
        // over. The captured this lives in the closure, not in the coroutine's frame, so the
        // closure has to stay in controllerViews() until the pick has ended.
        controllerViews().pickFile = [this](PickKind kind) -> QCoro::Task<std::optional<PickedFile>> {
            pickedKinds.append(int(kind));
            auto later = engine::laterTurn();
            co_await later;
            co_return picked;
        };
        // A failed QVERIFY returns from the constructor alone. The test is marked as failed, but
        // its body still goes on.
        QVERIFY(dir.isValid());
    }
    ~Fixture() {
        // What a test left running (a reload, a deletion) ends against this server, not the next.
        engine::navigator().reset();
        // The wait comes before the fixture lets go of its controller, and while its server still
        // exists, because running tasks may need both. After 5 seconds a leftover task is reported
        // as a warning and does not fail the test.
        if (!QTest::qWaitFor([] { return engine::detachedRunning() == 0; }, 5000))
            qWarning() << "tasks still running after the test:" << engine::detachedRunning();
        quiz.reset();
    }

    // Runs a task to its end and turns the way it ended into a word that fits a data column: empty
    // for a normal end, "time-out", "transport" or "data". A normal end does not mean success: a
    // refusal by the server or by a field check ends normally too, and tests see it in the snack
    // bar and the request counts. The result of the task is dropped, and a task held in a variable
    // has to be moved in.
    template <class T> static QString failure(QCoro::Task<T> task) {
        try {
            await(std::move(task));
        } catch (const TimeOutException&) {
            return QStringLiteral("time-out");
        } catch (const ApiException&) {
            return QStringLiteral("transport");
        } catch (const std::exception& e) {
            // The word "data" covers whatever other std::exception came, so the text of the
            // exception is logged to keep the cause findable.
            qInfo() << "failed:" << e.what();
            return QStringLiteral("data");
        }
        // This is a null QString, which compares equal to the "" written in the data rows.
        return {};
    }
    // Waits for what the controller started on its own (an order post, a reload, a deletion).
    void settle() const { QTRY_VERIFY(engine::detachedRunning() <= running); }

    // Brings the controller to the usual starting point: quiz 77 with the questions 11, 12 and 13.
    // A test that needs another reply from the load path scripts it after this call, since the
    // script here would otherwise replace it.
    void load() {
        server.on(loadPath, answer(quizJson()));
        QCOMPARE(failure(quiz->getInitData(77)), QString());
    }
    // A picture file picked in the dialog.
    QString pictureFile(const QString& name) {
        // The file has to exist on disk because its bytes are sent with the question; "PNGDATA" is
        // what the multipart tests find again behind the file name.
        const QString path = dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("PNGDATA");
        return path;
    }
    // Goes through the controller's own pickFile(), so the tests cover the whole way from the
    // dialog's answer to the sent part. The answer has to be in place first, because the dialog's
    // replacement reads it while pickFile() is waiting.
    void pick(const QString& name) {
        picked = PickedFile{pictureFile(name), 7};
        QCOMPARE(failure(quiz->pickFile()), QString());
    }
    int sent(const QString& path) const { return int(server.requestsTo(path).size()); }
    // Needs at least one recorded request on the path, since last() may not be called on an empty
    // list. Call it after a save that is known to have been sent.
    QStringList lastParts(const QString& path) const { return partsOf(server.requestsTo(path).last()); }
    // The editor of `kind` filled from the loaded question `question`.
    void fillFrom(const QString& kind, qint64 question) {
        // Whatever is not "multi" counts as right-or-wrong, here and in saveQuestion(). A misspelt
        // kind in a data row would therefore run the right-or-wrong editor without any complaint.
        if (kind == u"multi")
            quiz->initMultiAnswerQuestion(question);
        else
            quiz->initRightWrongQuestion(question);
    }
    // The save of `kind` a page's button ends in: of the saved question `question`, or of a new one
    // when it is 0.
    QCoro::Task<> saveQuestion(const QString& kind, qint64 question, bool addAnother) {
        // These create and update calls send the fields as they are, even empty ones; several
        // tests depend on that to save a question without filling it. The checks of required
        // fields sit in saveMultiAnswerQuestion() and saveRightWrongQuestion(), which
        // theChecksOfTheQuestionPages calls instead.
        if (kind == u"multi")
            return question ? quiz->updateMultiAnswerQuestion(question, addAnother)
                            : quiz->createMultiAnswerQuestion(addAnother);
        return question ? quiz->updateRightRongQuestion(question, addAnother)
                        : quiz->createRightRongQuestion(addAnother);
    }
    // The quiz page and a question editor over it.
    void openEditor() {
        // The depth is measured first because the stack differs between tests. From the start it
        // goes from 1 to 3; with a lecture page already pushed it goes from 2 to 4. The first page
        // must be on screen before the second push, or the editor could end up below the quiz
        // page.
        const int depth = engine::navigator().depth();
        engine::detach(nullptr, engine::navigator().pushNamed(QStringLiteral("/NewQuizzes")));
        QTRY_COMPARE(route(), QStringLiteral("/NewQuizzes"));
        engine::detach(nullptr, engine::navigator().push<QLabel>([] { return new QLabel("editor"); }));
        QTRY_COMPARE(engine::navigator().depth(), depth + 2);
    }

    // Holds the picture files and deletes them from disk together with the fixture.
    QTemporaryDir dir;
    std::shared_ptr<CourseTeacherController> tree;
    std::shared_ptr<QuizzTeacherController> quiz;
    // What the dialog's replacement answers. Left empty, it stands for a dialog closed without a
    // choice.
    std::optional<PickedFile> picked;
    // The kinds are kept as int so that the list can be compared with a plain QList<int>.
    QList<int> pickedKinds;
    int sheets = 0;
    // The number of detached tasks that were already running before the step under test. settle()
    // waits until the count is back down to it. Set it right before that step; left at 0, settle()
    // waits for older tasks too, and one that does not end makes it fail.
    int running = 0;
};

} // namespace

// Qt Test runs the private slots, and a slot named x_data supplies the rows for the slot x. The
// columns are matched by name and type when QFETCH reads them, so a column that is renamed or
// changes its type has to be changed in both slots.
class QuizzTeacherControllerTest : public QObject {
    Q_OBJECT

private slots:
    // The body is compared byte for byte, so the order of the fields belongs to the expectation,
    // and can_repeat goes out as text just as it was typed. The path column names where the last
    // request is expected.
    void theQuizIsCreatedOrRenamed_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("arabic");
        QTest::addColumn<QString>("replays");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("sheets");
        QTest::addColumn<QString>("route");
        QTest::newRow("create")
            << "create"
            << "Algebra"
            << "جبر"
            << "3" << createQuizzPath
            << QByteArray(R"({"class_id":401,"name_en":"Algebra","name_ar":"جبر","can_repeat":"3"})") << 1
            << "/";
        QTest::newRow("create with the Arabic name only: it is both names")
            << "create"
            << ""
            << "جبر"
            << "" << createQuizzPath
            << QByteArray(R"({"class_id":401,"name_en":"جبر","name_ar":"جبر","can_repeat":""})") << 1 << "/";
        // A rename does not borrow the Arabic name for an empty English one, unlike the creation
        // in the row above. The two operations differ on purpose in this expectation, so sharing
        // their name handling would break one of the rows.
        QTest::newRow("rename with an empty English name sends it empty")
            << "update"
            << ""
            << "جبر"
            << "2" << updateQuizzPath
            << QByteArray(R"({"quizz_id":77,"name_en":"","name_ar":"جبر","can_repeat":"2"})") << 0
            << "/DetailsLecture";
        // The first press creates quiz 77 and the second finds that id and goes to the update
        // path. One create request, one update request and two openings of the type sheet are
        // expected, and the empty Arabic name goes out as "Algebra".
        QTest::newRow("a second Next renames the quiz it created")
            << "create twice"
            << "Algebra"
            << ""
            << "1" << updateQuizzPath
            << QByteArray(R"({"quizz_id":77,"name_en":"Algebra","name_ar":"Algebra","can_repeat":"1"})") << 2
            << "/";
    }
    void theQuizIsCreatedOrRenamed() {
        QFETCH(QString, operation);
        QFETCH(QString, english);
        QFETCH(QString, arabic);
        QFETCH(QString, replays);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, sheets);
        QFETCH(QString, route);
        Fixture f;
        // Both paths answer in every row. A request to the wrong one is then caught by the counts
        // below and not hidden behind a failed request.
        f.server.on(createQuizzPath, answer(QJsonObject{{"id", 77}}));
        f.server.on(updateQuizzPath, answer(QJsonObject{{"id", 77}}));
        f.quiz->quizzNameEnController = english;
        f.quiz->quizzNameArController = arabic;
        f.quiz->canRepeatController = replays;
        if (operation == u"update") {
            // A rename takes its quizz_id from currentQuizz, so it has to be set when no load or
            // creation came before.
            f.quiz->currentQuizz = 77;
            QCOMPARE(Fixture::failure(f.quiz->updateQuizz()), QString());
        } else {
            QCOMPARE(Fixture::failure(f.quiz->createQuizz(401)), QString());
            if (operation == u"create twice")
                QCOMPARE(Fixture::failure(f.quiz->createQuizz(401)), QString());
        }
        // Creating twice has to give one create request as well; a second one would leave the
        // teacher with two quizzes.
        QCOMPARE(f.sent(createQuizzPath), operation == u"update" ? 0 : 1);
        QCOMPARE(f.server.requestsTo(path).last().body, body);
        QCOMPARE(f.quiz->currentQuizz.value(), qint64(77));
        QCOMPARE(f.sheets, sheets);
        // The page may change a turn after the task has ended, so the route is waited for. A
        // creation stays where it is and opens the sheet, while a rename goes to the lecture page.
        QTRY_COMPARE(f.route(), route);
        QVERIFY(!engine::isBusy());
    }

    // Five failures for both operations, ten rows. A refusal, a reply without an id and an HTTP
    // 500 are handled inside the controller, which leaves the failure column empty; the time-out
    // is the one that comes out as an exception. A snack bar text is expected just for the empty
    // names and for the refusal.
    void aQuizSaveThatFailsChangesNothing_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("reply"); // refused, no id, http, time-out
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("snack");
        for (const QString& op : {QStringLiteral("create"), QStringLiteral("update")}) {
            QTest::addRow("%s: both names empty", qPrintable(op)) << op << ""
                                                                  << ""
                                                                  << "" << 0 << "The Name field is required";
            QTest::addRow("%s: refused", qPrintable(op)) << op << "Algebra"
                                                         << "refused"
                                                         << "" << 1 << "Not allowed";
            QTest::addRow("%s: a reply without the id", qPrintable(op)) << op << "Algebra"
                                                                        << "no id"
                                                                        << "" << 1 << "";
            QTest::addRow("%s: HTTP 500", qPrintable(op)) << op << "Algebra"
                                                          << "http"
                                                          << "" << 1 << "";
            QTest::addRow("%s: time-out", qPrintable(op)) << op << "Algebra"
                                                          << "time-out"
                                                          << "time-out" << 1 << "";
        }
    }
    void aQuizSaveThatFailsChangesNothing() {
        QFETCH(QString, operation);
        QFETCH(QString, english);
        QFETCH(QString, reply);
        QFETCH(QString, failure);
        QFETCH(int, requests);
        QFETCH(QString, snack);
        Fixture f;
        Fixture::shortTimeouts();
        const QString path = operation == u"create" ? createQuizzPath : updateQuizzPath;
        // A word that is not listed falls through to the stalled reply. That includes the empty
        // word of the "both names empty" rows, where no request may be sent at all; if one were,
        // the request count would show it.
        f.server.on(path, reply == u"refused" ? answer(QJsonObject{}, false, "Not allowed")
                          : reply == u"no id" ? answer(QJsonObject{})
                          : reply == u"http"  ? ScriptedReply::json(500, "{}")
                                              : ScriptedReply::stalled());
        // The Arabic name is left untouched, so an empty English name means that both are empty.
        f.quiz->quizzNameEnController = english;
        // The rename starts from quiz 5 and the creation from 0. Afterwards each must still have
        // its starting id, which shows that the id is not taken over before the save has
        // succeeded.
        if (operation == u"update")
            f.quiz->currentQuizz = 5;
        QCOMPARE(Fixture::failure(operation == u"create" ? f.quiz->createQuizz(401) : f.quiz->updateQuizz()),
                 failure);
        QCOMPARE(f.sent(path), requests);
        QCOMPARE(engine::currentSnackBar(), snack);
        QCOMPARE(f.quiz->currentQuizz.value(), qint64(operation == u"create" ? 0 : 5));
        QCOMPARE(f.sheets, 0);
        QCOMPARE(f.route(), QStringLiteral("/"));
        QVERIFY(!engine::isBusy());
    }

    void aLoadFillsTheQuizAndItsRows() {
        Fixture f;
        // The flag is set before anything was asked for, so a page opened before its first load
        // shows that it is loading and not an empty quiz.
        QVERIFY(f.quiz->isLoading.value());
        f.load();
        QCOMPARE(f.server.requestsTo(loadPath).last().queryValue("quizz_id"), "77");
        QCOMPARE(f.quiz->currentQuizz.value(), qint64(77));
        QCOMPARE(f.quiz->quizzNameEnController.value(), "Algebra");
        QCOMPARE(f.quiz->quizzNameArController.value(), "جبر");
        QCOMPARE(f.quiz->canRepeatController.value(), "3");
        QCOMPARE(f.quiz->questionOrder.value(), (Ids{11, 12, 13}));
        const auto lists = f.quiz->questionLists.value();
        QCOMPARE(lists.size(), 1);
        // Three questions and a blank row at the end. The blank row is marked by filler and has no
        // question behind it, so code that walks the rows has to skip it.
        QCOMPARE(lists[0].size(), 4);
        QCOMPARE(lists[0][0], (QuizzeItemData{false, "x^2", 11, "<p>Q11</p>", 1}));
        QCOMPARE(lists[0][1].multi, 0);
        QVERIFY(lists[0][3].filler);
        QVERIFY(!f.quiz->isLoading.value());
    }

    // The quiz of the wrong shape has a text where the id should be a number. It is expected to
    // come out as a data failure, whereas a refusal and an HTTP 500 end normally.
    void aLoadThatFailsKeepsWhatWasShown_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("failure");
        QTest::newRow("refused") << "refused"
                                 << "";
        QTest::newRow("HTTP 500") << "http"
                                  << "";
        QTest::newRow("time-out") << "time-out"
                                  << "time-out";
        QTest::newRow("a quiz of the wrong shape") << "shape"
                                                   << "data";
    }
    void aLoadThatFailsKeepsWhatWasShown() {
        QFETCH(QString, reply);
        QFETCH(QString, failure);
        Fixture f;
        f.load();
        // Called after the first load, so that the short limits apply to the failing request
        // alone.
        Fixture::shortTimeouts();
        f.server.on(loadPath, reply == u"refused" ? answer(QJsonObject{}, false, "No")
                              : reply == u"http"  ? ScriptedReply::json(500, "{}")
                              : reply == u"shape" ? answer(QJsonObject{{"id", "seven"}})
                                                  : ScriptedReply::stalled());
        // The failing load asks for quiz 78 while 77 is shown. That the id is still 77 afterwards
        // shows that currentQuizz follows a successful reply and not the request; otherwise the
        // next save would go to a quiz that is not on screen.
        QCOMPARE(Fixture::failure(f.quiz->getInitData(78)), failure);
        QCOMPARE(f.quiz->currentQuizz.value(), qint64(77));
        QCOMPARE(f.quiz->questionOrder.value(), (Ids{11, 12, 13}));
        QCOMPARE(f.quiz->questionLists.value().value(0).size(), 4);
        QVERIFY(!f.quiz->isLoading.value());
    }

    // The reply of an older load that comes last is dropped.
    void theLoadAskedForLastDecides() {
        Fixture f;
        // The replies are handed out in the order of the requests: the first load waits 400 ms for
        // "Old" and the second gets "New" at once, which makes the replies arrive in reverse.
        f.server.on(loadPath, QList<ScriptedReply>{
                                  ScriptedReply::json(200, envelope(quizJson(77, "Old"))).delayedBy(400ms),
                                  answer(quizJson(78, "New"))});
        auto first = f.quiz->getInitData(77);
        // The second load may not start before the first request has reached the server, or the
        // two could swap their scripted replies.
        QVERIFY(f.server.waitForRequests(1));
        QCOMPARE(Fixture::failure(f.quiz->getInitData(78)), QString());
        // The newer load has ended, but the flag has to stay set until no load is running. A plain
        // reset at the end of each load would fail here.
        QVERIFY(f.quiz->isLoading.value()); // the older one still runs
        // The older load ends without a failure although its reply is thrown away. The name and id
        // checked below must still be those of quiz 78.
        QCOMPARE(Fixture::failure(std::move(first)), QString());
        QCOMPARE(f.quiz->quizzNameEnController.value(), "New");
        QCOMPARE(f.quiz->currentQuizz.value(), qint64(78));
        QVERIFY(!f.quiz->isLoading.value());
    }

    // Rows are counted from 0 over what is on screen, 11, 12, 13 and the blank row, so index 3 is
    // the blank one. A move that changes something posts the complete new order, not just the
    // moved question.
    void aDragPostsTheOrderOnScreen_data() {
        QTest::addColumn<QList<QList<int>>>("moves"); // old item, new item
        QTest::addColumn<QList<Ids>>("posts");
        QTest::newRow("the third to the top") << QList<QList<int>>{{2, 0}} << QList<Ids>{{13, 11, 12}};
        // After the first drag the order is 13, 11, 12. The second takes index 2, now question 12,
        // to index 1 and gives 13, 12, 11. Counting from the loaded order would move 13 instead.
        QTest::newRow("a second drag moves from the new order")
            << QList<QList<int>>{{2, 0}, {2, 1}} << QList<Ids>{{13, 11, 12}, {13, 12, 11}};
        // Index 3 lies behind the blank row. Question 11 becomes the last question, 12, 13, 11,
        // and the blank row still has to close the list.
        QTest::newRow("a drop below the blank row lands last")
            << QList<QList<int>>{{0, 3}} << QList<Ids>{{12, 13, 11}};
        QTest::newRow("the blank row does not move") << QList<QList<int>>{{3, 0}} << QList<Ids>{};
        QTest::newRow("a drop where it was posts nothing") << QList<QList<int>>{{1, 1}} << QList<Ids>{};
    }
    void aDragPostsTheOrderOnScreen() {
        QFETCH(QList<QList<int>>, moves);
        QFETCH(QList<Ids>, posts);
        Fixture f;
        f.load();
        f.server.on(orderPath, answer(QJsonObject{}));
        f.running = engine::detachedRunning();
        // The moves follow one another without waiting for the posts, as quick drags would. The
        // second move therefore has to build on the order on screen and not on an answer from the
        // server. The zeros name the one list there is.
        for (const QList<int>& move : moves)
            f.quiz->onItemReorderCurrentCourses(move[0], 0, move[1], 0);
        f.settle();
        const auto requests = f.server.requestsTo(orderPath);
        QCOMPARE(requests.size(), posts.size());
        for (qsizetype i = 0; i < posts.size(); ++i) {
            // The expected body is spelled out field by field: for 13, 11, 12 it is the type and
            // then order_array[0]=13, order_array[1]=11 and order_array[2]=12.
            Fields expected{{"type", "QuizzQuestion"}};
            for (qsizetype k = 0; k < posts[i].size(); ++k)
                expected.append({QStringLiteral("order_array[%1]").arg(k), QString::number(posts[i][k])});
            QCOMPARE(formOf(requests[i]), expected);
        }
        const Ids shown = posts.isEmpty() ? Ids{11, 12, 13} : posts.last();
        QCOMPARE(f.quiz->questionOrder.value(), shown);
        // The order is held twice, as ids in questionOrder and as rows in questionLists. Both are
        // checked, because a change to one alone would show one order and post another.
        Ids rows;
        for (const QuizzeItemData& row : f.quiz->questionLists.value()[0])
            if (!row.filler)
                rows.append(row.id);
        QCOMPARE(rows, shown);
        QVERIFY(f.quiz->questionLists.value()[0].last().filler);
    }

    // Question 13 was dragged to the top first, so the starting order is 13, 11, 12. Deleting 11
    // must leave 13, 12; falling back to the loaded order would give 12, 13. When the deletion
    // fails, the dragged order stays complete.
    void aQuestionDeleteKeepsTheDraggedOrder_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<Ids>("rows");
        QTest::addColumn<QString>("snack");
        QTest::newRow("deleted") << "ok"
                                 << "" << Ids{13, 12} << "Deleted";
        QTest::newRow("refused") << "refused"
                                 << "" << Ids{13, 11, 12} << "Not yours";
        QTest::newRow("time-out: sent once") << "time-out"
                                             << "time-out" << Ids{13, 11, 12} << "";
    }
    void aQuestionDeleteKeepsTheDraggedOrder() {
        QFETCH(QString, reply);
        QFETCH(QString, failure);
        QFETCH(Ids, rows);
        QFETCH(QString, snack);
        Fixture f;
        f.load();
        f.server.on(orderPath, answer(QJsonObject{}));
        f.running = engine::detachedRunning();
        f.quiz->onItemReorderCurrentCourses(2, 0, 0, 0);
        // The order post has to be finished before the time limits are shortened and before the
        // deletion is counted, so that the two do not disturb each other.
        f.settle();
        Fixture::shortTimeouts();
        f.server.on(deletePath, reply == u"ok"        ? answer(QJsonObject{}, true, "Deleted")
                                : reply == u"refused" ? answer(QJsonObject{}, false, "Not yours")
                                                      : ScriptedReply::stalled());
        QCOMPARE(Fixture::failure(f.quiz->deleteItem(11, QuizzTeacherController::questionType)), failure);
        // One request in the time-out row too. The server may have carried out the deletion
        // although its reply was lost, so it must not be asked again.
        QCOMPARE(f.sent(deletePath), 1);
        QVERIFY(f.waits.isEmpty());
        const auto request = f.server.requestsTo(deletePath).last();
        // The deletion is a GET with its values in the query. Code that repeats GET requests after
        // a time-out has to leave this one out.
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.queryValue("type"), "QuizzQuestion");
        QCOMPARE(request.queryValue("id"), "11");
        QCOMPARE(f.quiz->questionOrder.value(), rows);
        Ids shown;
        for (const QuizzeItemData& row : f.quiz->questionLists.value()[0])
            if (!row.filler)
                shown.append(row.id);
        QCOMPARE(shown, rows);
        QCOMPARE(engine::currentSnackBar(), snack);
        QVERIFY(!f.quiz->isLoading.value());
    }

    // A list of more than two parts is the complete expected body. A list of two parts checks the
    // beginning alone, which is enough for the rows about the picture.
    void aQuestionIsSentWithItsFields_data() {
        QTest::addColumn<QString>("kind");    // multi, right-wrong
        QTest::addColumn<qint64>("question"); // 0: a new one
        QTest::addColumn<QString>("picture"); // none, picked: the name of a new picture
        QTest::addColumn<bool>("removeStored");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("parts");
        // The correct answer goes out as answer[0] and the others follow in the order they were
        // added. An empty Arabic text takes the English one, so "three" appears twice, while an
        // answer made of an equation alone keeps both names empty. Without a picture, image is
        // still sent, as an empty text field.
        QTest::newRow("multiple choice, new, without a picture")
            << "multi" << qint64(0) << "" << false << createQuestionPath
            << QStringList{"image=",
                           "quizz_id=77",
                           "name_en=<p>Sum</p>",
                           "name_ar=<p>Sum</p>",
                           "multi=1",
                           "equation=1+1",
                           "answer[0][name_en]=two",
                           "answer[0][name_ar]=اثنان",
                           "answer[0][is_correct]=1",
                           "answer[0][equation]=2",
                           "answer[1][name_en]=three",
                           "answer[1][name_ar]=three",
                           "answer[1][is_correct]=0",
                           "answer[1][equation]=",
                           "answer[2][name_en]=",
                           "answer[2][name_ar]=",
                           "answer[2][is_correct]=0",
                           "answer[2][equation]=\\frac{1}{2}"};
        // The file is sent as "image" plus the last suffix of the picked name, in its own
        // spelling: "pic.final.PNG" becomes "image.PNG", not "image.final.PNG".
        QTest::newRow("multiple choice, new, with a picture")
            << "multi" << qint64(0) << "pic.final.PNG" << false << createQuestionPath
            << QStringList{"image<-image.PNG:PNGDATA", "quizz_id=77"};
        // A saved question is named by its own id and no longer by the quiz, and multi is left
        // out. The answers carry their ids so that the server can match them. The id comes before
        // is_correct for the correct answer and after it for the others, and the comparison
        // depends on that order.
        QTest::newRow("multiple choice, saved, its picture unchanged")
            << "multi" << qint64(11) << "" << false << updateQuestionPath
            << QStringList{"image=",
                           "quizz_question_id=11",
                           "name_en=<p>Q11</p>",
                           "name_ar=<p>س11</p>",
                           "equation=x^2",
                           "answer[0][name_en]=four",
                           "answer[0][name_ar]=four-ar",
                           "answer[0][id]=102",
                           "answer[0][is_correct]=1",
                           "answer[0][equation]=4",
                           "answer[1][name_en]=two",
                           "answer[1][name_ar]=two-ar",
                           "answer[1][is_correct]=0",
                           "answer[1][id]=101",
                           "answer[1][equation]=2",
                           "answer[2][name_en]=six",
                           "answer[2][name_ar]=six-ar",
                           "answer[2][is_correct]=0",
                           "answer[2][id]=103",
                           "answer[2][equation]="};
        // A name without a dot counts as a suffix as a whole, so "scan" is sent as "image.scan".
        QTest::newRow("multiple choice, saved, a new picture")
            << "multi" << qint64(11) << "scan" << false << updateQuestionPath
            << QStringList{"image<-image.scan:PNGDATA", "quizz_question_id=11"};
        QTest::newRow("multiple choice, saved, its picture removed: no file")
            << "multi" << qint64(11) << "" << true << updateQuestionPath
            << QStringList{"image=", "quizz_question_id=11"};
        // A right-or-wrong question has no answer list. The ticked side goes out as the one field
        // correct, here "wrong" because the test calls setWrong(true).
        QTest::newRow("right-or-wrong, new")
            << "right-wrong" << qint64(0) << "" << false << createQuestionPath
            << QStringList{"image=",  "quizz_id=77",   "name_en=<p>Sum</p>", "name_ar=<p>Sum</p>",
                           "multi=0", "correct=wrong", "equation=1+1"};
        // Nothing is ticked by hand in this row: "wrong" comes from the loaded question 13, where
        // answer 132 is the correct one.
        QTest::newRow("right-or-wrong, saved, its picture unchanged")
            << "right-wrong" << qint64(13) << "" << false << updateQuestionPath
            << QStringList{"image=",
                           "quizz_question_id=13",
                           "name_en=<p>Q13</p>",
                           "name_ar=<p>س13</p>",
                           "correct=wrong",
                           "equation="};
        // The new file has the same name as the stored one. It must be sent all the same, so
        // whether a picture is new cannot be decided by comparing names.
        QTest::newRow("right-or-wrong, saved, a new picture of its stored name is sent")
            << "right-wrong" << qint64(13) << "cat.jpg" << false << updateQuestionPath
            << QStringList{"image<-image.jpg:PNGDATA", "quizz_question_id=13"};
        QTest::newRow("right-or-wrong, saved, its picture removed: no file")
            << "right-wrong" << qint64(13) << "" << true << updateQuestionPath
            << QStringList{"image=", "quizz_question_id=13"};
    }
    void aQuestionIsSentWithItsFields() {
        QFETCH(QString, kind);
        QFETCH(qint64, question);
        QFETCH(QString, picture);
        QFETCH(bool, removeStored);
        QFETCH(QString, path);
        QFETCH(QStringList, parts);
        Fixture f;
        f.load();
        f.server.on(path, answer(QJsonObject{{"id", 5}}));
        QuizzTeacherController& q = *f.quiz;
        if (question == 0) {
            // The load has already set the quiz to 77 and the reset must leave that alone, since
            // quizz_id=77 is expected in the body of a new question.
            q.resetQuestion();
            q.questionEnController = QStringLiteral("<p>Sum</p>");
            q.questionEquationController = QStringLiteral("1+1");
            if (kind == u"multi") {
                q.correctAnswerEnController = QStringLiteral("two");
                q.correctAnswerArController = QStringLiteral("اثنان");
                q.correctAnswerEquationController = QStringLiteral("2");
                q.newAnswerEnController = QStringLiteral("three");
                // Adding moves what was typed into the list and empties the fields. The next
                // answer depends on this: it types an equation alone, and its name would be
                // "three" again if the fields had been kept.
                q.addAnswerTolistAnswer();
                q.newAnswerEquationController = QStringLiteral("\\frac{1}{2}");
                q.addAnswerTolistAnswer();
            } else {
                q.setWrong(true);
            }
        } else {
            f.fillFrom(kind, question);
        }
        // Removing and picking come after the editor was filled, because filling it sets the
        // picture from the stored question.
        if (removeStored)
            q.removeFile();
        if (!picture.isEmpty())
            f.pick(picture);
        QCOMPARE(f.pickedKinds, picture.isEmpty() ? QList<int>{} : QList<int>{int(PickKind::Image)});
        // Saving with addAnother set keeps the publishing out of this test, so no reply is
        // scripted for that path.
        QCOMPARE(Fixture::failure(f.saveQuestion(kind, question, true)), QString());
        QCOMPARE(f.sent(path), 1);
        QCOMPARE(f.lastParts(path).mid(0, parts.size()), parts);
        // Catches parts sent behind the expected ones, which the comparison of the beginning would
        // miss.
        if (parts.size() > 2)
            QCOMPARE(f.lastParts(path).size(), parts.size());
    }

    // After "New Question" the quiz is read again and the kind sheet opens over the quiz page; after
    // "Save & publish" the quiz is published once and the editor goes to the lecture page.
    void aSaveThatWentThroughGoesOn_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("question");
        QTest::addColumn<bool>("addAnother");
        // Two kinds, new or saved, and two ways to go on make eight rows. Question 11 is multiple
        // choice but also serves as the saved right-or-wrong one, since these rows look at what
        // follows the save and not at its body.
        for (const QString& kind : {QStringLiteral("multi"), QStringLiteral("right-wrong")})
            for (const qint64 question : {qint64(0), qint64(11)})
                for (const bool another : {true, false})
                    QTest::addRow("%s, %s, %s", qPrintable(kind), question ? "saved" : "new",
                                  another ? "New Question" : "Save & publish")
                        << kind << question << another;
    }
    void aSaveThatWentThroughGoesOn() {
        QFETCH(QString, kind);
        QFETCH(qint64, question);
        QFETCH(bool, addAnother);
        Fixture f;
        f.load();
        f.openEditor();
        const QString path = question ? updateQuestionPath : createQuestionPath;
        f.server.on(path, answer(QJsonObject{{"id", 5}}));
        f.server.on(publishPath, answer(QJsonObject{}, true, "Published"));
        // Loads are counted from here, so the one made by load() is left out and loads + 1 means
        // exactly one reload.
        const int loads = f.sent(loadPath);
        f.running = engine::detachedRunning();
        if (question)
            f.fillFrom(kind, question);
        QCOMPARE(Fixture::failure(f.saveQuestion(kind, question, addAnother)), QString());
        QVERIFY(!engine::isBusy());
        // With addAnother the editor is closed: the depth goes from 3 to 2, with the quiz page on
        // top. The reload is waited for because it may reach the server after the save has ended.
        if (addAnother) {
            QCOMPARE(f.sent(publishPath), 0);
            QTRY_COMPARE(f.sent(loadPath), loads + 1);
            QCOMPARE(f.server.requestsTo(loadPath).last().queryValue("quizz_id"), "77");
            QCOMPARE(f.sheets, 1);
            QCOMPARE(f.route(), "/NewQuizzes");
            QCOMPARE(engine::navigator().depth(), 2);
        } else {
            QCOMPARE(f.sent(publishPath), 1);
            QCOMPARE(f.server.requestsTo(publishPath).last().queryValue("quizz_id"), "77");
            QCOMPARE(f.sheets, 0);
            QCOMPARE(engine::currentSnackBar(), "Published");
            QTRY_COMPARE(f.route(), "/DetailsLecture");
            // The lecture id has to travel as a qint64. Read back as that type it gives the 401 of
            // the current lecture.
            QCOMPARE(engine::navigator().arguments().value<qint64>(), qint64(401));
        }
    }

    // The question went through but the publish did not: the editor closes onto the reloaded quiz
    // page, so that pressing again never saves that question a second time.
    void aRefusedPublishAfterASaveLeavesTheEditor() {
        for (const QString& kind : {QStringLiteral("multi"), QStringLiteral("right-wrong")}) {
            Fixture f;
            f.load();
            f.openEditor();
            f.server.on(createQuestionPath, answer(QJsonObject{{"id", 5}}));
            f.server.on(publishPath, answer(QJsonObject{}, false, "The quiz has no questions"));
            const int loads = f.sent(loadPath);
            f.running = engine::detachedRunning();
            QCOMPARE(Fixture::failure(f.saveQuestion(kind, 0, false)), QString());
            QCOMPARE(f.sent(createQuestionPath), 1);
            QCOMPARE(f.sent(publishPath), 1);
            // The question is on the server by now, so the quiz page has to be read again to show
            // it. The sheet for another question stays closed, as the user asked to publish and
            // not to go on.
            QTRY_COMPARE(f.sent(loadPath), loads + 1);
            QCOMPARE(f.route(), "/NewQuizzes");
            QCOMPARE(f.sheets, 0);
            QVERIFY(!engine::isBusy());
        }
    }

    void aSaveThatFailsKeepsTheEditorOpen_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("failure");
        for (const QString& kind : {QStringLiteral("multi"), QStringLiteral("right-wrong")}) {
            QTest::addRow("%s: refused", qPrintable(kind)) << kind << "refused"
                                                           << "";
            QTest::addRow("%s: HTTP 500", qPrintable(kind)) << kind << "http"
                                                            << "";
            QTest::addRow("%s: time-out", qPrintable(kind)) << kind << "time-out"
                                                            << "time-out";
        }
    }
    void aSaveThatFailsKeepsTheEditorOpen() {
        QFETCH(QString, kind);
        QFETCH(QString, reply);
        QFETCH(QString, failure);
        // Both buttons are tried in each row with a fixture of their own, so that the counts of
        // the first pass do not add to those of the second.
        for (const bool addAnother : {true, false}) {
            Fixture f;
            f.load();
            f.openEditor();
            Fixture::shortTimeouts();
            f.server.on(createQuestionPath, reply == u"refused" ? answer(QJsonObject{}, false, "Too long")
                                            : reply == u"http"
                                                ? ScriptedReply::json(500, envelope({}, false, "Down"))
                                                : ScriptedReply::stalled());
            // Fills three separate pieces of state: a text, an answer already in the list and a
            // picked file. All three must still be there after the failure, so that the user can
            // press again without typing or picking anew.
            QuizzTeacherController& q = *f.quiz;
            q.resetQuestion();
            q.questionEnController = QStringLiteral("<p>Sum</p>");
            q.newAnswerEnController = QStringLiteral("three");
            q.addAnswerTolistAnswer();
            f.pick(QStringLiteral("a.png"));
            const int loads = f.sent(loadPath);
            QCOMPARE(Fixture::failure(f.saveQuestion(kind, 0, addAnother)), failure);
            QCOMPARE(f.sent(createQuestionPath), 1);
            QCOMPARE(f.sent(publishPath), 0);
            QCOMPARE(f.sent(loadPath), loads);
            QCOMPARE(f.sheets, 0);
            // The depth of 3 is the start page, the quiz page and the editor, so nothing was
            // closed.
            QCOMPARE(engine::navigator().depth(), 3);
            QCOMPARE(q.questionEnController.value(), "<p>Sum</p>");
            QCOMPARE(q.listAnswer.value().size(), 1);
            QVERIFY(!q.filePath.value().isEmpty());
            QVERIFY(!engine::isBusy());
        }
    }

    // Publishing changes the server's state: a time-out does not send it again.
    void publishingIsSentOnce_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("route");
        // A success without a message still counts as a success: the page changes because of the
        // success flag and not because there is a text to show.
        QTest::newRow("published, no message: the lecture page all the same") << "ok"
                                                                              << ""
                                                                              << "/DetailsLecture";
        QTest::newRow("refused") << "refused"
                                 << ""
                                 << "/NewQuizzes";
        QTest::newRow("time-out") << "time-out"
                                  << "time-out"
                                  << "/NewQuizzes";
    }
    void publishingIsSentOnce() {
        QFETCH(QString, reply);
        QFETCH(QString, failure);
        QFETCH(QString, route);
        Fixture f;
        f.load();
        // No lecture page lies below the quiz page in this test, so a successful publish has to
        // open one. publishingReturnsToTheLecturePageBelow covers the case where one is already
        // there.
        engine::detach(nullptr, engine::navigator().pushNamed(QStringLiteral("/NewQuizzes")));
        QTRY_COMPARE(f.route(), "/NewQuizzes");
        Fixture::shortTimeouts();
        f.server.on(publishPath, reply == u"ok"        ? answer(QJsonObject{})
                                 : reply == u"refused" ? answer(QJsonObject{}, false, "Empty quiz")
                                                       : ScriptedReply::stalled());
        QCOMPARE(Fixture::failure(f.quiz->publishQuizz()), failure);
        QCOMPARE(f.sent(publishPath), 1);
        QVERIFY(f.waits.isEmpty());
        QTRY_COMPARE(f.route(), route);
    }

    // The editor goes back to the lecture page it was opened from, and that page reads the lecture
    // again; none is left above it.
    void publishingReturnsToTheLecturePageBelow() {
        Fixture f;
        f.load();
        engine::detach(nullptr,
                       engine::navigator().pushNamed(QStringLiteral("/DetailsLecture"), qint64(401)));
        QTRY_COMPARE(f.route(), "/DetailsLecture");
        f.openEditor();
        // The stack is the start page, the lecture page, the quiz page and the editor. Publishing
        // has to take it down to 2, which leaves the lecture page that was there; pushing a new
        // one would show the same route at a greater depth.
        QCOMPARE(engine::navigator().depth(), 4);
        f.server.on(publishPath, answer(QJsonObject{}, true, "Published"));
        // Taken after the pages were opened, so that just the read caused by publishing is
        // counted.
        const int lectureLoads = f.sent("teacher/class/details");
        QCOMPARE(Fixture::failure(f.quiz->publishQuizz()), QString());
        QCOMPARE(f.route(), "/DetailsLecture");
        QCOMPARE(engine::navigator().depth(), 2);
        QTRY_COMPARE(f.sent("teacher/class/details"), lectureLoads + 1);
    }

    // The entries of typed are applied in order to a new question, or on top of a saved one. An
    // empty refusal means that the question must be sent.
    void theChecksOfTheQuestionPages_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("question");
        QTest::addColumn<bool>("addAnother");
        QTest::addColumn<QStringList>("typed"); // field=value
        QTest::addColumn<QString>("refusal");
        const QStringList question{"question=<p>Q</p>"};
        QTest::newRow("right-or-wrong: no question")
            << "right-wrong" << qint64(0) << true << QStringList{"right=1"}
            << "Name question field is required";
        QTest::newRow("right-or-wrong: an equation alone is a question")
            << "right-wrong" << qint64(0) << false << QStringList{"equation=x", "right=1"} << "";
        QTest::newRow("right-or-wrong: nothing ticked")
            << "right-wrong" << qint64(0) << false << question << "The correct answer must be chosen";
        // Question 12 comes with "Right" ticked, so the row clears the editor first; without that
        // the check would have nothing to refuse.
        QTest::newRow("right-or-wrong, saved: the same checks")
            << "right-wrong" << qint64(12) << false << QStringList{"clear", "question=<p>Q</p>"}
            << "The correct answer must be chosen";
        QTest::newRow("multiple choice: no correct answer")
            << "multi" << qint64(0) << true << question + QStringList{"new=a"}
            << "Correct Answer field is required";
        QTest::newRow("multiple choice: a correct answer as an equation alone")
            << "multi" << qint64(0) << false << question + QStringList{"correctEquation=4", "new=a"} << "";
        // The space at the end belongs to the text, since the test uses the whole string as the
        // key for the translation.
        QTest::newRow("multiple choice: no other answer")
            << "multi" << qint64(0) << false << question + QStringList{"correct=4"}
            << "Enter at least one rest answer ";
        // The equation was typed into the fields of a new answer but not added to the list. It
        // still counts as the one other answer that is required, because saving adds it first.
        QTest::newRow("multiple choice: one typed and not added is taken")
            << "multi" << qint64(0) << false << question + QStringList{"correct=4", "newEquation=y"} << "";
        // Clearing empties the question's fields and leaves the loaded answers in place, so the
        // missing question is the one thing left to refuse.
        QTest::newRow("multiple choice, saved: no question")
            << "multi" << qint64(11) << false << QStringList{"clear"} << "Name question field is required";
    }
    void theChecksOfTheQuestionPages() {
        QFETCH(QString, kind);
        QFETCH(qint64, question);
        QFETCH(bool, addAnother);
        QFETCH(QStringList, typed);
        QFETCH(QString, refusal);
        Fixture f;
        f.load();
        f.server.on(createQuestionPath, answer(QJsonObject{{"id", 5}}));
        f.server.on(updateQuestionPath, answer(QJsonObject{{"id", 5}}));
        // The reply has no message, so the snack bar stays empty after a successful publish. A
        // text there would be mistaken for a refusal in the last comparison.
        f.server.on(publishPath, answer(QJsonObject{}));
        QuizzTeacherController& q = *f.quiz;
        if (!question)
            q.resetQuestion();
        else
            f.fillFrom(kind, question);
        for (const QString& entry : typed) {
            const QString field = entry.section(u'=', 0, 0);
            // Takes everything behind the first equals sign, so a value may contain further ones.
            // For "clear", which has none, the value is empty and is not used.
            const QString value = entry.section(u'=', 1);
            if (field == u"clear") {
                q.questionEnController = QString();
                q.questionArController = QString();
                q.questionEquationController = QString();
                // Taking the tick off "Right" must not put it on "Wrong": the row for question 12
                // expects that no side is chosen after this.
                q.setRight(false);
            } else if (field == u"question") {
                q.questionEnController = value;
            } else if (field == u"equation") {
                q.questionEquationController = value;
            } else if (field == u"right") {
                q.setRight(true);
            } else if (field == u"correct") {
                q.correctAnswerEnController = value;
            } else if (field == u"correctEquation") {
                q.correctAnswerEquationController = value;
            } else if (field == u"new") {
                q.newAnswerEnController = value;
            } else if (field == u"newEquation") {
                q.newAnswerEquationController = value;
            }
        }
        // A refused check ends the task normally, so the failure is empty in every row. What sets
        // a refusal apart is that no request was sent and that its translated text is in the snack
        // bar.
        QCOMPARE(Fixture::failure(kind == u"multi"
                                      ? q.saveMultiAnswerQuestion(
                                            question ? std::optional(question) : std::nullopt, addAnother)
                                      : q.saveRightWrongQuestion(
                                            question ? std::optional(question) : std::nullopt, addAnother)),
                 QString());
        const int sends = f.sent(createQuestionPath) + f.sent(updateQuestionPath);
        QCOMPARE(sends, refusal.isEmpty() ? 1 : 0);
        QCOMPARE(engine::currentSnackBar(), refusal.isEmpty() ? QString() : Translation::translate(refusal));
    }

    void anAnswerTypedButNotAddedGoesWithTheQuestion() {
        Fixture f;
        f.server.on(createQuestionPath, answer(QJsonObject{{"id", 5}}));
        f.server.on(loadPath, answer(quizJson()));
        // No load has run in this test, so the quiz is set by hand. The load path still needs a
        // reply because saving with addAnother reads the quiz again.
        f.quiz->currentQuizz = 77;
        QuizzTeacherController& q = *f.quiz;
        q.resetQuestion();
        q.questionEnController = QStringLiteral("Q");
        q.correctAnswerEnController = QStringLiteral("c");
        q.newAnswerEnController = QStringLiteral("first");
        q.addNewAnswer(std::nullopt);
        q.newAnswerArController = QStringLiteral("ثاني");
        // Read after "first" was added, since that may already have cleared the editor. The growth
        // measured below then belongs to the save.
        const quint64 clears = q.newAnswerEnEditor.clears.value();
        QCOMPARE(Fixture::failure(q.saveMultiAnswerQuestion(std::nullopt, true)), QString());
        const QStringList parts = f.lastParts(createQuestionPath);
        QVERIFY(parts.contains("answer[1][name_en]=first"));
        QVERIFY(parts.contains("answer[2][name_en]=ثاني"));
        // The Arabic text stands in for the missing English one. Index 0 is the correct answer and
        // 1 is "first", so the answer that was still in the fields comes last, at index 2.
        QVERIFY(parts.contains("answer[2][name_ar]=ثاني"));
        QCOMPARE(q.newAnswerArController.value(), QString());
        QVERIFY(q.newAnswerEnEditor.clears.value() > clears);
    }

    void localAnswerIdsOnlyGrow() {
        Fixture f;
        QuizzTeacherController& q = *f.quiz;
        q.resetQuestion();
        for (const QString& text : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
            q.newAnswerEnController = text;
            q.addNewAnswer(std::nullopt);
        }
        q.deleteAnswer(0);
        q.newAnswerEnController = QStringLiteral("d");
        q.addNewAnswer(std::nullopt);
        // After "a" is gone, "b" and "c" carry 0 and 1 and the new "d" gets 2, so no two rows
        // share an id. The Arabic text was filled from the English one when the answers were
        // added.
        QCOMPARE(texts(q.listAnswer.value()), (QStringList{"b|b||0", "c|c||1", "d|d||2"}));
        q.newAnswerEnController = QString();
        q.addNewAnswer(std::nullopt);
        // An answer with no text and no equation is refused with a message, and the list keeps its
        // three rows.
        QCOMPARE(engine::currentSnackBar(), Translation::translate("Must fill Answer fields"));
        QCOMPARE(q.listAnswer.value().size(), 3);
        // The edit sheet edits the row it was opened for, however many rows share a text.
        q.updateListAnswer(1, QString(), QStringLiteral("ج"), QStringLiteral("z"));
        // An edit stores the fields as they were given: the emptied English text stays empty and
        // is not filled from the Arabic one, as adding would do. The id of the row is kept.
        QCOMPARE(texts(q.listAnswer.value()), (QStringList{"b|b||0", "|ج|z|1", "d|d||2"}));
    }

    void aSavedQuestionFillsTheEditor() {
        Fixture f;
        f.load();
        QuizzTeacherController& q = *f.quiz;
        // Leftovers of an earlier question. Filling the editor has to remove them, or a half-typed
        // answer would be saved with the wrong question.
        q.newAnswerEnController = QStringLiteral("left from before");
        q.correctAnswerMathController = MathExpression{QStringLiteral("\\alpha"), 6};
        q.initMultiAnswerQuestion(11);
        QCOMPARE(q.questionEnController.value(), "<p>Q11</p>");
        QCOMPARE(q.questionEquationController.value(), "x^2");
        QCOMPARE(q.correctAnswerEnController.value(), "four");
        QCOMPARE(q.correctAnswerEquationController.value(), "4");
        // The correct answer goes into fields of its own together with its id, and the list holds
        // the other answers. The save later joins the two again.
        QCOMPARE(q.correctAnswerId.value(), qint64(102));
        QCOMPARE(texts(q.listAnswer.value()), (QStringList{"two|two-ar|2|101", "six|six-ar||103"}));
        QCOMPARE(q.fileName.value(), "pic.final.PNG");
        QVERIFY(q.attach.value());
        QVERIFY(q.newAnswerEnController.value().isEmpty());
        QVERIFY(q.correctAnswerMathController.value().isEmpty());

        // The same controller goes from a question with a picture to one without. attach has to be
        // reset, not just set when there is a picture.
        q.initRightWrongQuestion(12);
        QVERIFY(q.isRight.value());
        QVERIFY(!q.isWrong.value());
        QVERIFY(!q.attach.value());
        q.initRightWrongQuestion(13);
        QVERIFY(!q.isRight.value());
        QVERIFY(q.isWrong.value());
        QCOMPARE(q.fileName.value(), "cat.jpg");
        QCOMPARE(q.storedFileName.value(), "cat.jpg");
        q.setRight(true);
        QVERIFY(q.isRight.value() && !q.isWrong.value());

        // An id the quiz does not contain leaves an empty editor, not the previous question's
        // answers under a new id.
        q.initMultiAnswerQuestion(999);
        QVERIFY(q.listAnswer.value().isEmpty());
        QCOMPARE(q.correctAnswerId.value(), qint64(0));
    }

    void answersOfASavedQuestion() {
        Fixture f;
        f.load();
        f.server.on(updateQuestionPath, answer(QJsonObject{{"id", 11}}));
        QuizzTeacherController& q = *f.quiz;
        q.initMultiAnswerQuestion(11);
        q.newAnswerEquationController = QStringLiteral("\\pi");
        // With a question id the answer is added to a saved question. It has no id yet, shown as
        // "-", unlike the answers of a new question, which get local numbers.
        q.addNewAnswer(qint64(11));
        QCOMPARE(texts(q.listAnswer.value()),
                 (QStringList{"two|two-ar|2|101", "six|six-ar||103", "||\\pi|-"}));
        QVERIFY(q.newAnswerEquationController.value().isEmpty());
        // The sheet saves the answer it was opened for, one without an id too.
        q.updateAnswer(2, 11, QStringLiteral("pi"), QStringLiteral("باي"), QStringLiteral("\\pi"));
        q.updateAnswer(0, 11, QStringLiteral("two!"), QStringLiteral("two-ar"), QStringLiteral("2"));
        QCOMPARE(texts(q.listAnswer.value()),
                 (QStringList{"two!|two-ar|2|101", "six|six-ar||103", "pi|باي|\\pi|-"}));
        // The loaded question holds the same answers, its correct one kept.
        QStringList held;
        for (const auto& question : q.quizzDetails.value().questions)
            if (question.id == 11)
                held = texts(question.answers);
        // The row numbers of the editor and of the loaded question differ, because the correct
        // answer 102 is in the second list alone. Row 2 of the editor is therefore index 3 here.
        // Using one number for both lists would overwrite "six".
        QCOMPARE(held, (QStringList{"two!|two-ar|2|101", "four|four-ar|4|102", "six|six-ar||103",
                                    "pi|باي|\\pi|-"}));
        q.deleteAnswerFromCurrentQuestion(11, 2); // not saved: nothing sent
        QCOMPARE(f.sent(deletePath), 0);
        // The save must reflect the edits made above. answer[0] is the correct one, so the edited
        // "two!" is at 1 and "six" at 2; the deleted "pi" would have been at 3.
        QCOMPARE(Fixture::failure(q.updateMultiAnswerQuestion(11, true)), QString());
        const QStringList parts = f.lastParts(updateQuestionPath);
        QVERIFY(parts.contains("answer[1][name_en]=two!"));
        QVERIFY(!parts.contains("answer[3][name_en]=pi"));
    }

    void aSavedAnswerDeletedComesBackWhenTheServerKeptIt_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("snack");
        QTest::newRow("deleted") << "ok" << QStringList{"six|six-ar||103"} << "Deleted";
        QTest::newRow("refused") << "refused" << QStringList{"two|two-ar|2|101", "six|six-ar||103"}
                                 << "In use";
        // The deletion runs detached, so no caller is there to receive the time-out. The
        // controller has to report it with a message of its own.
        QTest::newRow("time-out: sent once")
            << "time-out" << QStringList{"two|two-ar|2|101", "six|six-ar||103"}
            << Translation::translate("The answer could not be deleted");
    }
    void aSavedAnswerDeletedComesBackWhenTheServerKeptIt() {
        QFETCH(QString, reply);
        QFETCH(QStringList, left);
        QFETCH(QString, snack);
        Fixture f;
        f.load();
        Fixture::shortTimeouts();
        f.server.on(deletePath, reply == u"ok"        ? answer(QJsonObject{}, true, "Deleted")
                                : reply == u"refused" ? answer(QJsonObject{}, false, "In use")
                                                      : ScriptedReply::stalled());
        QuizzTeacherController& q = *f.quiz;
        q.initMultiAnswerQuestion(11);
        f.running = engine::detachedRunning();
        q.deleteAnswerFromCurrentQuestion(11, 0);
        // The row disappears at once, before the server has answered. The comparison runs without
        // waiting in between, and settle() then lets the reply decide whether the row returns.
        QCOMPARE(texts(q.listAnswer.value()), QStringList{"six|six-ar||103"});
        f.settle();
        QCOMPARE(f.sent(deletePath), 1);
        QVERIFY(f.waits.isEmpty());
        QCOMPARE(f.server.requestsTo(deletePath).last().queryValue("type"), "QuizzAnswer");
        QCOMPARE(f.server.requestsTo(deletePath).last().queryValue("id"), "101");
        // An answer that comes back must be at its old place: 101 is in front of 103 again and not
        // at the end.
        QCOMPARE(texts(q.listAnswer.value()), left);
        QStringList held;
        for (const auto& question : q.quizzDetails.value().questions)
            if (question.id == 11)
                held = texts(question.answers);
        // The loaded question has one answer more than the editor's list, the correct one. That
        // makes 2 after a deletion and 3 when the server kept the answer.
        QCOMPARE(held.size(), left.size() + 1);
        QCOMPARE(engine::currentSnackBar(), snack);
    }

    // A second press while a request runs sends nothing.
    void aSecondPressSendsNothing_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        QTest::newRow("create the quiz") << "createQuizz" << createQuizzPath;
        QTest::newRow("save a question") << "createRightRongQuestion" << createQuestionPath;
        QTest::newRow("publish") << "publishQuizz" << publishPath;
        QTest::newRow("delete a question") << "deleteItem" << deletePath;
    }
    void aSecondPressSendsNothing() {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        Fixture f;
        // The delay keeps the first request running while the second press is made.
        f.server.on(path, answer(QJsonObject{{"id", 77}}).delayedBy(300ms));
        // A quiz without a name would be refused before any request is sent, so the creation needs
        // one. The other operations do not depend on it.
        f.quiz->quizzNameEnController = QStringLiteral("Algebra");
        auto run = [&] {
            return operation == u"createQuizz"               ? f.quiz->createQuizz(401)
                   : operation == u"createRightRongQuestion" ? f.quiz->createRightRongQuestion(true)
                   : operation == u"publishQuizz"
                       ? f.quiz->publishQuizz()
                       : withoutResult(f.quiz->deleteItem(11, QuizzTeacherController::questionType));
        };
        auto first = run();
        // The second press has to come after the first request has left, because what is tested is
        // a press during a running request.
        QVERIFY(f.server.waitForRequests(1));
        // The second press ends normally and sends nothing. The count is taken after both tasks
        // have ended, so a late second request would still be seen.
        QCOMPARE(Fixture::failure(run()), QString());
        QCOMPARE(Fixture::failure(std::move(first)), QString());
        QCOMPARE(f.sent(path), 1);
    }
};

// With Qt Widgets in use this creates a QApplication, which the QLabel pages need. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(QuizzTeacherControllerTest)
#include "tst_quizz_teacher_controller.moc"
