// ActiveClassController: the two form bodies, the 12-hour times, the lecture summary, the class link,
// and every request against a scripted server with its success, its refusal and a lost connection.
#include "../network/network_fixture.h"
#include "class_records.h"

#include "Controller/keep_registered.h"
#include "Controller/teacherController/active_class_controller.h"
#include "Controller/teacherController/home_teacher_controller.h"
#include "constants/route_names.h"
#include "utils/pay_link.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

using testing::await;
using testing::ScriptedReply;

// Test columns travel as QVariant, so a type used in addColumn and QFETCH has to be known to Qt's
// meta-type system, the list as well as its element.
Q_DECLARE_METATYPE(SessionCreate)
Q_DECLARE_METATYPE(QList<SessionCreate>)

namespace {

// Builds one session row. A null day, from or to leaves that field as a new SessionCreate has it,
// which is how the tests make an incomplete session; room 0 means no room chosen, and no id means
// the session is not saved yet. Times must be written with seconds: "12:30" does not match the
// format and would give an invalid QTime.
SessionCreate row(const char* day, const char* from, const char* to, qint64 room,
                  std::optional<qint64> id = std::nullopt) {
    SessionCreate s;
    if (day)
        s.date = QDate::fromString(QString::fromLatin1(day), Qt::ISODate);
    if (from)
        s.from = QTime::fromString(QString::fromLatin1(from), QStringLiteral("HH:mm:ss"));
    if (to)
        s.to = QTime::fromString(QString::fromLatin1(to), QStringLiteral("HH:mm:ss"));
    s.roomId = room;
    s.id = id;
    return s;
}

// Flattens the fields to "key=value" strings in their given order, so comparing two lists checks
// the order of the fields as well as their content.
QStringList pairsOf(const QList<std::pair<QString, QString>>& fields) {
    QStringList out;
    for (const auto& [key, value] : fields)
        out.append(key + u'=' + value);
    return out;
}

// Reads a form body back into the same strings as the overload above. The plus signs become spaces
// before the decoding, because QUrlQuery leaves them alone; a real plus arrives as %2B and is
// decoded only afterwards, so it survives. "name=Exam+night" gives "name=Exam night".
QStringList pairsOf(const QByteArray& body) {
    QStringList out;
    const QUrlQuery query(QString::fromUtf8(body).replace(u'+', u' '));
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
        out.append(key + u'=' + value);
    return out;
}

// A signed-in teacher with both controllers registered. The teacher home's two paths have empty
// replies from the start, so the list that is read again after a successful save finds an answer
// without each test scripting it.
class Fixture : public testing::NetworkFixture {
public:
    Fixture() {
        signIn(QStringLiteral("T-2"));
        sessionToken = QStringLiteral("T-2");
        home = registerOrKeep<HomeTeacherController>();
        classes = registerOrKeep<ActiveClassController>();
        server.on(
            QStringLiteral("teacher/active_classes"),
            ScriptedReply::json(200, envelope(QJsonObject{{"active_classes", QJsonArray{}}, {"total", 0}})));
        server.on(QStringLiteral("teacher/home"), ScriptedReply::json(200, envelope(QJsonObject{})));
    }
    // Gives up this fixture's hold on the class controller first and on the home controller
    // second, while the closed port and the base fixture still exist.
    ~Fixture() {
        classes.reset();
        home.reset();
    }

    // Sends later requests to the closed port's address instead of the scripted server. Anything
    // that must still be answered, such as loading a class first, has to happen before this call,
    // and the server's counts no longer grow after it.
    void goOffline() { apiBaseUrl = QStringLiteral("http://127.0.0.1:%1/").arg(closed.port()); }

    // A form filled as a teacher fills it.
    void fill() {
        classes->startNewClass();
        classes->chooseCourse(101, QStringLiteral("Statics"));
        classes->chooseLectures({{11, QStringLiteral("Forces")}, {12, QStringLiteral("Moments")}});
        classes->nameController = QStringLiteral("Exam night");
        classes->priceController = QStringLiteral("12.5");
        // Replaces whatever rows the form holds with exactly one whole session. eachRequest relies
        // on that count: after a failed load of a class the form must still show one row. The day,
        // both times and the room are all set, so a create passes its checks.
        classes->sessionCreateList = QList<SessionCreate>{row("2027-01-05", "10:00:00", "12:00:00", 3)};
    }

    std::shared_ptr<HomeTeacherController> home;
    std::shared_ptr<ActiveClassController> classes;
    testing::ClosedPort closed;
};

} // namespace

// Each test runs once for every row of its _data function. The tests of plain functions need no
// server; those that use the controller build a new Fixture inside the test, so neither form
// values nor request counts carry over from one row to the next.
class ActiveClassControllerTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the complete body in order, so an extra, missing or moved field fails the
    // comparison.
    void theFormBodies_data() {
        QTest::addColumn<bool>("update");
        QTest::addColumn<QList<qint64>>("lectures");
        QTest::addColumn<QList<SessionCreate>>("sessions");
        QTest::addColumn<QStringList>("expected");
        // These three fields stand at the front of a create; an update puts active_class_id before
        // them.
        const QStringList head{"name=Night", "price=12.5", "course_id=101"};
        // A create sends times with seconds but sets them to zero: 10:00:30 goes out as 10:00:00.
        // Lectures and sessions are numbered from 0, each with a count of its own.
        QTest::newRow("create, two rooms, seconds cut")
            << false << QList<qint64>{11, 12}
            << QList<SessionCreate>{row("2027-01-05", "10:00:30", "12:00:00", 3),
                                    row("2027-01-06", "09:15:00", "11:15:00", 5)}
            << head + QStringList{"class_ids[0]=11",
                                  "class_ids[1]=12",
                                  "session[0][date]=2027-01-05",
                                  "session[0][from]=10:00:00",
                                  "session[0][to]=12:00:00",
                                  "session[0][room_id]=3",
                                  "session[1][date]=2027-01-06",
                                  "session[1][from]=09:15:00",
                                  "session[1][to]=11:15:00",
                                  "session[1][room_id]=5"};
        // With no lecture chosen the class_ids keys are absent, not sent empty, and the sessions
        // follow the course directly.
        QTest::newRow("create, no lecture chosen")
            << false << QList<qint64>{} << QList<SessionCreate>{row("2027-01-05", "10:00:00", "12:00:00", 3)}
            << head + QStringList{"session[0][date]=2027-01-05", "session[0][from]=10:00:00",
                                  "session[0][to]=12:00:00", "session[0][room_id]=3"};
        // An update sends times without seconds, 12:30 and not 12:30:00. The saved session names
        // its id 41 so that it can be told from a new one; the new session has no id key at all,
        // not an empty one.
        QTest::newRow("update, a saved session and a new one")
            << true << QList<qint64>{11}
            << QList<SessionCreate>{row("2027-01-05", "12:30:00", "14:30:00", 3, 41),
                                    row("2027-01-06", "10:00:00", "12:00:00", 4)}
            << QStringList{"active_class_id=7"} + head + QStringList{"class_ids[0]=11",
                                                                     "session[0][id]=41",
                                                                     "session[0][date]=2027-01-05",
                                                                     "session[0][from]=12:30",
                                                                     "session[0][to]=14:30",
                                                                     "session[0][room_id]=3",
                                                                     "session[1][date]=2027-01-06",
                                                                     "session[1][from]=10:00",
                                                                     "session[1][to]=12:00",
                                                                     "session[1][room_id]=4"};
        // An update may carry a session without a room and sends it as room_id=0. A create refuses
        // the same session, as the rows of aSessionTheBodyCannotCarry show.
        QTest::newRow("update, a session without a room")
            << true << QList<qint64>{}
            << QList<SessionCreate>{row("2027-01-05", "10:00:00", "12:00:00", 0, 41)}
            << QStringList{"active_class_id=7"} + head +
                   QStringList{"session[0][id]=41", "session[0][date]=2027-01-05", "session[0][from]=10:00",
                               "session[0][to]=12:00", "session[0][room_id]=0"};
    }
    void theFormBodies() {
        QFETCH(bool, update);
        QFETCH(QList<qint64>, lectures);
        QFETCH(QList<SessionCreate>, sessions);
        QFETCH(QStringList, expected);
        const active_class::FormValues values{QStringLiteral("Night"), QStringLiteral("12.5"), 101, lectures,
                                              sessions};
        // The result is an optional index, so the negation asks whether there is a refused session
        // at all. A refused session at index 0 would still count as one.
        QVERIFY(!active_class::unsendableSession(sessions, update));
        // The class id goes in as a separate argument because the form values do not hold it.
        const auto fields =
            update ? active_class::updateFields(7, values) : active_class::createFields(values);
        QCOMPARE(pairsOf(fields), expected);
    }

    void aSessionTheBodyCannotCarry_data() {
        QTest::addColumn<bool>("update");
        QTest::addColumn<QList<SessionCreate>>("sessions");
        // Holds the index of the refused session, counted from 0. The test turns an empty result
        // into -1, which can never be a row's index.
        QTest::addColumn<int>("refused"); // -1: none
        const SessionCreate whole = row("2027-01-05", "10:00:00", "12:00:00", 3);
        QTest::newRow("create, all whole") << false << QList<SessionCreate>{whole, whole} << -1;
        // The rows around it are whole, so the result has to be the position in the list, 1, and
        // not a count or the last index.
        QTest::newRow("create, the middle one without a room")
            << false << QList<SessionCreate>{whole, row("2027-01-05", "10:00:00", "12:00:00", 0), whole} << 1;
        // The room is required only on create. The next row shows that a missing start is refused
        // on update too.
        QTest::newRow("update, without a room")
            << true << QList<SessionCreate>{row("2027-01-05", "10:00:00", "12:00:00", 0)} << -1;
        QTest::newRow("update, the last one without its start")
            << true << QList<SessionCreate>{whole, row("2027-01-05", nullptr, "12:00:00", 3)} << 1;
        QTest::newRow("create, without a day")
            << false << QList<SessionCreate>{row(nullptr, "10:00:00", "12:00:00", 3)} << 0;
    }
    void aSessionTheBodyCannotCarry() {
        QFETCH(bool, update);
        QFETCH(QList<SessionCreate>, sessions);
        QFETCH(int, refused);
        QCOMPARE(active_class::unsendableSession(sessions, update).value_or(-1), refused);
    }

    void twelveHourTimes_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("shown");
        // The noon hour keeps its 12 and turns to PM; taking 12 away from every hour from noon on
        // would show 0:15.
        QTest::newRow("noon and a quarter") << "12:15:00"
                                            << "12:15 PM";
        // Hour 0 is shown as 12 with AM. The minutes keep their leading zero, while the hour has
        // none, as in 9:00 AM further down.
        QTest::newRow("past midnight") << "00:05:00"
                                       << "12:05 AM";
        // The seconds may be missing from the server's text: 14:30 becomes 2:30 PM, as 14 less 12
        // is 2.
        QTest::newRow("afternoon without seconds") << "14:30"
                                                   << "2:30 PM";
        QTest::newRow("morning") << "09:00:00"
                                 << "9:00 AM";
        QTest::newRow("one o'clock") << "13:00:00"
                                     << "1:00 PM";
        QTest::newRow("last minute") << "23:59"
                                     << "11:59 PM";
        QTest::newRow("before noon") << "11:45:00"
                                     << "11:45 AM";
        // Text that cannot be read as a time comes back unchanged, so the page shows what the
        // server sent and not an empty field.
        QTest::newRow("not a time") << "soon"
                                    << "soon";
    }
    void twelveHourTimes() {
        QFETCH(QString, server);
        QFETCH(QString, shown);
        // Set before the call so that the expected AM and PM do not depend on the machine's locale
        // or on one left by an earlier test.
        Translation::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(ActiveClassController::getTime(server), shown);
    }

    void theLectureSummary_data() {
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qint64>>("kept");
        // The names are joined by a slash with two spaces on either side, and the ids keep the
        // order of choosing.
        QTest::newRow("two") << QList<qint64>{1, 2} << QStringList{"Algebra", "Geometry"}
                             << "Algebra  /  Geometry" << QList<qint64>{1, 2};
        // "Lecture 1" is also a part of "Lecture 10". Looking for a name inside the text built so
        // far would take it for a repeat and lose id 1, so this row guards against finding
        // duplicates that way.
        QTest::newRow("one name inside another")
            << QList<qint64>{10, 1} << QStringList{"Lecture 10", "Lecture 1"} << "Lecture 10  /  Lecture 1"
            << QList<qint64>{10, 1};
        QTest::newRow("one") << QList<qint64>{5} << QStringList{"Algebra"} << "Algebra" << QList<qint64>{5};
        QTest::newRow("none") << QList<qint64>{} << QStringList{} << "" << QList<qint64>{};
        // A lecture chosen twice appears once in the text and once in the ids, so the two stay in
        // step.
        QTest::newRow("the same lecture twice")
            << QList<qint64>{3, 3} << QStringList{"Optics", "Optics"} << "Optics" << QList<qint64>{3};
    }
    void theLectureSummary() {
        QFETCH(QList<qint64>, ids);
        QFETCH(QStringList, names);
        QFETCH(QString, text);
        QFETCH(QList<qint64>, kept);
        QList<active_class::LectureChoice> chosen;
        // The two columns are parallel lists: each id needs a name at the same index, or
        // names.at(i) runs past the end.
        for (qsizetype i = 0; i < ids.size(); ++i)
            chosen.append({ids.at(i), names.at(i)});
        const active_class::LectureSummary summary = active_class::lectureSummary(chosen);
        QCOMPARE(summary.text, text);
        QCOMPARE(summary.ids, kept);
    }

    void theQuarterHourBefore_data() {
        QTest::addColumn<QTime>("at");
        QTest::addColumn<QTime>("rounded");
        // The minutes go down to a multiple of 15 and the seconds and milliseconds are dropped:
        // 10:07:30.250 becomes 10:00.
        QTest::newRow("inside a quarter") << QTime(10, 7, 30, 250) << QTime(10, 0);
        QTest::newRow("on a quarter") << QTime(10, 15) << QTime(10, 15);
        // Rounding goes down only, so the last second of the day gives 23:45 on the same date and
        // never midnight of the next day.
        QTest::newRow("last second of the day") << QTime(23, 59, 59) << QTime(23, 45);
    }
    void theQuarterHourBefore() {
        QFETCH(QTime, at);
        QFETCH(QTime, rounded);
        const QDate day(2027, 1, 5);
        QCOMPARE(active_class::roundDown(QDateTime(day, at)), QDateTime(day, rounded));
    }

    // Byte for byte: the host is followed by its query at once, and the id ends the inner link.
    void theClassLink() {
        // Only the scheme and host of the given address are used; its path "/any" does not appear
        // in the result. The space in the bundle name must come out as %20, and the inner link is
        // encoded as a whole, so its own "?id=12" becomes %3Fid%3D12 and cannot be mistaken for a
        // parameter of the outer link.
        QCOMPARE(activeClassLink(12, QUrl(QStringLiteral("https://zeph.page.link/any")),
                                 QStringLiteral("com.x y")),
                 QStringLiteral("https://zeph.page.link?amv=0&apn=com.marlo.kelvo&ibi=com.x%20y&link="
                                "https%3A%2F%2Fzeph.page.link%2FActiveClass%3Fid%3D12"));
    }

    void eachRequest_data() {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("reply");
        // Five requests with three outcomes each give fifteen rows, named for example "create,
        // refused".
        for (const char* request : {"lists", "details", "create", "update", "delete"})
            for (const char* reply : {"success", "refused", "offline"})
                QTest::addRow("%s, %s", request, reply) << request << reply;
    }
    // What each request leaves: on success what the server sent; on a refusal or a lost connection
    // the held state as it was, and why, for the page to say.
    void eachRequest() {
        QFETCH(QString, request);
        QFETCH(QString, reply);
        Fixture f;
        const bool success = reply == u"success";
        const QHash<QString, QString> paths{{"lists", "teacher/active_classes/lists"},
                                            {"details", "teacher/active_class"},
                                            {"create", "teacher/active_classes/create"},
                                            {"update", "teacher/active_classes/update"},
                                            {"delete", "teacher/active_classes/session/delete"}};
        const QString path = paths.value(request);
        // An update or a delete needs a loaded class, here class 7 with sessions 41 and 42. The
        // other requests start from the filled form with its single session, which is why the
        // expected row counts below differ by request.
        if (request == u"update" || request == u"delete") {
            f.server.on(paths.value("details"), ScriptedReply::json(200, envelope(details())));
            QVERIFY(await(f.classes->getActiveClassDetailst(7)));
        } else {
            f.fill();
        }
        // A refusal carries the same data as a success and only its flag differs, so the checks
        // below also show that data in a refused reply is not taken in. The class has id 9 here,
        // the id the details request asks for.
        const QJsonValue data = request == u"lists"     ? QJsonValue(lists())
                                : request == u"details" ? QJsonValue(details(9))
                                                        : QJsonValue(QJsonValue::Null);
        // Going offline waits until here because the loading of class 7 above still needs the
        // server.
        if (reply == u"offline")
            f.goOffline();
        else
            f.server.on(path, ScriptedReply::json(200, envelope(data, success)));
        // Taken after the form is filled or loaded and before the request, so it is the state a
        // failed save has to leave in place.
        const active_class::FormValues before = f.classes->formValues();

        bool done = false;
        QString why;
        if (request == u"lists") {
            done = await(f.classes->getActiveClassLists());
            why = f.classes->listsLoad.state.value().failure;
            QCOMPARE(f.classes->listsLoad.state.value().isLoaded(), success);
            // Nothing was loaded before in this case, so a failure has to leave the lists empty.
            QCOMPARE(f.classes->activeClassLists.value().rooms.size(), success ? 2 : 0);
        } else if (request == u"details") {
            done = await(f.classes->getActiveClassDetailst(9));
            why = f.classes->detailsLoad.state.value().failure;
            // The id is optional; with no class held it reads as 0, which none of the records use.
            QCOMPARE(f.classes->activeClassDetails.value().id.value_or(0), success ? 9 : 0);
            // The form follows only a class that came.
            QCOMPARE(f.classes->sessionCreateList.value().size(), success ? 2 : 1);
        } else if (request == u"delete") {
            done = await(f.classes->deleteSession(41));
            why = f.classes->deleteFailure.value();
            // A deleted session leaves both the form's rows and the held class: of 41 and 42 only
            // one remains in each. A failure keeps both in both places.
            QCOMPARE(f.classes->sessionCreateList.value().size(), success ? 1 : 2);
            QCOMPARE(f.classes->activeClassDetails.value().sessions.size(), success ? 1 : 2);
        } else {
            // Only the chosen branch is evaluated, so only one of the two saves is ever started.
            done =
                await(request == u"create" ? f.classes->createActiveClass() : f.classes->updateActiveClass());
            why = f.classes->saveFailure.value();
            // A failed save keeps everything typed.
            QCOMPARE(f.classes->formValues().name, before.name);
            // Both comparisons run after a success too, so the name and the sessions stay in the
            // form whichever way the save ends.
            QCOMPARE(f.classes->formValues().sessions, before.sessions);
            // The teacher home's list is read again after a class went through only.
            QCOMPARE(f.server.requestsTo(QStringLiteral("teacher/active_classes")).size(), success ? 1 : 0);
        }
        QCOMPARE(done, success);
        // A success must leave no reason behind and a refusal passes on the server's own message.
        // For a lost connection the wording is left open and only an empty reason fails.
        if (success)
            QCOMPARE(why, QString());
        else if (reply == u"refused")
            QCOMPARE(why, QStringLiteral("Not now"));
        else
            QVERIFY2(!why.isEmpty(), "a lost connection says why");
        // The busy state has to be cleared on the failing paths as well; left set, it would
        // outlast the request.
        QVERIFY(!engine::isBusy());
        // Exactly one request means that a refusal is not tried again. Offline is left out because
        // those requests never reach this server.
        if (reply != u"offline")
            QCOMPARE(f.server.requestsTo(path).size(), 1);
    }

    void theRequestsSendWhatTheServerReads_data() {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::newRow("lists") << "lists"
                               << "teacher/active_classes/lists"
                               << "";
        QTest::newRow("details") << "details"
                                 << "teacher/active_class"
                                 << "active_class_id=9";
        // The session's id travels in the query string and not in a form body.
        QTest::newRow("delete") << "delete"
                                << "teacher/active_classes/session/delete"
                                << "session_id=41";
    }
    void theRequestsSendWhatTheServerReads() {
        QFETCH(QString, request);
        QFETCH(QString, path);
        QFETCH(QString, query);
        Fixture f;
        // The delete is answered with a whole class although it needs none of it. No class is
        // loaded in this test either, so a delete is sent even when neither the form nor the held
        // class has session 41.
        f.server.on(path, ScriptedReply::json(200, envelope(request == u"lists" ? QJsonValue(lists())
                                                                                : QJsonValue(details(9)))));
        if (request == u"lists")
            QVERIFY(await(f.classes->getActiveClassLists()));
        else if (request == u"details")
            QVERIFY(await(f.classes->getActiveClassDetailst(9)));
        else
            QVERIFY(await(f.classes->deleteSession(41)));
        QCOMPARE(f.server.requestsTo(path).size(), 1);
        // The query is compared as it came, before any decoding, so an extra parameter fails here
        // just as a wrong name does.
        QCOMPARE(QString::fromLatin1(f.server.requestsTo(path).first().rawQuery), query);
    }

    // A loaded class fills the form: its lectures are chosen and its sessions are rows, with both
    // time forms read.
    void aLoadedClassFillsTheForm() {
        Fixture f;
        f.server.on(QStringLiteral("teacher/active_class"), ScriptedReply::json(200, envelope(details())));
        // Loading the class is the only step: every form value checked below comes from this one
        // reply, with no separate call to fill the form.
        QVERIFY(await(f.classes->getActiveClassDetailst(7)));
        QCOMPARE(f.classes->nameController.value(), QStringLiteral("Statics night"));
        QCOMPARE(f.classes->courseId.value(), 101);
        // The text and the ids come from the class's own lectures; the form's lists were never
        // loaded here.
        QCOMPARE(f.classes->lecturesText.value(), QStringLiteral("Forces  /  Moments"));
        QCOMPARE(f.classes->lectureIds.value(), (QList<qint64>{11, 12}));
        const QList<SessionCreate> rows = f.classes->sessionCreateList.value();
        QCOMPARE(rows.size(), 2);
        // The server sent "12:30:00" and "14:30", and both end up as full times. The session's id
        // 41 comes along, which a later update needs in order to name the saved session.
        QCOMPARE(rows.at(0), row("2027-01-05", "12:30:00", "14:30:00", 3, 41));
        QCOMPARE(rows.at(1), row("2027-01-07", "09:00:00", "11:00:00", 4, 42));
    }

    // The bodies the server receives are the builder's, and a class that went through closes the form.
    void aSaveSendsTheFormAndClosesIt_data() {
        QTest::addColumn<bool>("update");
        QTest::newRow("create") << false;
        QTest::newRow("update") << true;
    }
    void aSaveSendsTheFormAndClosesIt() {
        QFETCH(bool, update);
        Fixture f;
        if (update) {
            f.server.on(QStringLiteral("teacher/active_class"),
                        ScriptedReply::json(200, envelope(details())));
            QVERIFY(await(f.classes->getActiveClassDetailst(7)));
        } else {
            f.fill();
        }
        // The form's route is registered with a plain label as its page, so that the test can see
        // the save leave that route without building the real form.
        std::vector<engine::RouteEntry> routes;
        routes.push_back({QString(RouteName::newActiveCourse), [] { return new QLabel; }, {}});
        engine::navigator().setRoutes(std::move(routes));
        // The push is started without being waited for, so the next line polls until the route is
        // current. Saving earlier could make the last check pass without the form ever having been
        // open.
        engine::detach(nullptr, engine::navigator().pushNamed(RouteName::newActiveCourse));
        QTRY_COMPARE(engine::navigator().currentRoute(), QString(RouteName::newActiveCourse));
        const QString path = update ? QStringLiteral("teacher/active_classes/update")
                                    : QStringLiteral("teacher/active_classes/create");
        f.server.on(path, ScriptedReply::json(200, envelope(QJsonValue::Null)));
        // Built before the save, while the form surely still holds what is about to be sent.
        const auto expected = update ? active_class::updateFields(7, f.classes->formValues())
                                     : active_class::createFields(f.classes->formValues());
        QVERIFY(await(update ? f.classes->updateActiveClass() : f.classes->createActiveClass()));
        // Both sides are compared as decoded pairs, so the order and the values count but the way
        // the body was encoded does not.
        QCOMPARE(pairsOf(f.server.requestsTo(path).first().body), pairsOf(expected));
        // The test asks only that the form is no longer the current page; where the save leads is
        // left open.
        QVERIFY(engine::navigator().currentRoute() != RouteName::newActiveCourse);
    }

    // The checks run on update as on create, and a session the body cannot carry is named, not left out.
    void aSaveTheChecksRefuse_data() {
        QTest::addColumn<bool>("update");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("why");
        // Tells whether the refusal should point at the row the test adds, or at no row at all.
        QTest::addColumn<bool>("onTheNewRow");
        // The same three checks run in both modes, which gives six rows.
        for (const bool update : {false, true}) {
            const char* mode = update ? "update" : "create";
            QTest::addRow("%s, no class name", mode) << update << "name"
                                                     << "courses Name" << false;
            // The expected text is empty and any message contains it, so for the price only the
            // check for a non-empty reason counts.
            QTest::addRow("%s, no price", mode) << update << "price"
                                                << "" << false;
            QTest::addRow("%s, no session", mode) << update << "no session"
                                                  << "Session field is required" << false;
        }
        // The missing room is tried on create because an update accepts one. The update gets a
        // missing start instead, which neither mode accepts.
        QTest::newRow("create, a session without a room") << false << "no room"
                                                          << "room" << true;
        QTest::newRow("update, a session without a start") << true << "no start"
                                                           << "time" << true;
    }
    void aSaveTheChecksRefuse() {
        QFETCH(bool, update);
        QFETCH(QString, change);
        QFETCH(QString, why);
        QFETCH(bool, onTheNewRow);
        Fixture f;
        if (update) {
            f.server.on(QStringLiteral("teacher/active_class"),
                        ScriptedReply::json(200, envelope(details())));
            QVERIFY(await(f.classes->getActiveClassDetailst(7)));
        } else {
            f.fill();
        }
        // Works on a copy and assigns it back as a whole further down. For the name and price
        // cases the rows go back unchanged.
        QList<SessionCreate> rows = f.classes->sessionCreateList.value();
        if (change == u"name")
            f.classes->nameController = QString();
        else if (change == u"price")
            f.classes->priceController = QString();
        else if (change == u"no session")
            rows.clear();
        else if (change == u"no room")
            rows.append(::row("2027-01-09", "10:00:00", "12:00:00", 0));
        else
            rows.append(::row("2027-01-09", nullptr, "12:00:00", 3));
        f.classes->sessionCreateList = rows;
        QVERIFY(!await(update ? f.classes->updateActiveClass() : f.classes->createActiveClass()));
        QVERIFY(!f.classes->saveFailure.value().isEmpty());
        QVERIFY2(f.classes->saveFailure.value().contains(why, Qt::CaseInsensitive),
                 qPrintable(f.classes->saveFailure.value()));
        // The bad session is added at the end, so its index is the new size less one: 1 on create,
        // where the form had one row, and 2 on update, where the class brought two. Refusals that
        // concern the whole form leave -1.
        QCOMPARE(f.classes->failedSession.value(), onTheNewRow ? int(rows.size()) - 1 : -1);
        QCOMPARE(f.classes->sessionCreateList.value(), rows); // nothing left out
        // A count of zero means something only once a request already on its way would have
        // arrived, so the fence comes before both counts.
        testing::fence(f.server);
        QCOMPARE(f.server.requestsTo(QStringLiteral("teacher/active_classes/create")).size(), 0);
        QCOMPARE(f.server.requestsTo(QStringLiteral("teacher/active_classes/update")).size(), 0);
    }

    // The list's last row may be an empty SessionCreate, which marks the place of the session
    // being prepared; the chosen values wait in pendingSession until the control puts them there.
    // The rows cover create and edit, with such a place and without one.
    void theNewSessionControl_data() {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QList<SessionCreate>>("rows");
        QTest::addColumn<bool>("roomChosen");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<int>("pendingAt"); // the row the pending session went into; -1: none
        const SessionCreate saved = row("2027-01-05", "10:00:00", "12:00:00", 3, 41);
        // The pending session goes into the empty row at index 0 and a new empty row follows it,
        // so one row becomes two.
        QTest::newRow("create, prepared with a room")
            << false << QList<SessionCreate>{SessionCreate()} << true << true << 2 << 0;
        // Without a room nothing moves: the call returns false and the single empty row stays.
        QTest::newRow("create, prepared without a room")
            << false << QList<SessionCreate>{SessionCreate()} << false << false << 1 << -1;
        // The last row is already whole, so there is nothing to place. An empty row is added and
        // no room is asked for.
        QTest::newRow("create, the last row is done")
            << false << QList<SessionCreate>{saved} << false << true << 2 << -1;
        // In edit mode the pending session fills the empty row at index 1 and no further row is
        // added, so the count stays at two. Create adds one in the same situation.
        QTest::newRow("edit, prepared with a room")
            << true << QList<SessionCreate>{saved, SessionCreate()} << true << true << 2 << 1;
        QTest::newRow("edit, prepared without a room")
            << true << QList<SessionCreate>{saved, SessionCreate()} << false << false << 2 << -1;
        // With no empty row to fill, the call only adds one. The chosen room is not placed in any
        // row, yet the pending session still starts over with no room.
        QTest::newRow("edit, nothing prepared")
            << true << QList<SessionCreate>{saved} << true << true << 2 << -1;
    }
    void theNewSessionControl() {
        QFETCH(bool, editing);
        QFETCH(QList<SessionCreate>, rows);
        QFETCH(bool, roomChosen);
        QFETCH(bool, taken);
        QFETCH(int, rowsAfter);
        QFETCH(int, pendingAt);
        Fixture f;
        f.classes->sessionCreateList = rows;
        SessionCreate pending = f.classes->pendingSession.value();
        // Only the room changes; the day and times stay as the controller prepared them, so the
        // room alone decides the outcome.
        pending.roomId = roomChosen ? 2 : 0;
        f.classes->pendingSession = pending;
        QCOMPARE(f.classes->newSession(editing), taken);
        const QList<SessionCreate> after = f.classes->sessionCreateList.value();
        QCOMPARE(after.size(), rowsAfter);
        if (pendingAt >= 0)
            QCOMPARE(after.at(pendingAt), pending);
        // A new row starts today with no room; a refused one keeps what was chosen.
        QCOMPARE(f.classes->pendingSession.value().roomId, taken ? 0 : pending.roomId);
        QCOMPARE(f.classes->pendingSession.value().date, std::optional(QDate::currentDate()));
    }

    // Save takes the session being prepared along; without its room it is named, not dropped.
    void aSaveTakesThePreparedSession_data() {
        QTest::addColumn<bool>("roomChosen");
        QTest::newRow("with its room") << true;
        QTest::newRow("without its room") << false;
    }
    void aSaveTakesThePreparedSession() {
        QFETCH(bool, roomChosen);
        Fixture f;
        f.fill();
        // The second row is empty, the place the save has to fill with the pending session before
        // it runs its checks.
        f.classes->sessionCreateList = QList<SessionCreate>{row("2027-01-05", "10:00:00", "12:00:00", 3), {}};
        SessionCreate pending = f.classes->pendingSession.value();
        pending.roomId = roomChosen ? 2 : 0;
        f.classes->pendingSession = pending;
        // The server would accept the create in both cases, so when nothing arrives it was the
        // form's own check that stopped it.
        f.server.on(QStringLiteral("teacher/active_classes/create"),
                    ScriptedReply::json(200, envelope(QJsonValue::Null)));
        // The argument false selects a create, as the path checked below shows. The result is true
        // only when the prepared session has its room.
        QCOMPARE(await(f.classes->saveForm(false)), roomChosen);
        testing::fence(f.server);
        const auto sent = f.server.requestsTo(QStringLiteral("teacher/active_classes/create"));
        // With a room the prepared session is sent as the second one, session[1] with room 2.
        // Without it nothing is sent, and the failed index is 1, the prepared row.
        QCOMPARE(sent.size(), roomChosen ? 1 : 0);
        if (roomChosen)
            QVERIFY(pairsOf(sent.first().body).contains(QStringLiteral("session[1][room_id]=2")));
        else
            QCOMPARE(f.classes->failedSession.value(), 1);
    }

    // A second save or delete while the first runs sends nothing; the delete goes once, however
    // long its reply takes.
    void aRequestRunsOnceAtATime_data() {
        QTest::addColumn<QString>("request");
        QTest::newRow("create") << "create";
        QTest::newRow("update") << "update";
        QTest::newRow("delete") << "delete";
    }
    void aRequestRunsOnceAtATime() {
        QFETCH(QString, request);
        Fixture f;
        // A create starts from the filled form and makes no request beforehand. The other two load
        // a class first, and that request counts in the wait below.
        if (request == u"create") {
            f.fill();
        } else {
            f.server.on(QStringLiteral("teacher/active_class"),
                        ScriptedReply::json(200, envelope(details())));
            QVERIFY(await(f.classes->getActiveClassDetailst(7)));
        }
        const QString path = request == u"create"   ? QStringLiteral("teacher/active_classes/create")
                             : request == u"update" ? QStringLiteral("teacher/active_classes/update")
                                                    : QStringLiteral("teacher/active_classes/session/delete");
        // The reply is held back for 300 milliseconds so that the first request is still open when
        // the second one is started. With an instant reply the two could simply run one after the
        // other.
        f.server.on(
            path,
            ScriptedReply::json(200, envelope(QJsonValue::Null)).delayedBy(std::chrono::milliseconds(300)));
        // Each call makes a new task, so the first and the second attempt are separate calls to
        // the controller.
        const auto start = [&] {
            return request == u"create"   ? f.classes->createActiveClass()
                   : request == u"update" ? f.classes->updateActiveClass()
                                          : f.classes->deleteSession(41);
        };
        // A QCoro task begins to run when it is called, not when it is awaited, so the request is
        // on its way from here while the test goes on.
        auto first = start();
        // The server counts all requests: a create is its first, while an update or a delete comes
        // second, after the loading of the class.
        QVERIFY(f.server.waitForRequests(1 + (request == u"create" ? 0 : 1)));
        // The second attempt has to report false, and the first must still succeed after it, so
        // being turned away does not disturb the request in progress.
        QVERIFY(!await(start()));
        QVERIFY(await(std::move(first)));
        testing::fence(f.server);
        // Counted after the fence, so a second request that was merely late would show up here
        // too.
        QCOMPARE(f.server.requestsTo(path).size(), 1);
    }
};

// The macro supplies main() with the application object that the event loop and the label page
// need. The include below it is required because a class with Q_OBJECT is declared in this source
// file and not in a header.
QTEST_MAIN(ActiveClassControllerTest)
#include "tst_active_class_controller.moc"
