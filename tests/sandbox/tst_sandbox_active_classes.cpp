// The sandbox's paid classes, read with the client's own readers and sent with its own form
// bodies: the form's lists, a class in full, a create the teacher home lists next, an update, a
// session delete, and the refusals, in both languages.
#include "sandbox_client.h"

#include "Controller/teacherController/active_class_controller.h"
#include "models/json_value.h"
#include "models/teacherModels/active_class_details_model.h"
#include "models/teacherModels/active_class_lists.h"
#include "models/teacherModels/all_active_course.h"

#include "sandbox/pictures.h"
#include "sandbox/seed.h"

#include <QRegularExpression>
#include <QTest>

using testing::SandboxClient;

namespace {

// Takes the "data" member out of the reply's envelope. A body that does not parse, or one without
// "data", gives a default JsonValue, so the fault shows up in the caller's checks. The result is a
// copy because the pointer leads into the local envelope.
models::JsonValue dataOf(const sandbox::Reply& reply) {
    const std::optional<models::JsonValue> envelope = models::JsonValue::parse(reply.body);
    const models::JsonValue* data = envelope ? envelope->member(u"data") : nullptr;
    return data ? *data : models::JsonValue();
}

// Turns the form's key and value pairs into the request body. Every value stays a string, as the
// form produces it, so the sandbox has to read numbers from text. If a key came twice, the later
// value would replace the earlier one.
QJsonObject formBody(const QList<std::pair<QString, QString>>& fields) {
    QJsonObject body;
    for (const auto& [key, value] : fields)
        body.insert(key, value);
    return body;
}

// Makes a session of two hours: from 10:00 it runs to 12:00. QTime wraps at midnight, so a start
// at 22:00 or later would end before it begins. Without an id it stands for a new session; an
// update passes the id of the session it changes.
SessionCreate session(QDate day, QTime from, qint64 room, std::optional<qint64> id = std::nullopt) {
    SessionCreate s;
    s.date = day;
    s.from = from;
    s.to = from.addSecs(2 * 3600);
    s.roomId = room;
    s.id = id;
    return s;
}

// Reads the teacher home's list in the order the sandbox sends it, which lets callers take the
// first entry as the newest class. It asks for 25 rows at most, so comparing sizes before and
// after a create works only while the teacher has fewer than 25 classes. A missing list counts as
// empty.
QList<models::home_teacher::ActiveClass> homeClasses(SandboxClient& client) {
    return models::all_active_course::AllActiveCourse::fromJson(
               dataOf(client.get("teacher/active_classes?limit=25&offset=0")))
        .activeClasses.value_or(QList<models::home_teacher::ActiveClass>());
}

} // namespace

// Each test makes its own SandboxClient, and with it a sandbox freshly loaded from the seed.
// Creates and deletes in one test therefore never reach another, and the ids of the seed, such as
// class 501, can be relied on at the start.
class SandboxActiveClasses : public QObject {
    Q_OBJECT

private slots:
    void theFormsListsAndAClassReadInBothLanguages_data() {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("room");
        QTest::newRow("English") << QByteArray("en") << "Hall A";
        QTest::newRow("Arabic") << QByteArray("ar") << "القاعة أ";
    }
    void theFormsListsAndAClassReadInBothLanguages() {
        QFETCH(QByteArray, locale);
        QFETCH(QString, room);
        SandboxClient client;
        // The client sends its locale with every request, so setting it once here covers the
        // sign-in and both reads.
        client.locale = locale;
        client.signIn(testing::teacherPhone, "teacher123");
        const auto lists = models::active_class_lists::ActiveClassLists::fromJson(
            dataOf(client.get("teacher/active_classes/lists")));
        // The lists are checked for content before first() is called on them, since first() on an
        // empty list is not allowed.
        QVERIFY(!lists.courses.isEmpty());
        QVERIFY(!lists.courses.first().lectures.isEmpty());
        // value_or turns a missing name into an empty string, so the comparison fails with a
        // readable message instead of reading an empty optional.
        QCOMPARE(lists.rooms.first().name.value_or(QString()), room);
        const auto details = models::active_class_details_model::ActiveClassDetailsModel::fromJson(
            dataOf(client.get("teacher/active_class?active_class_id=501")));
        // Class 501 comes from the seed. Changing its sessions there breaks this test and the one
        // that deletes them.
        QCOMPARE(details.id.value_or(0), 501);
        QCOMPARE(details.sessions.size(), 2);
        QCOMPARE(details.sessions.first().roomName.value_or(QString()), room);
        QVERIFY(!details.students.isEmpty());
        QVERIFY(!details.lectures.isEmpty());
    }

    // What the form sends is what the next reads show: the new class first on the teacher home with
    // both its sessions, then its room changed.
    void aCreatedClassShowsAndAnUpdateSticks() {
        SandboxClient client;
        client.signIn(testing::teacherPhone, "teacher123");
        // Counted before the create, so that the test does not depend on how many classes the seed
        // gives the teacher.
        const int before = int(homeClasses(client).size());
        active_class::FormValues values{
            QStringLiteral("Exam eve"),
            QStringLiteral("9.5"),
            101,
            {401, 402},
            {session(QDate(2027, 2, 1), QTime(10, 0), 1), session(QDate(2027, 2, 3), QTime(12, 15), 2)}};
        const sandbox::Reply created =
            client.post("teacher/active_classes/create", formBody(active_class::createFields(values)));
        // On failure the whole reply body is printed, which shows the sandbox's reason for the
        // refusal.
        QVERIFY2(created.json()["success"].toBool(), created.body.constData());
        const auto classes = homeClasses(client);
        QCOMPARE(classes.size(), before + 1);
        // The new class is expected at the head of the list; its id is needed for the reads and
        // the update that follow.
        const qint64 id = classes.first().id.value_or(0);
        QCOMPARE(classes.first().name.value_or(QString()), QStringLiteral("Exam eve"));
        auto details = models::active_class_details_model::ActiveClassDetailsModel::fromJson(
            dataOf(client.get("teacher/active_class?active_class_id=" + QString::number(id))));
        QCOMPARE(details.sessions.size(), 2);
        // The second session was sent as 12:15 and comes back with seconds. Index 1 also relies on
        // the sessions keeping the order in which they were sent.
        QCOMPARE(details.sessions.at(1).from.value_or(QString()), QStringLiteral("12:15:00"));
        QCOMPARE(details.lectures.size(), 2);

        // The ids from the last read go back with the sessions, so the update can change them in
        // place. Only the first one differs: its room goes from 1 to 3.
        values.sessions =
            QList<SessionCreate>{session(QDate(2027, 2, 1), QTime(10, 0), 3, details.sessions.at(0).id),
                                 session(QDate(2027, 2, 3), QTime(12, 15), 2, details.sessions.at(1).id)};
        const sandbox::Reply updated =
            client.post("teacher/active_classes/update", formBody(active_class::updateFields(id, values)));
        QVERIFY2(updated.json()["success"].toBool(), updated.body.constData());
        details = models::active_class_details_model::ActiveClassDetailsModel::fromJson(
            dataOf(client.get("teacher/active_class?active_class_id=" + QString::number(id))));
        // Still two sessions, and the first with its old id: the update changed the rows and did
        // not add new ones beside them.
        QCOMPARE(details.sessions.size(), 2);
        QCOMPARE(details.sessions.at(0).roomId.value_or(0), 3);
        QCOMPARE(details.sessions.at(0).id, values.sessions.at(0).id);
    }

    // The sandbox draws only the pictures its seed files name: a class's code, the seed's and one
    // made in this run, is one of them.
    void theClassCodeIsAPictureTheSandboxDraws() {
        // The client's own seed was moved into its sandbox, so a second one is loaded here from
        // the same directory to see which pictures it names.
        sandbox::Seed seed;
        QString error;
        QVERIFY2(
            seed.load(QStringLiteral(VASK_SANDBOX_SEED_DIR), QStringLiteral("http://127.0.0.1:1"), &error),
            qPrintable(error));
        const QStringList drawn =
            sandbox::pictureKeys({seed.app, seed.categories, seed.accounts, seed.teachers, seed.courses,
                                  seed.packages, seed.stories});
        SandboxClient client;
        client.signIn(testing::teacherPhone, "teacher123");
        const active_class::FormValues values{QStringLiteral("Code check"),
                                              QStringLiteral("5"),
                                              101,
                                              {401},
                                              {session(QDate(2027, 3, 1), QTime(9, 0), 1)}};
        QVERIFY(client.post("teacher/active_classes/create", formBody(active_class::createFields(values)))
                    .json()["success"]
                    .toBool());
        const qint64 made = homeClasses(client).first().id.value_or(0);
        // Captures the picture's key from the end of the address: "/media/abc-1.png" gives
        // "abc-1", which is then looked up among the drawn keys.
        const QRegularExpression picture(QStringLiteral("/media/([A-Za-z0-9_-]+)\\.png$"));
        // 501 is wrapped in qint64 because the elements of a braced list in a range-for must share
        // one type, and made is a qint64.
        for (const qint64 id : {qint64(501), made}) {
            const QString url =
                models::active_class_details_model::ActiveClassDetailsModel::fromJson(
                    dataOf(client.get("teacher/active_class?active_class_id=" + QString::number(id))))
                    .qrUrl.value_or(QString());
            const QRegularExpressionMatch m = picture.match(url);
            QVERIFY2(m.hasMatch(), qPrintable(url));
            QVERIFY2(drawn.contains(m.captured(1)), qPrintable(url));
        }
    }

    void aSessionDeleteGoesAndALastOneStays() {
        SandboxClient client;
        client.signIn(testing::teacherPhone, "teacher123");
        // Asks the sandbox anew at each call, so the counts below show its state after each
        // delete.
        const auto sessionsOf501 = [&] {
            return models::active_class_details_model::ActiveClassDetailsModel::fromJson(
                       dataOf(client.get("teacher/active_class?active_class_id=501")))
                .sessions;
        };
        const auto sessions = sessionsOf501();
        QCOMPARE(sessions.size(), 2);
        // Both ids are kept before anything is deleted, because the first one can no longer be
        // read afterwards.
        const QString first = QString::number(sessions.at(0).id.value_or(0));
        const QString second = QString::number(sessions.at(1).id.value_or(0));
        QVERIFY(client.get("teacher/active_classes/session/delete?session_id=" + first)
                    .json()["success"]
                    .toBool());
        QCOMPARE(sessionsOf501().size(), 1);
        // The only session left may not be deleted, so a class keeps at least one.
        QVERIFY(!client.get("teacher/active_classes/session/delete?session_id=" + second)
                     .json()["success"]
                     .toBool());
        // Deleting the same session twice is refused as well, and the count after it shows that
        // neither refusal touched the remaining session.
        QVERIFY(!client.get("teacher/active_classes/session/delete?session_id=" + first)
                     .json()["success"]
                     .toBool());
        QCOMPARE(sessionsOf501().size(), 1);
    }

    // Each row names the one field that the test spoils in an otherwise equal form.
    void refusals_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("no name") << "name";
        QTest::newRow("a course of another teacher") << "course";
        QTest::newRow("no session") << "sessions";
        QTest::newRow("a room the centre has not") << "room";
    }
    void refusals() {
        QFETCH(QString, change);
        SandboxClient client;
        client.signIn(testing::teacherPhone, "teacher123");
        const int before = int(homeClasses(client).size());
        active_class::FormValues values{QStringLiteral("Eve"),
                                        QStringLiteral("5"),
                                        101,
                                        {},
                                        {session(QDate(2027, 2, 1), QTime(10, 0), 1)}};
        // One field is changed per row: an empty name, course 999, no sessions, or room 77. The
        // last branch takes whatever is left, so a new row needs its own branch or it would test
        // the room again.
        if (change == u"name")
            values.name.clear();
        else if (change == u"course")
            values.courseId = 999;
        else if (change == u"sessions")
            values.sessions.clear();
        else
            values.sessions.first().roomId = 77;
        const sandbox::Reply reply =
            client.post("teacher/active_classes/create", formBody(active_class::createFields(values)));
        // A refusal must say no, give a message to show, and leave the list as long as it was, so
        // nothing is half created.
        QVERIFY(!reply.json()["success"].toBool());
        QVERIFY(!reply.json()["message"].toString().isEmpty());
        QCOMPARE(homeClasses(client).size(), before);
    }
};

QTEST_MAIN(SandboxActiveClasses)
#include "tst_sandbox_active_classes.moc"
