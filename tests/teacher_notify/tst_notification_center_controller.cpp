// NotificationTeacherController: the request body of every choice of groups, the summaries, the
// pickers' text, one send at a time, and both requests against a scripted server with their
// success, their refusal and a lost connection.
#include "../network/network_fixture.h"
#include "notify_records.h"

#include "Controller/keep_registered.h"
#include "Controller/teacherController/notification_teacher_controller.h"
#include "engine/overlay/overlays.h"
#include "models/name_model.h"

#include <QUrlQuery>

using notification_center::Group;
using notification_center::Recipient;
using testing::await;
using testing::ScriptedReply;

namespace {

// Decodes a form body into "key=value" strings in the order sent. QUrlQuery leaves a plus sign as
// it is, so pluses become spaces first; a real plus, sent as %2B, is decoded afterwards and
// survives. For example "title=++Exam+" gives "title=  Exam ".
QStringList pairsOf(const QByteArray& body) {
    QStringList out;
    const QUrlQuery query(QString::fromUtf8(body).replace(u'+', u' '));
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
        out.append(key + u'=' + value);
    return out;
}

const QString createPath = QStringLiteral("teacher/notifications/create");
const QString listsPath = QStringLiteral("teacher/notifications/lists");

// Holds the controller under test together with the scripted server of its base class. Tests
// script a reply, set the controller's texts and choices, then await a request.
class Fixture : public testing::NetworkFixture {
public:
    Fixture() {
        signIn(QStringLiteral("T-2"));
        sessionToken = QStringLiteral("T-2");
        centre = registerOrKeep<NotificationTeacherController>();
    }
    // Lets go of the controller in the body, before the closed port and the base class's server
    // are destroyed.
    ~Fixture() { centre.reset(); }

    // Points the base address at a port where nothing listens, so a request fails to connect
    // instead of getting a reply. It has to run before the request is started.
    void goOffline() { apiBaseUrl = QStringLiteral("http://127.0.0.1:%1/").arg(closed.port()); }
    // Fills both texts directly on the controller, as no page exists here. The bytes are read as
    // UTF-8.
    void write(const char* title, const char* body) {
        centre->titleController = QString::fromUtf8(title);
        centre->bodyController = QString::fromUtf8(body);
    }

    std::shared_ptr<NotificationTeacherController> centre;
    testing::ClosedPort closed;
};

// Gives each id a made-up name, so 12 becomes "R12". Duplicates and order are kept, which the row
// with student 5 twice depends on.
QList<Recipient> recipients(const QList<qint64>& ids) {
    QList<Recipient> out;
    for (qint64 id : ids)
        out.append({id, QStringLiteral("R") + QString::number(id)});
    return out;
}

} // namespace

// Qt Test runs a slot once for each row of the function with the same name and "_data". Slots that
// send requests build a new Fixture per run, so the counts cover that run alone.
class NotificationCenterControllerTest : public QObject {
    Q_OBJECT

private slots:
    // Each group is chosen, in the order of the groups, then the groups of `unticked` are unticked
    // (and, for `reticked`, ticked again); what goes is the body, or nothing without a recipient.
    void theBodyCarriesTheChosenGroups_data() {
        QTest::addColumn<QList<qint64>>("courses");
        QTest::addColumn<QList<qint64>>("terms");
        QTest::addColumn<QList<qint64>>("lectures");
        QTest::addColumn<QList<qint64>>("students");
        QTest::addColumn<QList<int>>("unticked");
        QTest::addColumn<QStringList>("expected");
        // These two pairs lead each body that is sent. The title keeps its outer spaces, so
        // trimming it on the way out would fail the comparison.
        const QStringList head{"title=  Exam ", "body=Tomorrow at 9"};
        QTest::newRow("two courses in their order")
            << QList<qint64>{12, 7} << QList<qint64>{} << QList<qint64>{} << QList<qint64>{} << QList<int>{}
            << head + QStringList{"course_ids[0]=12", "course_ids[1]=7"};
        // Each group counts its own indexes: students 5 and 6 get [0] and [1] although four ids
        // come before them in the body.
        QTest::newRow("all four groups, each numbered from 0")
            << QList<qint64>{12} << QList<qint64>{31, 32} << QList<qint64>{41} << QList<qint64>{5, 6}
            << QList<int>{}
            << head + QStringList{"course_ids[0]=12", "sub_course_ids[0]=31", "sub_course_ids[1]=32",
                                  "class_ids[0]=41",  "student_ids[0]=5",     "student_ids[1]=6"};
        // Course 12 is chosen and then unticked, so only the student is left, and its index is
        // still 0.
        QTest::newRow("a chosen group unticked sends nothing of it")
            << QList<qint64>{12} << QList<qint64>{} << QList<qint64>{} << QList<qint64>{5}
            << QList<int>{int(Group::Course)} << head + QStringList{"student_ids[0]=5"};
        QTest::newRow("a student chosen twice goes once")
            << QList<qint64>{} << QList<qint64>{} << QList<qint64>{} << QList<qint64>{5, 5} << QList<int>{}
            << head + QStringList{"student_ids[0]=5"};
        QTest::newRow("nothing chosen: nothing goes") << QList<qint64>{} << QList<qint64>{} << QList<qint64>{}
                                                      << QList<qint64>{} << QList<int>{} << QStringList{};
        // An empty expected list stands for "no request at all", not for an empty body; the test
        // branches on it.
        QTest::newRow("every chosen group unticked: nothing goes")
            << QList<qint64>{12} << QList<qint64>{31} << QList<qint64>{} << QList<qint64>{}
            << QList<int>{int(Group::Course), int(Group::SubCourse)} << QStringList{};
    }
    void theBodyCarriesTheChosenGroups() {
        QFETCH(QList<qint64>, courses);
        QFETCH(QList<qint64>, terms);
        QFETCH(QList<qint64>, lectures);
        QFETCH(QList<qint64>, students);
        QFETCH(QList<int>, unticked);
        QFETCH(QStringList, expected);
        Fixture f;
        f.server.on(createPath, ScriptedReply::json(200, envelope(QJsonValue::Null)));
        f.write("  Exam ", "Tomorrow at 9");
        // The lists must stand in the order of Group's numeric values, because int(group) picks
        // the list below.
        const QList<QList<qint64>> chosen{courses, terms, lectures, students};
        for (Group group : notification_center::groups) {
            // Every group is ticked, even one whose list is empty. The "nothing chosen" row
            // therefore shows that ticked boxes without recipients do not count as a choice.
            f.centre->setChecked(group, true);
            f.centre->choose(group, recipients(chosen.at(int(group))));
        }
        // Unticking comes after choosing, so there are ids to drop. Done earlier, it would leave
        // nothing to test.
        for (int group : unticked)
            f.centre->setChecked(Group(group), false);
        const bool sent = await(f.centre->createnotifications());
        QCOMPARE(sent, !expected.isEmpty());
        testing::fence(f.server);
        const auto requests = f.server.requestsTo(createPath);
        // The count is checked before first() is used below, since QCOMPARE leaves the function on
        // a mismatch and first() needs a list that is not empty.
        QCOMPARE(requests.size(), expected.isEmpty() ? 0 : 1);
        if (expected.isEmpty())
            QCOMPARE(f.centre->sendFailure.value(), QStringLiteral("Choose at least one recipient"));
        else
            QCOMPARE(pairsOf(requests.first().body), expected);
        // Holds on both paths: neither a finished send nor one turned down for want of recipients
        // may leave the application marked busy.
        QVERIFY(!engine::isBusy());
    }

    // A group unticked forgets its summary with its ids: ticked again it shows and sends nothing.
    void anUntickedGroupForgetsItsSummary() {
        Fixture f;
        f.centre->setChecked(Group::Course, true);
        f.centre->choose(Group::Course,
                         {{12, QStringLiteral("Mathematics")}, {7, QStringLiteral("Physics")}});
        f.centre->setChecked(Group::Student, true);
        f.centre->choose(Group::Student, {{5, QStringLiteral("Sara Saleh")}});
        // The summary joins the names in the order chosen, with two spaces on both sides of the
        // slash.
        QCOMPARE(f.centre->courseNames.value(), QStringLiteral("Mathematics  /  Physics"));
        // Ticking again right after unticking tells a cleared choice from a hidden one: ids merely
        // hidden would come back here.
        f.centre->setChecked(Group::Course, false);
        f.centre->setChecked(Group::Course, true);
        QCOMPARE(f.centre->courseNames.value(), QString());
        QCOMPARE(f.centre->courseIds.value(), QList<qint64>{});
        // The other groups stay as they were.
        QCOMPARE(f.centre->studentNames.value(), QStringLiteral("Sara Saleh"));
        QCOMPARE(f.centre->studentIds.value(), QList<qint64>{5});
    }

    // A student's row and the summary name her alike.
    void theRecipientsOfEachGroup_data() {
        QTest::addColumn<int>("group");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("courses") << int(Group::Course) << QStringList{"Mathematics", "Physics"}
                                 << QList<qint64>{12, 7};
        QTest::newRow("terms") << int(Group::SubCourse) << QStringList{"Algebra term"} << QList<qint64>{31};
        QTest::newRow("lectures") << int(Group::Lecture) << QStringList{"Forces"} << QList<qint64>{41};
        QTest::newRow("students: first and last name")
            << int(Group::Student) << QStringList{"Sara Saleh"} << QList<qint64>{5};
    }
    void theRecipientsOfEachGroup() {
        QFETCH(int, group);
        QFETCH(QStringList, names);
        QFETCH(QList<qint64>, ids);
        // The records carry names in English and Arabic, and the expected names are English, so
        // the language is fixed before they are read.
        models::setCurrentLanguageCode(QStringLiteral("en"));
        models::notification_teacher::NotificationTeacher lists;
        try {
            // Parsing the shared records goes through the same fromJson as a model built from
            // text. An exception becomes a test failure with its own message, and QFAIL returns,
            // so the loop below never sees half-read lists.
            lists = models::notification_teacher::NotificationTeacher::fromJson(
                *models::JsonValue::parse(QJsonDocument(recipientLists()).toJson()));
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
        QStringList shown;
        QList<qint64> held;
        // Names and ids are collected in one pass, so position n in both lists belongs to the same
        // recipient.
        for (const Recipient& r : notification_center::recipientsOf(lists, Group(group))) {
            shown.append(r.name);
            held.append(r.id);
        }
        QCOMPARE(shown, names);
        QCOMPARE(held, ids);
    }

    // The rows sit on both sides of the limit. A summary of 35 characters is shown whole; one of
    // 36 keeps its first 35 and gains three dots, 38 in all. An empty summary gives way to the
    // hint.
    void thePickerText_data() {
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none chosen") << QString() << QStringLiteral("Course Name");
        QTest::newRow("35 characters whole") << QString(35, u'a') << QString(35, u'a');
        QTest::newRow("36 characters cut") << QString(36, u'a') << QString(35, u'a') + QStringLiteral("...");
    }
    void thePickerText() {
        QFETCH(QString, summary);
        QFETCH(QString, shown);
        QCOMPARE(notification_center::pickerText(summary, QStringLiteral("Course Name")), shown);
    }

    // Two requests times three replies make six rows, named like "send, refused".
    void eachRequestSuccessRefusalAndLostConnection_data() {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("reply");
        for (const char* request : {"lists", "send"})
            for (const char* reply : {"success", "refused", "offline"})
                QTest::addRow("%s, %s", request, reply) << request << reply;
    }
    void eachRequestSuccessRefusalAndLostConnection() {
        QFETCH(QString, request);
        QFETCH(QString, reply);
        Fixture f;
        const bool success = reply == u"success";
        const QString path = request == u"lists" ? listsPath : createPath;
        if (reply == u"offline")
            f.goOffline();
        else
            f.server.on(path,
                        ScriptedReply::json(200, envelope(request == u"lists" ? QJsonValue(recipientLists())
                                                                              : QJsonValue(QJsonValue::Null),
                                                          success)));
        if (request == u"lists") {
            QCOMPARE(await(f.centre->getNotificationsList()), success);
            const engine::LoadState state = f.centre->listsLoad.state.value();
            QCOMPARE(state.isLoaded(), success);
            // The two courses of the shared records arrive on success. After a refusal the list
            // stays empty even though the refused reply carries the same courses.
            QCOMPARE(f.centre->notificationTeacher.value().courses.size(), success ? 2 : 0);
            if (reply == u"refused")
                QCOMPARE(state.failure, QStringLiteral("Not now"));
            else if (!success)
                QVERIFY2(!state.failure.isEmpty(), "a lost connection says why");
        } else {
            // A send needs a title, a body and a recipient. All three are given, so the reply
            // alone decides the outcome.
            f.write("Exam", "Tomorrow");
            f.centre->setChecked(Group::Course, true);
            f.centre->choose(Group::Course, {{12, QStringLiteral("Mathematics")}});
            QCOMPARE(await(f.centre->createnotifications()), success);
            // A refusal's message is the client's bar alone; a lost connection is said on the page.
            QCOMPARE(f.centre->sendFailure.value().isEmpty(), reply != u"offline");
            // A failed send keeps every choice and text.
            QCOMPARE(f.centre->courseIds.value(), QList<qint64>{12});
            QCOMPARE(f.centre->titleController.value(), QStringLiteral("Exam"));
            QVERIFY(!engine::isBusy());
        }
        // Offline requests go to another port and never reach this server, so there is nothing to
        // count.
        if (reply != u"offline") {
            testing::fence(f.server);
            QCOMPARE(f.server.requestsTo(path).size(), 1);
        }
    }

    // A second Send while one runs sends nothing.
    void aSecondSendWhileOneRunsSendsOnce() {
        Fixture f;
        // The 300 ms delay holds the first send open long enough for the second to be tried
        // meanwhile.
        f.server.on(
            createPath,
            ScriptedReply::json(200, envelope(QJsonValue::Null)).delayedBy(std::chrono::milliseconds(300)));
        f.write("Exam", "Tomorrow");
        f.centre->setChecked(Group::Student, true);
        f.centre->choose(Group::Student, {{5, QStringLiteral("Sara Saleh")}});
        // The first send is kept, not awaited, so that it overlaps the next one. Waiting until the
        // server has its request makes sure it is really under way.
        auto first = f.centre->createnotifications();
        QVERIFY(f.server.waitForRequests(1));
        // The second call reports false, yet the first must still end in success, so the refused
        // call may not disturb the running one.
        QVERIFY(!await(f.centre->createnotifications()));
        QVERIFY(await(std::move(first)));
        testing::fence(f.server);
        QCOMPARE(f.server.requestsTo(createPath).size(), 1);
    }

    // An empty title or body sends nothing.
    void anEmptyTitleOrBodySendsNothing_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::newRow("no title") << QString() << QStringLiteral("Tomorrow");
        QTest::newRow("no body") << QStringLiteral("Exam") << QString();
    }
    void anEmptyTitleOrBodySendsNothing() {
        QFETCH(QString, title);
        QFETCH(QString, body);
        Fixture f;
        // The server is ready to accept, so a request that slipped out would succeed and fail the
        // checks below, rather than pass for a failed send.
        f.server.on(createPath, ScriptedReply::json(200, envelope(QJsonValue::Null)));
        f.centre->titleController = title;
        f.centre->bodyController = body;
        f.centre->choose(Group::Course, {{12, QStringLiteral("Mathematics")}});
        QVERIFY(!await(f.centre->createnotifications()));
        testing::fence(f.server);
        QCOMPARE(f.server.requestsTo(createPath).size(), 0);
    }
};

QTEST_MAIN(NotificationCenterControllerTest)
#include "tst_notification_center_controller.moc"
