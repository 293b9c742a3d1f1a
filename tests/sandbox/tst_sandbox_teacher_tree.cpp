// The sandbox's teacher course tree: every record the teacher's pages load reads with the client's
// own readers, and the order, visibility and delete requests change what the next read shows.
#include "sandbox_client.h"

#include "sandbox/files.h"

#include "models/json_value.h"
#include "models/read_rules.h"
#include "models/teacherModels/courses.h"
#include "models/teacherModels/lecture_details_teacher.h"
#include "models/teacherModels/sub_course_details_model.h"
#include "models/teacherModels/sub_courser_details.h"
#include "models/teacherModels/sub_courses.h"
#include "models/teacherModels/subscribers.h"

using models::JsonValue;
using testing::SandboxClient;

namespace {

// Why the client's reader refuses the reply's "data"; empty when it reads.
QString readError(const sandbox::Reply& reply, const QString& reader) {
    // Parsed from the raw body with the client's own JSON type and not with reply.json(), since
    // the readers under test take a JsonValue.
    const std::optional<JsonValue> body = JsonValue::parse(reply.body);
    const JsonValue* data = body ? body->member(u"data") : nullptr;
    if (!data)
        return QStringLiteral("no data");
    try {
        // The labels are those in the reader column of everyRecordReads_data. A label that matches
        // no branch is read as lecture subscribers, so a new reader needs its own branch before
        // the last else.
        if (reader == u"course terms")
            (void)models::sub_courser_details::SubCourserDetails::fromJson(*data);
        else if (reader == u"term lectures")
            (void)models::sub_course_details_model::SubCourseDetailsModel::fromJson(*data);
        else if (reader == u"lecture")
            (void)models::lecture_details_teacher::LectureDetailsTeacher::fromJson(*data);
        else if (reader == u"course")
            (void)models::courses::Courses::fromJson(*data);
        else if (reader == u"term")
            (void)models::sub_courses::SubCourses::fromJson(*data);
        else if (reader == u"courses")
            for (const JsonValue& row : data->array())
                (void)models::courses::Courses::fromJson(row);
        else if (reader == u"course subscribers")
            (void)models::subscribers::SubscribersCourse::fromJson(*data);
        else if (reader == u"term subscribers")
            (void)models::subscribers::SubscribersSubCourse::fromJson(*data);
        else
            (void)models::subscribers::SubscribersLecture::fromJson(*data);
    } catch (const models::ReadError& e) {
        // The complaint is returned as text so that the caller can compare it with an empty string
        // and have it shown when the test fails.
        return e.message();
    }
    return {};
}

QJsonObject dataOf(const sandbox::Reply& reply) {
    return reply.json()["data"].toObject();
}

// The ids of a list read again, by the type the order was posted with.
QList<int> listed(SandboxClient& client, const QString& type, bool services = false) {
    // For courses "data" is the array itself; for lectures and terms it is an object that holds
    // the array under a key. That is why this branch does not go through dataOf.
    if (type == u"Course")
        return testing::ids(client.get("teacher/current_courses").json()["data"].toArray());
    // The parents are fixed, term 201 here and course 101 below, so the ids in the data rows have
    // to belong to these two.
    if (type == u"ClassCourse")
        return testing::ids(dataOf(client.get("teacher/classes?sub_course_id=201"))["lectures"].toArray());
    // Terms and services come in one array and are told apart by is_online. The services argument
    // has an effect on this path only.
    QList<int> out;
    for (const QJsonValue& s :
         dataOf(client.get("teacher/sub_courses?course_id=101"))["sub_courses"].toArray())
        if (s["is_online"].toBool() != services)
            out.append(s["id"].toInt());
    return out;
}

// The position is written into the key because a QJsonObject does not keep the order of insertion:
// {202, 201} becomes order_array[0] = "202" and order_array[1] = "201". An empty list leaves just
// the type.
QJsonObject orderForm(const QString& type, const QList<int>& ids) {
    QJsonObject form{{"type", type}};
    for (qsizetype i = 0; i < ids.size(); ++i)
        form.insert(QStringLiteral("order_array[%1]").arg(i), QString::number(ids[i]));
    return form;
}

// Whether the item of `type` shows as visible on its page; empty when it is not there.
std::optional<bool> visible(SandboxClient& client, const QString& type, int id) {
    // The result has three states: true for shown, false for listed but hidden, and nullopt for
    // not listed. The delete test relies on the difference between the last two.
    QJsonArray rows;
    if (type == u"Course")
        rows = client.get("teacher/current_courses").json()["data"].toArray();
    else if (type == u"SubCourse")
        rows = dataOf(client.get("teacher/sub_courses?course_id=101"))["sub_courses"].toArray();
    else if (type == u"ClassCourse")
        rows = dataOf(client.get("teacher/classes?sub_course_id=201"))["lectures"].toArray();
    else {
        // Elements are looked up inside lecture 401, so their ids in the data rows must belong to
        // it. A type not named here, OtherFile among them, falls through to "others".
        const QString list = type == u"Video"   ? "videos"
                             : type == u"Note"  ? "notes"
                             : type == u"Quizz" ? "quizzes"
                                                : "others";
        rows = dataOf(client.get("teacher/class/details?class_id=401"))[list].toArray();
    }
    // The first row with the id decides. A row that has no "active" value reads as hidden, not as
    // missing.
    for (const QJsonValue& row : rows)
        if (row["id"].toInt() == id)
            return row["active"].toBool();
    return std::nullopt;
}

} // namespace

// The tests that change the tree post or request the change and then read the list again through
// listed() or visible(), so they check what a page would load next and not just the reply.
class SandboxTeacherTree : public QObject {
    Q_OBJECT

private slots:
    void everyRecordReads_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QByteArray>("locale");
        // Nine paths in two languages give eighteen rows. The language is part of each row name,
        // as in "courses, en", which keeps the names apart.
        for (const QByteArray& locale : {QByteArray("en"), QByteArray("ar")}) {
            // The lambda holds locale by reference, which is sound because it is called only
            // within the same turn of the loop.
            const auto row = [&locale](const char* path, const char* reader) {
                QTest::addRow("%s, %s", reader, locale.constData())
                    << QString::fromLatin1(path) << reader << locale;
            };
            row("teacher/current_courses", "courses");
            row("teacher/course/details?course_id=101", "course");
            row("teacher/sub_courses?course_id=101", "course terms");
            // 301 is the service of course 101, so the term reader is tried here on a record whose
            // is_online is false. Terms are covered by the list in the row above.
            row("teacher/sub_course/details?sub_course_id=301", "term");
            row("teacher/classes?sub_course_id=201", "term lectures");
            row("teacher/class/details?class_id=404", "lecture");
            row("teacher/courses/subscribers?course_id=101", "course subscribers");
            row("teacher/courses/sub_course_subscribers?sub_course_id=201", "term subscribers");
            row("teacher/courses/class_subscribers?class_id=401", "lecture subscribers");
        }
    }
    void everyRecordReads() {
        QFETCH(QString, path);
        QFETCH(QString, reader);
        QFETCH(QByteArray, locale);
        SandboxClient client;
        // Set ahead of signIn, so that the language is already in place for the sign-in and for
        // the read that follows.
        client.locale = locale;
        client.signIn(testing::teacherPhone, "teacher123");
        const sandbox::Reply reply = client.get(path);
        // The checks go from coarse to fine, and QCOMPARE leaves the test at the first failure: an
        // HTTP error shows as a wrong status before anyone has to puzzle over a reader's
        // complaint.
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.json()["success"].toBool(), true);
        QCOMPARE(readError(reply, reader), QString());
    }

    // Ahmad's course 101: two terms and a service, each lecture of the first term with an element of
    // every kind, named in both languages, and the note's PDF served.
    void theSeedTreeOfTheStaticsCourse() {
        SandboxClient client;
        client.signIn(testing::teacherPhone, "teacher123");
        // The lists are compared whole, so this fixes the order of the seed as well as its ids.
        // The reorder rows below expect the same order after a refusal.
        QCOMPARE(listed(client, "SubCourse"), (QList<int>{201, 202}));
        QCOMPARE(listed(client, "SubCourse", true), (QList<int>{301}));
        QCOMPARE(listed(client, "ClassCourse"), (QList<int>{401, 402, 403}));
        // The loop goes further than the list checked above: 404 and 405 are not among the
        // lectures of term 201, yet they must be as complete as the others.
        for (int lecture : {401, 402, 403, 404, 405}) {
            const QJsonObject data =
                dataOf(client.get(QStringLiteral("teacher/class/details?class_id=%1").arg(lecture)));
            for (const char* kind : {"videos", "notes", "quizzes", "others"}) {
                const QJsonArray items = data[QLatin1String(kind)].toArray();
                // This has to come before the calls to first(), which may not be used on an empty
                // array. QVERIFY2 leaves the test when it fails, so they are not reached.
                QVERIFY2(!items.isEmpty(), qPrintable(QStringLiteral("%1 of %2").arg(kind).arg(lecture)));
                QVERIFY(!items.first()["name"]["ar"].toString().isEmpty());
                QVERIFY(!items.first()["name"]["en"].toString().isEmpty());
            }
            const QString note = data["notes"][0]["url"].toString();
            QVERIFY2(note.startsWith(u"http://127.0.0.1:1/files/notes-"), qPrintable(note));
            // The file is taken straight from the seed without a socket. serveFile wants the path
            // alone, so QUrl strips the scheme, host and port from the note's URL.
            const std::optional<sandbox::ServedFile> pdf =
                sandbox::serveFile(client.api->state().seed(), QUrl(note).path());
            // The optional is tested before it is dereferenced, so a file that is not served fails
            // with the note's URL. "%PDF" is the signature that opens a PDF file.
            QVERIFY2(pdf && pdf->body.startsWith("%PDF"), qPrintable(note));
        }
        const QJsonArray subscribers =
            dataOf(client.get("teacher/courses/subscribers?course_id=101"))["subscribers"].toArray();
        // A lower bound: further subscribers in the seed would not break this test.
        QVERIFY(subscribers.size() >= 3);
    }

    // The after column is the list expected on the next read. In the accepted rows it equals ids;
    // in the refused rows it is the order of the seed, as nothing may have moved.
    void showOrderThenReadTheOrder_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<bool>("services");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("terms") << "SubCourse" << QList<int>{202, 201} << false << QList<int>{202, 201};
        QTest::newRow("lectures") << "ClassCourse" << QList<int>{403, 401, 402} << false
                                  << QList<int>{403, 401, 402};
        QTest::newRow("courses") << "Course" << QList<int>{103, 101, 102} << false
                                 << QList<int>{103, 101, 102};
        // 301 and 201 both belong to course 101, but one is a service and the other a term. The
        // order is refused as a whole, so 201 and 202 keep their places.
        QTest::newRow("a term and a service are two lists")
            << "SubCourse" << QList<int>{301, 201} << false << QList<int>{201, 202};
        // 101 is the teacher's own course, and one foreign id beside it is enough to refuse the
        // whole order.
        QTest::newRow("another teacher's course")
            << "Course" << QList<int>{104, 101} << false << QList<int>{101, 102, 103};
        // 402 is a lecture of the term, so it is the repetition that is refused.
        QTest::newRow("an id twice") << "ClassCourse" << QList<int>{402, 402} << false
                                     << QList<int>{401, 402, 403};
        // With no ids, orderForm sends the type and no order_array key, which must be refused and
        // must not empty the list.
        QTest::newRow("the type alone")
            << "ClassCourse" << QList<int>{} << false << QList<int>{401, 402, 403};
    }
    void showOrderThenReadTheOrder() {
        QFETCH(QString, type);
        QFETCH(QList<int>, ids);
        QFETCH(bool, services);
        QFETCH(QList<int>, after);
        SandboxClient client;
        client.signIn(testing::teacherPhone, "teacher123");
        const sandbox::Reply reply = client.post("teacher/courses/show_order", orderForm(type, ids));
        // Success is expected exactly when ids equals after: {403, 401, 402} matches and must be
        // accepted, {402, 402} against {401, 402, 403} must not. A new accepted row therefore has
        // to name the complete list.
        QCOMPARE(reply.json()["success"].toBool(), ids == after);
        QCOMPARE(listed(client, type, services), after);
        // This runs for the refused course row too, where the home's list must still read 101,
        // 102, 103.
        if (type == u"Course") // the home's list follows
            QCOMPARE(
                testing::ids(dataOf(client.get("teacher/courses?limit=25&offset=0"))["courses"].toArray()),
                after);
    }

    void changeStatusFlipsTheItem_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("id");
        // The type also serves as the row name, so a second item of the same type would need a
        // name of its own.
        for (const auto& [type, id] : QList<std::pair<const char*, int>>{{"Course", 101},
                                                                         {"SubCourse", 301},
                                                                         {"ClassCourse", 402},
                                                                         {"Video", 801},
                                                                         {"Note", 901},
                                                                         {"Quizz", 951},
                                                                         {"OtherFile", 1401}})
            QTest::newRow(type) << type << id;
    }
    void changeStatusFlipsTheItem() {
        QFETCH(QString, type);
        QFETCH(int, id);
        SandboxClient client;
        client.signIn(testing::teacherPhone, "teacher123");
        // The starting state is checked first, because the request flips the value and does not
        // set it: the two steps below are right only for an item that starts visible.
        QCOMPARE(visible(client, type, id), true);
        const QString path = QStringLiteral("teacher/change_status?type=%1&id=%2").arg(type).arg(id);
        QCOMPARE(client.get(path).json()["success"].toBool(), true);
        // The comparison is with false and not with nullopt: a hidden item stays on the teacher's
        // own page and is merely marked inactive.
        QCOMPARE(visible(client, type, id), false);
        QCOMPARE(client.get(path).json()["success"].toBool(), true);
        QCOMPARE(visible(client, type, id), true);
        // Another teacher's item, and a type the server does not know.
        QCOMPARE(client.get("teacher/change_status?type=Course&id=104").json()["success"].toBool(), false);
        // The id is the one that has just been flipped twice, with an unknown type, so the type
        // must be what is refused.
        QCOMPARE(client.get(QStringLiteral("teacher/change_status?type=Lesson&id=%1").arg(id))
                     .json()["success"]
                     .toBool(),
                 false);
    }

    void deleteRemovesTheItem_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("id");
        QTest::newRow("a course") << "Course" << 102;
        // visible() looks through terms and services alike and does not filter by is_online, so
        // the service is found with the type SubCourse.
        QTest::newRow("a service") << "SubCourse" << 301;
        QTest::newRow("a lecture") << "ClassCourse" << 401;
        QTest::newRow("a video") << "Video" << 801;
        QTest::newRow("a note") << "Note" << 901;
        QTest::newRow("a quiz") << "Quizz" << 951;
        QTest::newRow("another file") << "OtherFile" << 1401;
    }
    void deleteRemovesTheItem() {
        QFETCH(QString, type);
        QFETCH(int, id);
        SandboxClient client;
        client.signIn(testing::teacherPhone, "teacher123");
        if (type == u"Video" || type == u"Note" || type == u"Quizz" || type == u"OtherFile") {
            // The lecture stays: its elements are read from it.
        } else {
            // Presence is enough here, shown or hidden. Without this check an id that was not
            // listed to begin with would look deleted afterwards.
            QVERIFY(visible(client, type, id).has_value());
        }
        const QString path = QStringLiteral("teacher/delete_item?type=%1&id=%2").arg(type).arg(id);
        const sandbox::Reply reply = client.get(path);
        QCOMPARE(reply.json()["success"].toBool(), true);
        QVERIFY(!reply.json()["message"].toString().isEmpty());
        // nullopt means that the row has left the list; an item that was only hidden would give
        // false and fail here.
        QCOMPARE(visible(client, type, id), std::nullopt);
        QCOMPARE(client.get(path).json()["success"].toBool(), false); // gone already
    }

    void aPaidClassDeleteLeavesTheList() {
        SandboxClient client;
        client.signIn(testing::teacherPhone, "teacher123");
        // Each call sends a new request, so the same lambda gives the list before and after the
        // delete.
        const auto classes = [&] {
            return testing::ids(
                dataOf(client.get("teacher/active_classes?limit=25&offset=0"))["active_classes"].toArray());
        };
        QCOMPARE(classes(), (QList<int>{501, 502, 503}));
        QCOMPARE(client.get("teacher/active_classes/delete?active_class_id=502").json()["success"].toBool(),
                 true);
        // The middle one of three is deleted, which shows that its neighbours stay and keep their
        // order.
        QCOMPARE(classes(), (QList<int>{501, 503}));
        // A second delete of the same id must be refused, so the request does not report success
        // for something that is already gone.
        QCOMPARE(client.get("teacher/active_classes/delete?active_class_id=502").json()["success"].toBool(),
                 false);
    }
};

QTEST_MAIN(SandboxTeacherTree)
#include "tst_sandbox_teacher_tree.moc"
