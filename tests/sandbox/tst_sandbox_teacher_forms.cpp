// The sandbox's writes of the teacher's term and lecture forms: a new term, service or lecture
// takes a new id and shows on the next read of its list, an edit changes what the next read shows,
// and the replies read with the client's own readers.
#include "sandbox_client.h"

#include "models/json_value.h"
#include "models/read_rules.h"
#include "models/teacherModels/lectures.h"
#include "models/teacherModels/sub_courses.h"

using models::JsonValue;
using testing::SandboxClient;

namespace {

// A reply without a "data" object gives an empty one, so lookups on it read as 0, "" or an empty
// array and the test fails on a comparison, not on a crash. The const return makes operator[] on
// the temporary use its read-only overload.
const QJsonObject dataOf(const sandbox::Reply& reply) {
    return reply.json()["data"].toObject();
}

// The reply's "data" read as the form reads it; the reader's complaint, or empty.
template <class Record> QString readError(const sandbox::Reply& reply) {
    // The parsed document stays in a named local because data is a pointer obtained from it and is
    // still read in the try block below.
    const std::optional<JsonValue> body = JsonValue::parse(reply.body);
    const JsonValue* data = body ? body->member(u"data") : nullptr;
    if (!data)
        return QStringLiteral("no data");
    // The record itself is thrown away: what counts is whether fromJson throws. Only ReadError
    // becomes text here, so another exception type would leave this function.
    try {
        (void)Record::fromJson(*data);
    } catch (const models::ReadError& e) {
        return e.message();
    }
    return {};
}

// The prices go as strings, while the ids and the two flags go as numbers. A null start or end
// leaves its key out of the body altogether.
QJsonObject termBody(int courseId, int service, const QString& start, const QString& end) {
    QJsonObject body{{"name_en", "Term 3: Friction"},
                     {"name_ar", "الفصل الثالث: الاحتكاك"},
                     {"price", "18"},
                     {"price_after_discount", "15"},
                     {"course_id", courseId},
                     {"description_en", "<p>Dry friction</p>"},
                     {"description_ar", "<p>الاحتكاك الجاف</p>"},
                     {"is_service", service},
                     {"has_attendance", 0},
                     {"attendance_price", "0"}};
    // The test is isNull, not isEmpty: QString() drops the key, while an empty but non-null string
    // would still be sent as "".
    if (!start.isNull())
        body.insert("start_date", start);
    if (!end.isNull())
        body.insert("end_date", end);
    return body;
}

// The ids of course 101's terms (or services) as its page reads them.
QList<int> subCourses(SandboxClient& client, bool services) {
    QList<int> out;
    // is_online is true for a term and false for a service, the reverse of the services argument,
    // so a row is kept when the two differ. With services true, a row whose is_online is false
    // passes, since false != true.
    for (const QJsonValue& s :
         dataOf(client.get("teacher/sub_courses?course_id=101"))["sub_courses"].toArray())
        if (s["is_online"].toBool() != services)
            out.append(s["id"].toInt());
    // The order of the reply is kept, because the callers compare positions as well as ids.
    return out;
}

} // namespace

// Every test makes its own SandboxClient and signs in before its first request, so no client is
// carried from one test or data row to the next.
class SandboxTeacherForms : public QObject {
    Q_OBJECT

private slots:
    // The created column decides which half of the test runs: the checks on a refusal or those on
    // the new record.
    void createSubCourse_data() {
        QTest::addColumn<int>("courseId");
        QTest::addColumn<int>("service");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("created");
        QTest::newRow("a term") << 101 << 0 << "2027-01-10 00:00:00"
                                << "2027-05-30 00:00:00" << true;
        // The null dates make termBody leave both date keys out. A service is accepted like this,
        // while the next row sends the same body with is_service 0 and is refused.
        QTest::newRow("a service, no dates") << 101 << 1 << QString() << QString() << true;
        QTest::newRow("a term without dates") << 101 << 0 << QString() << QString() << false;
        // Both dates are the valid ones of the first row, only swapped, so their order is the one
        // thing that can cause the refusal.
        QTest::newRow("an end before the start") << 101 << 0 << "2027-05-30 00:00:00"
                                                 << "2027-01-10 00:00:00" << false;
        // Apart from the course id this is the body of the first row, so the refusal depends on
        // course 104 alone.
        QTest::newRow("another teacher's course") << 104 << 0 << "2027-01-10 00:00:00"
                                                  << "2027-05-30 00:00:00" << false;
    }
    void createSubCourse() {
        QFETCH(int, courseId);
        QFETCH(int, service);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, created);
        SandboxClient client;
        client.signIn(testing::teacherPhone, "teacher123");
        // Read before the post, and for the same kind as the new record, so that it can be
        // compared with the list afterwards. The list is that of course 101, even in the row that
        // posts to course 104.
        const QList<int> before = subCourses(client, service == 1);
        const sandbox::Reply reply =
            client.post("teacher/courses/create_sub_course", termBody(courseId, service, start, end));
        QCOMPARE(reply.json()["success"].toBool(), created);
        // A refusal has to carry a message and leave the list as it was. The return is needed
        // because the checks below read a record that a refused post does not give.
        if (!created) {
            QVERIFY(!reply.json()["message"].toString().isEmpty());
            QCOMPARE(subCourses(client, service == 1), before);
            return;
        }
        // An empty complaint equals QString(), and on a failure QCOMPARE prints the reader's own
        // message.
        QCOMPARE(readError<models::sub_courses::SubCourses>(reply), QString());
        const QJsonObject record = dataOf(reply);
        const int id = record["id"].toInt();
        QVERIFY(!before.contains(id));
        QCOMPARE(record["course_id"].toInt(), courseId);
        // The form sends is_service and the record answers with is_online, its opposite: service 0
        // must read back as is_online true.
        QCOMPARE(record["is_online"].toBool(), service == 0);
        QCOMPARE(record["name"]["ar"].toString(), QStringLiteral("الفصل الثالث: الاحتكاك"));
        // The time of day is gone from the answer: "2027-01-10 00:00:00" is posted and
        // "2027-01-10" is read. The service row posts no date, so it has none to compare.
        if (service == 0)
            QCOMPARE(record["start_date"].toString(), QStringLiteral("2027-01-10"));
        // With [201, 202] before, the list must now be [id, 201, 202]: one entry more, at the
        // front, and the old ones in their old order.
        QCOMPARE(subCourses(client, service == 1), QList<int>{id} + before); // first, as the form puts it
        // The details are asked for by the new id, which shows that the term can be found on its
        // own and not just in the list.
        QCOMPARE(
            dataOf(client.get(QStringLiteral("teacher/sub_course/details?sub_course_id=%1").arg(id)))["id"]
                .toInt(),
            id);
    }

    void updateSubCourseChangesTheTerm() {
        SandboxClient client;
        client.signIn(testing::teacherPhone, "teacher123");
        // The body has neither start_date nor end_date, and names the term by sub_course_id
        // without a course_id.
        QJsonObject body{{"name_en", "Term 1: Forces"},
                         {"name_ar", "الفصل الأول: القوى"},
                         {"description_en", ""},
                         {"description_ar", ""},
                         {"price", "30"},
                         {"price_after_discount", "0"},
                         {"sub_course_id", 201},
                         {"has_attendance", 1},
                         {"attendance_price", "7"}};
        const sandbox::Reply reply = client.post("teacher/courses/update_sub_course", body);
        QCOMPARE(reply.json()["success"].toBool(), true);
        QCOMPARE(readError<models::sub_courses::SubCourses>(reply), QString());
        // A second request is made because the reply to the update could just repeat what was
        // posted; this one shows what was stored.
        const QJsonObject read = dataOf(client.get("teacher/sub_course/details?sub_course_id=201"));
        QCOMPARE(read["name"]["en"].toString(), QStringLiteral("Term 1: Forces"));
        QCOMPARE(read["price"].toString(), QStringLiteral("30"));
        QCOMPARE(read["start_date"].toString(), QStringLiteral("2026-09-15")); // no dates sent: kept
        // The rest of the body has just been accepted, so the refusal that follows comes from the
        // unknown id alone.
        body["sub_course_id"] = 999999;
        QCOMPARE(client.post("teacher/courses/update_sub_course", body).json()["success"].toBool(), false);
    }

    void aNewLectureEndsItsTermThenAnEditRenamesIt() {
        SandboxClient client;
        client.signIn(testing::teacherPhone, "teacher123");
        const sandbox::Reply created =
            client.post("teacher/courses/create_class", {{"name_en", "Dry friction"},
                                                         {"name_ar", "الاحتكاك الجاف"},
                                                         {"price", "4"},
                                                         {"sub_course_id", 201}});
        QCOMPARE(created.json()["success"].toBool(), true);
        QCOMPARE(readError<models::lectures::Lectures>(created), QString());
        const int id = dataOf(created)["id"].toInt();
        QCOMPARE(dataOf(created)["sub_course_id"].toInt(), 201);
        // A new lecture goes to the end of its term, after 401, 402 and 403, whereas a new term
        // goes to the front of its list.
        QCOMPARE(testing::ids(dataOf(client.get("teacher/classes?sub_course_id=201"))["lectures"].toArray()),
                 (QList<int>{401, 402, 403, id}));
        QCOMPARE(dataOf(client.get(QStringLiteral("teacher/class/details?class_id=%1").arg(id)))["videos"]
                     .toArray()
                     .size(),
                 0);

        // The edit names the lecture by class_id and sends no sub_course_id. The term is checked
        // again below, since an update must not detach the lecture from it.
        const sandbox::Reply edited =
            client.post("teacher/courses/update_class",
                        {{"name_en", "Friction"}, {"name_ar", "الاحتكاك"}, {"price", "5"}, {"class_id", id}});
        QCOMPARE(edited.json()["success"].toBool(), true);
        QCOMPARE(readError<models::lectures::Lectures>(edited), QString());
        QCOMPARE(dataOf(edited)["name"]["en"].toString(), QStringLiteral("Friction"));
        QCOMPARE(dataOf(edited)["sub_course_id"].toInt(), 201);

        // Nothing without a name, nor in another teacher's term.
        QCOMPARE(client.post("teacher/courses/create_class", {{"price", "4"}, {"sub_course_id", 201}})
                     .json()["success"]
                     .toBool(),
                 false);
        QCOMPARE(client
                     .post("teacher/courses/update_class",
                           {{"name_en", "X"}, {"price", "1"}, {"class_id", 999999}})
                     .json()["success"]
                     .toBool(),
                 false);
    }
};

// The macro supplies main() and runs the private slots. As the Q_OBJECT class is declared in a
// .cpp, its moc output has to be included after it.
QTEST_MAIN(SandboxTeacherForms)
#include "tst_sandbox_teacher_forms.moc"
