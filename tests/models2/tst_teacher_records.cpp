/*
 * Reads the teacher-side JSON replies into records and checks both the values taken in and the
 * keys written out. The slots for full reads go through sub-courses, the home page, paid classes
 * and subscribers, and pair complete fixtures with bare objects to show how absent keys are
 * represented. One slot makes sure that sensitive student fields do not survive into the written
 * form. The tables at the end reach the parsers through readers(), keyed by fixture file name, and
 * compare the exact path at which an altered reply fails. Much of what is pinned is deliberate
 * unevenness: the same key can be strict in one record and lenient in another.
 */
#include "record_fixture.h"

#include "models/teacherModels/active_class_details_model.h"
#include "models/teacherModels/active_class_lists.h"
#include "models/teacherModels/all_active_course.h"
#include "models/teacherModels/all_course.h"
#include "models/teacherModels/home_teacher.h"
#include "models/teacherModels/notification_teacher.h"
#include "models/teacherModels/session_create.h"
#include "models/teacherModels/sub_course_details_model.h"
#include "models/teacherModels/sub_courser_details.h"
#include "models/teacherModels/sub_courses.h"
#include "models/teacherModels/subscribers.h"

#include <QTest>

using fixture::JsonValue;
using namespace models;

namespace {

// The file name is both the fixture to load and the key to its parser, so a row needs no other
// link between the two. Results are discarded; a parser counts as passing when it finishes without
// throwing. The static map is built on the first call and reused after that.
const QMap<QString, std::function<void(const JsonValue&)>>& readers() {
    static const QMap<QString, std::function<void(const JsonValue&)>> map{
        {"sub_course_teacher.json", [](const JsonValue& v) { sub_courses::SubCourses::fromJson(v); }},
        {"teacher_sub_courses.json",
         [](const JsonValue& v) { sub_courser_details::SubCourserDetails::fromJson(v); }},
        {"teacher_classes.json",
         [](const JsonValue& v) { sub_course_details_model::SubCourseDetailsModel::fromJson(v); }},
        {"notification_teacher.json",
         [](const JsonValue& v) { notification_teacher::NotificationTeacher::fromJson(v); }},
        {"active_class_details.json",
         [](const JsonValue& v) { active_class_details_model::ActiveClassDetailsModel::fromJson(v); }},
        {"active_class_lists.json",
         [](const JsonValue& v) { active_class_lists::ActiveClassLists::fromJson(v); }},
        {"active_classes.json", [](const JsonValue& v) { all_active_course::AllActiveCourse::fromJson(v); }},
        {"home_teacher.json", [](const JsonValue& v) { home_teacher::HomeTeacher::fromJson(v); }},
        {"teacher_courses.json", [](const JsonValue& v) { all_course::AllCourse::fromJson(v); }},
        {"subscribers_course.json", [](const JsonValue& v) { subscribers::SubscribersCourse::fromJson(v); }},
        {"subscribers_sub_course.json",
         [](const JsonValue& v) { subscribers::SubscribersSubCourse::fromJson(v); }},
        {"subscribers_lecture.json",
         [](const JsonValue& v) { subscribers::SubscribersLecture::fromJson(v); }},
    };
    return map;
}

// What the writers put out for a name that was not sent: an object with both languages null, not a
// bare null and not an absent key.
const JsonValue kEmptyName = fixture::parse(R"({"ar": null, "en": null})");

} // namespace

// Slots ending in _data fill the table for the slot of the same name and are not run as tests
// themselves.
class TestTeacherRecords : public QObject {
    Q_OBJECT

private slots:
    void subCoursesReadInFull() {
        const auto s = sub_courses::SubCourses::fromJson(fixture::data("sub_course_teacher.json"));
        // The price is held as text in this record. The recipients' version of a sub-course,
        // checked further down, holds the same 7.5 as a number.
        QCOMPARE(s.attendancePrice, "7.5");
        // Both dates are expected in local time, so the instants they stand for depend on the
        // machine's zone, while the day and hour do not.
        QCOMPARE(s.startDate, QDateTime(QDate(2026, 2, 1), QTime(0, 0), Qt::LocalTime));
        QCOMPARE(s.endDate, QDateTime(QDate(2026, 5, 30), QTime(18, 0), Qt::LocalTime));
        QCOMPARE(s.lectures, 2);
        QVERIFY(!s.deletedAt);
        // The description keeps its HTML tags; nothing is stripped on reading.
        QCOMPARE(s.descriptionAr, "<p>المعادلات</p>");
        // The complete list of 26 keys in writing order. deleted_at belongs to it although the
        // value is unset in this reply, because the record writes the key regardless.
        const QStringList order{"id",
                                "description_ar",
                                "name",
                                "course_name",
                                "price",
                                "has_attendance",
                                "attendance_price",
                                "price_after_discount",
                                "first_category_id",
                                "second_category_id",
                                "third_category_id",
                                "semester_id",
                                "course_id",
                                "is_online",
                                "parent_id",
                                "active",
                                "name_ar",
                                "description",
                                "deleted_at",
                                "created_at",
                                "updated_at",
                                "lectures",
                                "discount_percentage",
                                "is_purchased",
                                "start_date",
                                "end_date"};
        QCOMPARE(fixture::keys(s.toJson()), order);

        // A reply with a single key still reads, so each other field of this record has to have a
        // form for "not sent". deleted_at is given an object to show that its value is carried as
        // raw JSON and not interpreted.
        const auto bare = sub_courses::SubCourses::fromJson(fixture::parse("{\"deleted_at\": {\"by\": 3}}"));
        // An absent price turns into the text "null", which is not empty. A start date, by
        // contrast, is unset and is written back as a JSON null.
        QCOMPARE(bare.attendancePrice, "null");
        QVERIFY(!bare.startDate);
        const JsonValue out = bare.toJson();
        QVERIFY(out.member(u"start_date")->isNull());
        QCOMPARE(*out.member(u"name"), kEmptyName);
        QCOMPARE(*out.member(u"deleted_at"), fixture::parse("{\"by\": 3}"));
    }

    // Goes down the tree in two steps: the sub-courses with their totals first, then the lectures
    // of one sub-course.
    void courseTreeReadsInFull() {
        const auto d =
            sub_courser_details::SubCourserDetails::fromJson(fixture::data("teacher_sub_courses.json"));
        QCOMPARE(d.subCourses->size(), 2);
        QCOMPARE(d.subCourses->at(1).isOnline, false);
        // The second sub-course carries the text "null" as its attendance price, the same form an
        // absent price takes in the bare sub-course above.
        QCOMPARE(d.subCourses->at(1).attendancePrice, "null");
        QCOMPARE(fixture::keys(d.toJson()),
                 QStringList({"subscribers_count", "notes_count", "duration", "sub_courses"}));
        // A default record has no list of sub-courses, so the writer drops that key and three of
        // the four above remain.
        QCOMPARE(fixture::keys(sub_courser_details::SubCourserDetails{}.toJson()).size(), 3);

        const auto m =
            sub_course_details_model::SubCourseDetailsModel::fromJson(fixture::data("teacher_classes.json"));
        QCOMPARE(m.lectures->size(), 2);
        const auto& second = m.lectures->at(1);
        QCOMPARE(second.notes, 0);
        // The value is compared as a JSON text, because deletedAt is never turned into a date.
        QCOMPARE(second.deletedAt, JsonValue("2026-03-01"));
        QCOMPARE(m.lectures->at(0).notes, 2);
        const JsonValue lecture = m.lectures->at(0).toJson();
        // Count, first three keys and last key together pin the outline of the lecture without
        // listing the 25 names.
        QCOMPARE(fixture::keys(lecture).size(), 25);
        QCOMPARE(fixture::keys(lecture).mid(0, 3), QStringList({"id", "name", "notes"}));
        QCOMPARE(fixture::keys(lecture).last(), "course_name");
        // The reply had a description; the record keeps none.
        QVERIFY(lecture.member(u"description")->isNull());
        // An absent course name is written as the object with two nulls, so those who read the
        // output can look up a language without first checking the parent.
        QCOMPARE(*lectures::Lectures::fromJson(fixture::parse("{}")).toJson().member(u"course_name"),
                 kEmptyName);
        // An empty list is not the same as an absent one: it was sent, so its key is written, and
        // it comes last.
        QCOMPARE(fixture::keys(sub_course_details_model::SubCourseDetailsModel::fromJson(
                                   fixture::parse("{\"lectures\": []}"))
                                   .toJson())
                     .last(),
                 "lectures");
    }

    void teacherHomeAndCoursesReadInFull() {
        const auto h = home_teacher::HomeTeacher::fromJson(fixture::data("home_teacher.json"));
        // The size is checked first because QCOMPARE leaves the slot on a mismatch, which keeps
        // the index on the next line in range.
        QCOMPARE(h.chart.size(), 12);
        QCOMPARE(h.chart[2], 340);
        QCOMPARE(h.stories->size(), 2);
        // Two prices of one course are held differently: the attendance price as text, the
        // discounted price as whatever JSON value arrived, here the number 17.
        QCOMPARE(h.courses->at(0).attendancePrice, "25");
        QCOMPARE(h.courses->at(0).priceAfterDiscount, JsonValue(17));
        QCOMPARE(h.courses->at(0).media->at(0).formatedSize, "245 KB");
        QCOMPARE(h.activeClasses->at(0).date, QDateTime(QDate(2026, 2, 15), QTime(0, 0), Qt::LocalTime));
        // The second class card has neither a name nor a date. Both stay unset in the record and
        // come out as null with their keys kept, as the checks on card show.
        QVERIFY(!h.activeClasses->at(1).name);
        QVERIFY(!h.activeClasses->at(1).date);
        QCOMPARE(fixture::keys(h.toJson()), QStringList({"notification_count", "active_semesters", "stories",
                                                         "chart", "courses", "active_classes"}));
        const JsonValue card = h.activeClasses->at(1).toJson();
        QVERIFY(card.member(u"date")->isNull());
        QVERIFY(card.member(u"name")->isNull());
        // A card's date is written as the day alone, so the local midnight read above comes out as
        // 2026-02-15 with no time or zone.
        QCOMPARE(h.activeClasses->at(0).toJson().member(u"date")->text(), "2026-02-15");

        const auto bare = home_teacher::HomeTeacher::fromJson(fixture::parse("{}"));
        // The chart is a plain list and the other three are optional. That is why the chart key is
        // still written for an empty reply while stories, courses and active_classes are left out.
        QVERIFY(bare.chart.isEmpty() && !bare.stories && !bare.courses && !bare.activeClasses);
        QCOMPARE(fixture::keys(bare.toJson()),
                 QStringList({"notification_count", "active_semesters", "chart"}));

        const auto page = all_course::AllCourse::fromJson(fixture::data("teacher_courses.json"));
        QCOMPARE(page.totalCourses, 2);
        QCOMPARE(page.courses->at(1).active, false);
        const JsonValue course = page.courses->at(0).toJson();
        QCOMPARE(fixture::keys(course).size(), 30);
        QCOMPARE(fixture::keys(course).mid(0, 4),
                 QStringList({"id", "is_approved", "name_ar", "description_ar"}));
        // Positions 16 to 18, counted from 0: the two attendance keys must follow directly after
        // active.
        QCOMPARE(fixture::keys(course).mid(16, 3),
                 QStringList({"active", "has_attendance", "attendance_price"}));
        QCOMPARE(*course.member(u"price_after_discount"), JsonValue(17));
        // An unset link keeps its key with a null, unlike media below, whose key goes away. This
        // is why the two courses differ by one key, 30 against 29.
        QVERIFY(course.member(u"whatsapp_link")->isNull());
        // The second course has no media: the writer leaves the key out.
        QCOMPARE(fixture::keys(page.courses->at(1).toJson()).size(), 29);
        QCOMPARE(page.courses->at(1).attendancePrice, "null");
        // Without a list of courses the page is written with its total alone.
        QCOMPARE(fixture::keys(all_course::AllCourse{}.toJson()), QStringList({"total_courses"}));
    }

    // Covers the one-class reply, the choices offered for a class, the page of classes and a blank
    // session row. The first two hold their lists directly, so they can be indexed without a
    // presence check, whereas the page's list may be absent.
    void paidClassesReadInFull() {
        const auto c = active_class_details_model::ActiveClassDetailsModel::fromJson(
            fixture::data("active_class_details.json"));
        QCOMPARE(c.lectures.size(), 2);
        // A session's day becomes midnight local time in the record, while its start is kept as
        // the text "16:00" and is not merged into the date.
        QCOMPARE(c.sessions[0].date, QDateTime(QDate(2026, 2, 15), QTime(0, 0), Qt::LocalTime));
        QCOMPARE(c.sessions[0].from, "16:00");
        QCOMPARE(c.sessions[0].students[0].phone, "60000000");
        QCOMPARE(c.course.description.ar, "أساسيات الجبر");
        QCOMPARE(c.course.secondCategory.name.en, "Grade 10");
        QCOMPARE(c.course.media[0].uuid, "5b0e8a58-7c1d-4bb3-9d4e-1f2a3b4c5d6e");
        const JsonValue out = c.toJson();
        QCOMPARE(fixture::keys(out).size(), 14);
        QCOMPARE(fixture::keys(*out.member(u"course")).size(), 26);
        // The description is written with its Arabic text alone. No "en": null is added, which
        // sets it apart from the names, where both languages are written.
        QCOMPARE(*out.member(u"course")->member(u"description"),
                 fixture::parse(R"({"ar": "أساسيات الجبر"})"));
        // A session's day is written alone, whatever time the reply gave.
        QCOMPARE(out.member(u"sessions")->array()[0].member(u"date")->text(), "2026-02-15");
        QCOMPARE(out.member(u"sessions")->array()[1].member(u"date")->text(), "2026-02-22");

        const auto lists =
            active_class_lists::ActiveClassLists::fromJson(fixture::data("active_class_lists.json"));
        QCOMPARE(lists.courses[0].lectures[0].name.en, "Linear equations");
        QCOMPARE(lists.courses[0].media[0].url, "https://cdn.example.com/media/4401/cover.png");
        // Room names are text even when they look like numbers, so "404" must not turn into 404.
        QCOMPARE(lists.rooms[1].name, "404");
        QCOMPARE(fixture::keys(lists.rooms[0].toJson()),
                 QStringList({"id", "name", "capacity", "description"}));
        // Two keys fewer than the course inside a class, which has 26; the two course records are
        // separate types and must not be swapped for one another.
        QCOMPARE(fixture::keys(lists.courses[0].toJson()).size(), 24);

        const auto page = all_active_course::AllActiveCourse::fromJson(fixture::data("active_classes.json"));
        QCOMPARE(page.activeClasses->at(0).courseName, "Algebra");
        QCOMPARE(fixture::keys(page.toJson()), QStringList({"active_classes", "total"}));
        // With just a total in the reply, the list stays unset and its key is not written.
        QCOMPARE(fixture::keys(
                     all_active_course::AllActiveCourse::fromJson(fixture::parse("{\"total\": 0}")).toJson()),
                 QStringList({"total"}));
        // A class without a course name reads as the text "null", although the name of the same
        // card is left unset when it has no value.
        QCOMPARE(home_teacher::ActiveClass::fromJson(fixture::parse("{}")).courseName, "null");

        session_create::SessionCreate row;
        // A blank row starts with room 0, but its id and date are unset. All five keys are written
        // even so, with the date in front.
        QCOMPARE(row.roomId, 0);
        QVERIFY(!row.id && !row.date);
        QCOMPARE(fixture::keys(row.toJson()), QStringList({"date", "from", "to", "id", "room_id"}));
    }

    // The same kind of subscriber list hangs below three different parents: a course, a sub-course
    // and a lecture. Each parent has its own rules for names and prices, so each is checked
    // separately.
    void subscribersReadInFull() {
        const auto c = subscribers::SubscribersCourse::fromJson(fixture::data("subscribers_course.json"));
        QCOMPARE(c.name, "Algebra");
        // Compared as a JSON value, since the course keeps the discounted price in the kind it
        // arrived in; a row in the table below sends a number and still expects success.
        QCOMPARE(c.priceAfterDiscount, JsonValue(17));
        QCOMPARE(c.subscribers->size(), 2);
        QVERIFY(!c.subscribers->at(0).withdrawnAt);
        // The withdrawal time is kept as sent, with its six decimal places, because it is raw JSON
        // and not a parsed date. The first subscriber's is unset.
        QCOMPARE(c.subscribers->at(1).withdrawnAt, JsonValue("2026-02-01T12:00:00.000000Z"));
        QCOMPARE(fixture::keys(c.toJson()).size(), 26);
        QCOMPARE(fixture::keys(c.subscribers->at(0).toJson()),
                 QStringList({"first_name", "last_name", "services_numbers", "phone_code", "phone", "date",
                              "withdrawn_at"}));

        const auto s =
            subscribers::SubscribersSubCourse::fromJson(fixture::data("subscribers_sub_course.json"));
        QCOMPARE(s.isOnline, true);
        QCOMPARE(s.courseName.en, "Algebra");
        QCOMPARE(fixture::keys(s.toJson()).size(), 23);
        const auto l = subscribers::SubscribersLecture::fromJson(fixture::data("subscribers_lecture.json"));
        QCOMPARE(l.subCourseId, 310);
        QCOMPARE(fixture::keys(l.toJson()).size(), 23);

        // A number sent as a course name is turned into its text, so 12 becomes "12". By the same
        // route an absent name becomes "null", as checked below.
        const auto bare = subscribers::SubscribersCourse::fromJson(fixture::parse("{\"name\": 12}"));
        QCOMPARE(bare.name, "12");
        QVERIFY(!bare.subscribers && !bare.introVideo);
        // The bare record has two keys fewer than the 26 of the full one, because some unset
        // fields are left out and not written as null.
        QCOMPARE(fixture::keys(bare.toJson()).size(), 24);
        QCOMPARE(subscribers::SubscribersCourse::fromJson(fixture::parse("{}")).name, "null");
        // A lecture's name is a two-language record, so an absent one equals an empty Name and
        // never the text "null".
        QCOMPARE(subscribers::SubscribersLecture::fromJson(fixture::parse("{}")).name, Name{});
    }

    // Other students' activation codes, device tokens, balances and login attempts are checked, never kept.
    void studentsOfTheNotificationListsKeepNoSecrets() {
        const auto n =
            notification_teacher::NotificationTeacher::fromJson(fixture::data("notification_teacher.json"));
        QCOMPARE(n.courses[0].name.en, "Algebra");
        // A number here, so the comparison is made with 7.5 and not with "7.5" as for the
        // teacher's own sub-courses.
        QCOMPARE(n.subCourses[0].attendancePrice, 7.5);
        QCOMPARE(n.classes[0].subscribersCount, 37);
        const auto& student = n.students[0];
        QCOMPARE(student.firstName, "Omar");
        QCOMPARE(student.coins, 40);
        QVERIFY(!student.birthday);
        // The login time is in UTC, in contrast to the local dates of the classes and sub-courses.
        QCOMPARE(student.lastLogin, QDateTime(QDate(2026, 2, 1), QTime(8, 0), Qt::UTC));
        QCOMPARE(fixture::keys(n.toJson()), QStringList({"courses", "sub_courses", "classes", "students"}));

        const JsonValue written = student.toJson();
        const QStringList keys = fixture::keys(written);
        // Looks for the keys by name in a single student. The second argument of QVERIFY2 puts the
        // key that was found into the failure message.
        for (const char* secret : {"secondary_activation_code", "email_activation_code", "device_token",
                                   "balance", "login_attemps"})
            QVERIFY2(!keys.contains(QLatin1String(secret)), secret);
        // The unset birthday must still have a key, directly after building_number. If birthday
        // were dropped, indexOf would give -1, which can't equal a position plus one.
        QCOMPARE(keys.indexOf("birthday"), keys.indexOf("building_number") + 1);
        // The first toJson builds the JSON value of the whole record and the second turns it into
        // bytes.
        const QByteArray text = n.toJson().toJson();
        // Searching the text catches a value that slipped out under another key or at another
        // depth, which the check by key name can't see. The search matches parts of longer values
        // too, so a kept field in the fixture whose text contains 12.5 would fail here as well.
        for (const char* value : {"482913", "fcm-token-omar", "12.5"})
            QVERIFY2(!text.contains(value), value);
    }

    // Each row alters one spot of an otherwise good reply. "-path" removes a value, "path=json"
    // replaces it and an empty change leaves the reply alone. The last column holds the expected
    // failure path, and an empty one means that the reader has to put up with the change.
    void editedRepliesReadOrFailWhereExpected_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("failsAt");

        QTest::newRow("sub-course reads") << "sub_course_teacher.json"
                                          << ""
                                          << "";
        QTest::newRow("sub-course start no date") << "sub_course_teacher.json"
                                                  << "start_date=\"spring\""
                                                  << "SubCourses.start_date";
        // In this record lectures is a count, so a list is refused. In SubCourseDetailsModel the
        // key of the same name holds the list itself.
        QTest::newRow("sub-course lectures a list") << "sub_course_teacher.json"
                                                    << "lectures=[]"
                                                    << "SubCourses.lectures";
        // Raw fields take other kinds as well: a text passes here, an object passes in the full
        // read above, and a number passes for a lecture further down.
        QTest::newRow("sub-course deleted as text") << "sub_course_teacher.json"
                                                    << "deleted_at=\"x\""
                                                    << "";
        QTest::newRow("course tree element bad") << "teacher_sub_courses.json"
                                                 << "sub_courses[1].end_date=5"
                                                 << "SubCourserDetails.sub_courses[1].end_date";
        QTest::newRow("lecture notes a text") << "teacher_classes.json"
                                              << "lectures[0].notes=\"3\""
                                              << "SubCourseDetailsModel.lectures[0].notes";
        // Duration is text in this record, and a number is not converted as it would be for a
        // subscriber course's name.
        QTest::newRow("lecture duration a number") << "teacher_classes.json"
                                                   << "lectures[1].duration=45"
                                                   << "SubCourseDetailsModel.lectures[1].duration";
        QTest::newRow("lecture deleted a number") << "teacher_classes.json"
                                                  << "lectures[0].deleted_at=7"
                                                  << "";

        // The chart takes whole numbers. The first element, 0, passes and the second stops the
        // reading, hence index 1 in the path.
        QTest::newRow("chart with a real") << "home_teacher.json"
                                           << "chart=[0, 2.5]"
                                           << "HomeTeacher.chart[1]";
        QTest::newRow("chart an object") << "home_teacher.json"
                                         << "chart={}"
                                         << "HomeTeacher.chart";
        // A plain price must be text, although price_after_discount in the same course is free in
        // its kind.
        QTest::newRow("home course price a number") << "home_teacher.json"
                                                    << "courses[0].price=20"
                                                    << "HomeTeacher.courses[0].price";
        QTest::newRow("home course media element bad") << "home_teacher.json"
                                                       << "courses[0].media[0].url=1"
                                                       << "HomeTeacher.courses[0].media[0].url";
        QTest::newRow("class card date no date") << "home_teacher.json"
                                                 << "active_classes[0].date=\"Sunday\""
                                                 << "HomeTeacher.active_classes[0].date";
        // The link is held as raw JSON, so even a number gets through.
        QTest::newRow("course whatsapp a number") << "teacher_courses.json"
                                                  << "courses[0].whatsapp_link=5"
                                                  << "";

        QTest::newRow("class reads") << "active_class_details.json"
                                     << ""
                                     << "";
        QTest::newRow("class without sessions") << "active_class_details.json"
                                                << "-sessions"
                                                << "ActiveClassDetailsModel.sessions";
        QTest::newRow("class without course") << "active_class_details.json"
                                              << "-course"
                                              << "ActiveClassDetailsModel.course";
        // The list has to be there but may have no elements; the row that removes it altogether
        // expects a failure.
        QTest::newRow("class with no sessions") << "active_class_details.json"
                                                << "sessions=[]"
                                                << "";
        QTest::newRow("class without name") << "active_class_details.json"
                                            << "-name"
                                            << "";
        // A session must have its date, whereas a class card on the home page may do without one.
        QTest::newRow("session without date") << "active_class_details.json"
                                              << "-sessions[1].date"
                                              << "ActiveClassDetailsModel.sessions[1].date";
        // The text has the right form but names a day that does not exist, as February 2026 ends
        // on the 28th. The reader must refuse it and not roll over into March.
        QTest::newRow("session date no date") << "active_class_details.json"
                                              << "sessions[0].date=\"2026-02-30\""
                                              << "ActiveClassDetailsModel.sessions[0].date";
        // For a class the course description is required, and the next row shows that null does
        // not count as one. The course in the lists of choices may lack it.
        QTest::newRow("class course without description") << "active_class_details.json"
                                                          << "-course.description"
                                                          << "ActiveClassDetailsModel.course.description";
        QTest::newRow("class course null description") << "active_class_details.json"
                                                       << "course.description=null"
                                                       << "ActiveClassDetailsModel.course.description";
        QTest::newRow("class price a number") << "active_class_details.json"
                                              << "price=25"
                                              << "ActiveClassDetailsModel.price";
        // The path runs through two nested records before it reaches the key, so the inner
        // reader's failure has to be extended by each outer one.
        QTest::newRow("class category media missing")
            << "active_class_details.json"
            << "-course.second_category.media"
            << "ActiveClassDetailsModel.course.second_category.media";
        QTest::newRow("lists course without description") << "active_class_lists.json"
                                                          << "-courses[0].description"
                                                          << "";
        QTest::newRow("lists course lectures missing") << "active_class_lists.json"
                                                       << "-courses[0].lectures"
                                                       << "ActiveClassLists.courses[0].lectures";
        QTest::newRow("room capacity a text") << "active_class_lists.json"
                                              << "rooms[0].capacity=\"24\""
                                              << "ActiveClassLists.rooms[0].capacity";
        // The page is lenient about its list; the absent key leaves it unset.
        QTest::newRow("classes page without list") << "active_classes.json"
                                                   << "-active_classes"
                                                   << "";

        QTest::newRow("recipients read") << "notification_teacher.json"
                                         << ""
                                         << "";
        // The last login must be sent, while a birthday may be left out, as a later row shows.
        QTest::newRow("student without last_login") << "notification_teacher.json"
                                                    << "-students[0].last_login"
                                                    << "NotificationTeacher.students[0].last_login";
        QTest::newRow("student without media") << "notification_teacher.json"
                                               << "-students[0].media"
                                               << "NotificationTeacher.students[0].media";
        // The balance is not kept in the record, but it is still checked on reading. Null and a
        // word fail, while a plain number passes two rows further down.
        QTest::newRow("student balance null") << "notification_teacher.json"
                                              << "students[0].balance=null"
                                              << "NotificationTeacher.students[0].balance";
        QTest::newRow("student balance a word") << "notification_teacher.json"
                                                << "students[0].balance=\"a lot\""
                                                << "NotificationTeacher.students[0].balance";
        QTest::newRow("student balance a number") << "notification_teacher.json"
                                                  << "students[0].balance=12"
                                                  << "";
        // Another field that is checked and then dropped: the count of attempts must be a number,
        // and "0" as text is not accepted.
        QTest::newRow("student login attempts a text") << "notification_teacher.json"
                                                       << "students[0].login_attemps=\"0\""
                                                       << "NotificationTeacher.students[0].login_attemps";
        QTest::newRow("student device token a number") << "notification_teacher.json"
                                                       << "students[0].device_token=5"
                                                       << "NotificationTeacher.students[0].device_token";
        QTest::newRow("student without birthday") << "notification_teacher.json"
                                                  << "-students[0].birthday"
                                                  << "";
        // The email may be a number, yet the first name in the next row may not, so the two can't
        // share one way of reading.
        QTest::newRow("student email a number") << "notification_teacher.json"
                                                << "students[0].email=5"
                                                << "";
        QTest::newRow("student first name a number") << "notification_teacher.json"
                                                     << "students[0].first_name=5"
                                                     << "NotificationTeacher.students[0].first_name";
        // Required here, although the teacher's own sub-course reads without it and falls back to
        // the text "null".
        QTest::newRow("recipient term without attendance price")
            << "notification_teacher.json"
            << "-sub_courses[0].attendance_price"
            << "NotificationTeacher.sub_courses[0].attendance_price";
        QTest::newRow("recipients without classes") << "notification_teacher.json"
                                                    << "-classes"
                                                    << "NotificationTeacher.classes";

        // A date in this list must be text. The digits of 20260115 look like a day, but a number
        // is not interpreted as one.
        QTest::newRow("subscriber date a number") << "subscribers_course.json"
                                                  << "subscribers[1].date=20260115"
                                                  << "SubscribersCourse.subscribers[1].date";
        QTest::newRow("subscriber phone a number") << "subscribers_lecture.json"
                                                   << "subscribers[0].phone=6"
                                                   << "SubscribersLecture.subscribers[0].phone";
        // The course leaves the kind of this price open, while the sub-course in the next row
        // rejects a number under the same key.
        QTest::newRow("course subscribers price a number") << "subscribers_course.json"
                                                           << "price_after_discount=17"
                                                           << "";
        QTest::newRow("term subscribers price a number") << "subscribers_sub_course.json"
                                                         << "price_after_discount=8.5"
                                                         << "SubscribersSubCourse.price_after_discount";
        // Media may be checked element by element: the number 3 is not an object, so the path ends
        // at index 0.
        QTest::newRow("course subscribers media bad") << "subscribers_course.json"
                                                      << "media=[3]"
                                                      << "SubscribersCourse.media[0]";
    }
    // The edited reply goes to the parser for its file, and the path that failure() reports is
    // compared with the row. An empty text on both sides means the reply was read to the end.
    void editedRepliesReadOrFailWhereExpected() {
        QFETCH(QString, file);
        QFETCH(QString, change);
        QFETCH(QString, failsAt);
        const JsonValue reply = fixture::edited(fixture::data(file), change);
        QCOMPARE(fixture::failure([&] { readers()[file](reply); }), failsAt);
    }

    // One row per reader, taken from the map's keys, so a parser added there is covered without a
    // new line here.
    void onlyAnObjectIsARecord_data() {
        QTest::addColumn<QString>("file");
        for (const QString& file : readers().keys())
            QTest::addRow("%s", qPrintable(file)) << file;
    }
    void onlyAnObjectIsARecord() {
        QFETCH(QString, file);
        // The three texts are tried inside one row. A failed QVERIFY leaves the slot, so the texts
        // after it are not tried for that reader. The bare 7 adds a plain value to the null and
        // the list.
        for (const char* json : {"null", "[{}]", "7"})
            QVERIFY(!fixture::failure([&] { readers()[file](fixture::parse(json)); }).isEmpty());
    }
};

// Starts the tests with a QCoreApplication and no window system. The .moc include has to follow
// the class, because the generated code needs its full definition.
QTEST_GUILESS_MAIN(TestTeacherRecords)
#include "tst_teacher_records.moc"
