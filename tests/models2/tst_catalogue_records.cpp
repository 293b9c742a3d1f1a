/*
 * Reads stored reply envelopes into the catalogue record types and checks the fields, the members
 * written back and the exact path reported when a reply is malformed. The "InFull" tests follow
 * one direction: fixture text becomes a JsonValue, fromJson makes a record of it, and toJson gives
 * members whose names, order or kinds are compared. The table test takes the same replies, changes
 * one member through fixture::edited and runs the matching reader from a map keyed by file name. A
 * failing reader throws ReadError, and fixture::failure turns that into a path such as
 * "Home.slides[1]", or into empty text when the read went through. Fixtures are loaded afresh in
 * each test, so the tests share no mutable state and can run in any order.
 */
#include "record_fixture.h"

#include "models/all_courses.h"
#include "models/course_details.h"
#include "models/favorite.h"
#include "models/home.h"
#include "models/locked_courses.h"
#include "models/search.h"
#include "models/sub_course_details.h"
#include "models/subscriptions.h"
#include "models/teachers_details.h"

#include <QTest>

using fixture::JsonValue;
using namespace models;

namespace {

// Each top-level reply, by its fixture file.
const QMap<QString, std::function<void(const JsonValue&)>>& readers() {
    // Built once, on the first call. The lambdas drop the record they read, because the table
    // tests ask just whether fromJson throws. The map is const, so looking up a file that is not
    // listed gives an empty std::function instead of adding an entry, and calling that throws
    // std::bad_function_call rather than ReadError. A fixture file named in a table row therefore
    // needs an entry here.
    static const QMap<QString, std::function<void(const JsonValue&)>> map{
        {"home.json", [](const JsonValue& v) { home::Home::fromJson(v); }},
        {"course_details.json", [](const JsonValue& v) { course_details::CourseDetails::fromJson(v); }},
        {"sub_course_details.json",
         [](const JsonValue& v) { sub_course_details::SubCourseDetails::fromJson(v); }},
        {"all_courses.json", [](const JsonValue& v) { all_courses::AllCourses::fromJson(v); }},
        {"favorites.json", [](const JsonValue& v) { favorite::Favorite::fromJson(v); }},
        {"teachers_details.json", [](const JsonValue& v) { teachers_details::TeachersDetails::fromJson(v); }},
        {"search.json", [](const JsonValue& v) { search::Search::fromJson(v); }},
        {"subscriptions.json", [](const JsonValue& v) { subscriptions::SubscriptionsModel::fromJson(v); }},
        {"locked_courses.json", [](const JsonValue& v) { locked_courses::LockedCourses::fromJson(v); }},
    };
    return map;
}

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name ending in
// "_data", which fills its table first. Renaming one of such a pair without the other leaves the
// test without its rows.
class TestCatalogueRecords : public QObject {
    Q_OBJECT

private slots:
    void homeReadsInFull() {
        const home::Home h = home::Home::fromJson(fixture::data("home.json"));
        QCOMPARE(h.cartCount, 2);
        QCOMPARE(h.status, "you_have_debt");
        QCOMPARE(h.amount, "12.500");
        QCOMPARE(h.stories.size(), 2);
        QCOMPARE(h.stories[0].name, "Welcome week");
        QCOMPARE(h.stories[0].duration, "");
        QCOMPARE(h.stories[1].timeToShow, 45);
        // An empty object shows the two defaults for missing story texts side by side: the name
        // becomes the four letters "null", while the duration becomes empty text. Code that tests
        // a story name for emptiness will not notice a missing one.
        const auto bareStory = home::Storys::fromJson(fixture::parse("{}"));
        QCOMPARE(bareStory.name, "null");
        QCOMPARE(bareStory.duration, "");
        QCOMPARE(h.stories[1].classId, 901);
        QCOMPARE(h.packages[0].name.en, "Maths bundle");
        QCOMPARE(h.packages[0].oldPrice, "45.000");

        QCOMPARE(h.courses.size(), 2);
        const home::Course& c = h.courses[0];
        QCOMPARE(c.discountPercentage, "15");
        // QVERIFY leaves the test function when it fails, so this check also guards the
        // dereference of the optional description that follows.
        QVERIFY(c.description);
        QCOMPARE(c.description->en, "Foundations of algebra");
        // QDateTime equality compares moments, not time specs. The two dates of this course cover
        // both readings: created_at is fixed in UTC, while updated_at is taken as local time and
        // so names a different moment on machines in different zones.
        QCOMPARE(c.createdAt, QDateTime(QDate(2026, 1, 10), QTime(8, 30), Qt::UTC));
        QCOMPARE(c.updatedAt, QDateTime(QDate(2026, 2, 1), QTime(10, 0), Qt::LocalTime));
        QCOMPARE(c.active, true);
        QCOMPARE(c.hasMedia, true);
        QCOMPARE(c.media[0].formatedSize, "245 KB");
        QCOMPARE(c.addOns.size(), 1);
        QCOMPARE(c.addOns[0].isOnline, false);
        QCOMPARE(c.addOns[0].isSelected, false);
        QCOMPARE(c.addOns[0].price, "3.000");
        QVERIFY(!c.parentId);
        // A date alone is local midnight, an offset moves the moment to UTC.
        QCOMPARE(h.courses[1].createdAt, QDateTime(QDate(2026, 1, 12), QTime(0, 0), Qt::LocalTime));
        // A text such as 09:00+03:00 names this same moment, 06:00 UTC, so the expected value does
        // not depend on the zone of the machine.
        QCOMPARE(h.courses[1].updatedAt, QDateTime(QDate(2026, 1, 12), QTime(6, 0), Qt::UTC));
        // The percentage is held as text, "15" for the first course, and having none shows as the
        // word "null" rather than as an empty optional. The description and the teacher image of
        // the same course are optionals and stay empty.
        QCOMPARE(h.courses[1].discountPercentage, "null");
        QVERIFY(!h.courses[1].description);
        QVERIFY(h.courses[1].addOns.isEmpty());
        QVERIFY(!h.courses[1].teacherImage);

        QCOMPARE(h.teachers[0].secondCategoryName.ar, "الصف العاشر");
        QCOMPARE(h.slides, QStringList({"https://cdn.example.com/slides/1.jpg",
                                        "https://cdn.example.com/slides/2.jpg"}));
        QCOMPARE(h.coupons[0].code, "SPRING10");
        QCOMPARE(h.coupons[1].title.en, "Two dinars");
        // A coupon description is a plain Name, so having none equals a default Name. A course
        // description is an optional and can tell the two apart.
        QCOMPARE(h.coupons[1].description, Name{});
        QCOMPARE(h.mySubscriptions[0].modelType, "Course");
    }

    void homeWritesElevenMembersInOrder() {
        const JsonValue out = home::Home::fromJson(fixture::data("home.json")).toJson();
        // Writing is narrower than reading: packages and my_subscriptions are required by fromJson
        // but are not written, so the output of Home::toJson cannot be read back as a Home. The
        // comparison covers order as well as names, since keys walks the object in its stored
        // order.
        QCOMPARE(fixture::keys(out),
                 QStringList({"status", "color", "to_debt", "cart_count", "notification_count",
                              "installment_count", "stories", "courses", "teachers", "slides", "coupons"}));
        // The member pointer is used without a null check because the key comparison above has
        // already ended the test if "courses" were absent.
        const JsonValue course = out.member(u"courses")->array()[0];
        QCOMPARE(fixture::keys(course).first(), "id");
        QCOMPARE(fixture::keys(course).last(), "add_ons");
        // Dates are written in UTC with milliseconds and a closing Z.
        QCOMPARE(course.member(u"created_at")->text(), "2026-01-10T08:30:00.000Z");
        // The is_selected state of an add-on, read as false in the reading test, has no member
        // here: it lives in the record and is not sent back.
        QCOMPARE(fixture::keys(course.member(u"add_ons")->array()[0]),
                 QStringList({"name", "description", "for_sale", "price", "is_online", "active", "course_id",
                              "discount_percentage", "id"}));
        // A course without a description writes null there, not an empty Name.
        QVERIFY(out.member(u"courses")->array()[1].member(u"description")->isNull());
        QCOMPARE(fixture::keys(out.member(u"coupons")->array()[0]),
                 QStringList({"id", "code", "title", "amount", "is_fixed", "description"}));
    }

    void courseAndTermPagesReadInFull() {
        const auto c = course_details::CourseDetails::fromJson(fixture::data("course_details.json"));
        QCOMPARE(c.autoIntro, 1);
        QCOMPARE(c.termsCount, 2);
        QCOMPARE(c.services.size(), 1);
        // Floating-point values are compared with a relative tolerance, which shrinks to nothing
        // at zero, so this passes for exactly 0.0.
        QCOMPARE(c.services[0].attendancePrice, 0.0);
        QCOMPARE(c.services[0].isOnline, false);
        QCOMPARE(c.services[0].isFavorite, 0);
        const auto& term = c.subCourses[0];
        QCOMPARE(term.attendancePrice, 7.5);
        QCOMPARE(term.startDate, "2026-02-01");
        QCOMPARE(term.classes.size(), 2);
        QCOMPARE(term.classes[1].inCart, 1);
        QCOMPARE(term.courseName.en, "Algebra");
        QCOMPARE(c.media[0].url, "https://cdn.example.com/media/4401/cover.png");
        // The member count catches an added or dropped member without listing the names; the
        // position check after it pins just the second one. Adding a member to the writer means
        // changing the count here.
        QCOMPARE(fixture::keys(c.toJson()).size(), 36);
        QCOMPARE(fixture::keys(c.toJson()).at(1), "auto_intro");
        const JsonValue writtenTerm = term.toJson();
        QCOMPARE(fixture::keys(writtenTerm).size(), 29);
        // The term price is a double in the record and must leave as a JSON real. The course page
        // itself has an attendance_price too, but refuses a number there, so the two must not
        // share a reader.
        QVERIFY(writtenTerm.member(u"attendance_price")->isReal());

        const auto d =
            sub_course_details::SubCourseDetails::fromJson(fixture::data("sub_course_details.json"));
        QCOMPARE(d.subCourse.name, "Term one");
        QCOMPARE(d.subCourse.attendancePrice, 7.5);
        QCOMPARE(d.lectures[0].courseName, "Algebra");
        // A lecture row with no course name to show gives empty text, not the word "null" that a
        // story name falls back to.
        QCOMPARE(d.lectures[1].courseName, "");
        QCOMPARE(d.lectures[1].attendancePrice, 2.0);
        QCOMPARE(d.lectures[0].attendancePrice, 0.0);
        const JsonValue written = d.toJson();
        QCOMPARE(fixture::keys(written), QStringList({"cart_count", "is_favorite", "is_purchased", "in_cart",
                                                      "sub_course", "lectures"}));
        // The member stays in the object with a null value, as the key list above demands.
        // Dropping it when empty would break that list and leave member with nothing to point at
        // here.
        QVERIFY(written.member(u"is_purchased")->isNull());
        const JsonValue row = written.member(u"lectures")->array()[0];
        QCOMPARE(fixture::keys(row).size(), 25);
        // Positions count from 0, so description is the seventeenth of the 25 members, and it
        // keeps that place even when its value is null.
        QCOMPARE(fixture::keys(row).at(16), "description");
        QVERIFY(row.member(u"description")->isNull());

        const auto all = all_courses::AllCourses::fromJson(fixture::data("all_courses.json"));
        // The category is plain text on this page, whereas teacher rows hold it as a Name with one
        // text per language.
        QCOMPARE(all.secondCategoryName, "Grade 10");
        // The total comes from the reply and is not the length of the list: 48 courses are
        // reported while two are carried.
        QCOMPARE(all.totalCourses, 48);
        QCOMPARE(all.courses.size(), 2);
    }

    void favouritesTeacherPageAndSearchReadInFull() {
        const auto f = favorite::Favorite::fromJson(fixture::data("favorites.json"));
        QCOMPARE(f.courses[0].id, 78);
        // This row has no usable category, and Favorite takes it with a default Name. The stricter
        // teachers::Teachers reader refuses the very same row, which teacherRowsShareOneWriter
        // relies on.
        QCOMPARE(f.teachers[0].secondCategoryName, Name{});
        QCOMPARE(f.lecture[0].name.en, "Linear equations");
        QCOMPARE(f.subCourses[0].attendancePrice, 7.5);
        // The field is called lecture, but its member is written as "lectures", the name the
        // reader requires too.
        QCOMPARE(fixture::keys(f.toJson()), QStringList({"courses", "teachers", "lectures", "sub_courses"}));

        const auto t = teachers_details::TeachersDetails::fromJson(fixture::data("teachers_details.json"));
        // The teacher page holds active as an integer and refuses true, while a course in the home
        // reply holds it as a flag and refuses 1. The two readers cannot be swapped.
        QCOMPARE(t.active, 1);
        QCOMPARE(t.followers, 320);
        QCOMPARE(t.secondCategory[0].year, 2026);
        QCOMPARE(t.secondCategory[1].name, Name{});
        QCOMPARE(t.courses.size(), 2);
        QCOMPARE(t.media[0].name, "2024");
        QCOMPARE(fixture::keys(t.toJson()).mid(0, 4), QStringList({"id", "image", "phone", "phone_code"}));

        const auto s = search::Search::fromJson(fixture::data("search.json"));
        QCOMPARE(s.courses[0].isLocked, 0);
        // Here isEmpty is a field of the record, read from the reply as a number, and not a
        // container call.
        QCOMPARE(s.subCourses[0].isEmpty, 1);
        QCOMPARE(s.subCourses[0].subCourseName, Name{});
        QCOMPARE(s.lectures[0].subCourseName.en, "Term one");
        QVERIFY(!s.lectures[0].description);
        QCOMPARE(s.teachers[0].secondCategoryName.en, "Grade 10");
    }

    void subscriptionsAndLockedCoursesReadInFull() {
        const auto s = subscriptions::SubscriptionsModel::fromJson(fixture::data("subscriptions.json"));
        // The lists of this record are optionals, so the arrow reaches into an optional that must
        // hold a value. That rests on the fixture carrying the courses, sub-courses and lectures
        // with at least one row in each.
        QCOMPARE(s.courses->at(0).media[0].name, "algebra-cover");
        QCOMPARE(s.subCourses->at(0).id, 310);
        // A list that was sent empty stays present with no rows, which differs from a list that
        // was not sent. The first half of the condition keeps the second from reading an empty
        // optional.
        QVERIFY(s.services && s.services->isEmpty());
        QCOMPARE(s.lectures->at(0).courseName.en, "Algebra");
        const JsonValue row = s.lectures->at(0).toJson();
        QCOMPARE(fixture::keys(row).size(), 27);
        QVERIFY(row.member(u"description")->isNull());
        QCOMPARE(row.member(u"created_at")->text(), "2026-01-10T08:30:00.000Z");
        QCOMPARE(fixture::keys(s.courses->at(0).toJson()).size(), 27);

        // The path gives the single step "courses", which the empty object does not have, so the
        // edit appends it and the reply becomes one empty list. Writing it back must give that one
        // member: absent lists are left out, not written as null or as empty lists.
        const JsonValue onlyCourses = fixture::with(fixture::parse("{}"), "courses", "[]");
        QCOMPARE(fixture::keys(subscriptions::SubscriptionsModel::fromJson(onlyCourses).toJson()),
                 QStringList({"courses"}));

        const auto l = locked_courses::LockedCourses::fromJson(fixture::data("locked_courses.json"));
        QCOMPARE(l.courses->at(0).isLocked, 0);
        QCOMPARE(l.amountToPay, 12);
        QCOMPARE(l.orderId, 5512);
        QCOMPARE(fixture::keys(l.toJson()), QStringList({"courses", "amount_to_pay", "order_id"}));
        // A default record has no course list and leaves that member out, but its two numbers are
        // written regardless.
        QCOMPARE(fixture::keys(locked_courses::LockedCourses{}.toJson()),
                 QStringList({"amount_to_pay", "order_id"}));
        // A lecture row without the marker keeps it empty, unlike a course row.
        QVERIFY(
            !search::Lecture::fromJson(fixture::without(s.lectures->at(0).toJson(), "is_locked")).isLocked);
    }

    // A teacher row and a home teacher card differ only in whether the category name is required;
    // both write the same members.
    void teacherRowsShareOneWriter() {
        // The element is copied out before the temporary reply is destroyed at the end of the
        // statement. Keeping the pointer from member instead would leave it dangling.
        const JsonValue row = fixture::data("favorites.json").member(u"teachers")->array()[0];
        const QString where = fixture::failure([&] { teachers::Teachers::fromJson(row); });
        // The path starts at the record whose fromJson was called. Read as part of a larger reply,
        // the same kind of failure carries the outer names, as in
        // "Home.teachers[0].second_category_name".
        QCOMPARE(where, "Teachers.second_category_name");
        const JsonValue card = fixture::data("home.json").member(u"teachers")->array()[0];
        // The home card does have its category, so both readers accept it and the comparison is
        // about the writers alone.
        QCOMPARE(search::Teacher::fromJson(card).toJson(), teachers::Teachers::fromJson(card).toJson());
        QCOMPARE(home::Media::fromJson(fixture::data("teachers_details.json").member(u"media")->array()[0])
                     .toJson(),
                 teachers_details::Media::fromJson(
                     fixture::data("teachers_details.json").member(u"media")->array()[0])
                     .toJson());
    }

    void editedRepliesReadOrFailWhereExpected_data() {
        // Each row names a fixture, one edit and the expected failure path. An edit is "path=json"
        // to set a member, "-path" to remove it, or empty to leave the reply alone; an empty
        // failsAt means the reply must read. Paths in edits and in failures use the same notation,
        // with indexes from 0, but failures begin with the record name.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("failsAt");

        // Home: the seven lists are required, slides are texts, dates are ISO 8601, markers are 1 or 0.
        QTest::newRow("home reads") << "home.json"
                                    << ""
                                    << "";
        QTest::newRow("home without slides") << "home.json"
                                             << "-slides"
                                             << "Home.slides";
        // Required means present, not filled: an empty list reads, although removing it fails.
        QTest::newRow("home with no slides") << "home.json"
                                             << "slides=[]"
                                             << "";
        // The change is split at its first equals sign, so "slides" is the path and the rest is
        // parsed as JSON. The text at index 0 passes and the number at index 1 is reported, so the
        // failure names the element and not the list.
        QTest::newRow("number among slides") << "home.json"
                                             << "slides=[\"a\", 3]"
                                             << "Home.slides[1]";
        QTest::newRow("home without stories") << "home.json"
                                              << "-stories"
                                              << "Home.stories";
        // An explicit null does not stand in for a required list; it fails at the same place as a
        // missing one would.
        QTest::newRow("home with null packages") << "home.json"
                                                 << "packages=null"
                                                 << "Home.packages";
        QTest::newRow("home without my_subscriptions") << "home.json"
                                                       << "-my_subscriptions"
                                                       << "Home.my_subscriptions";
        QTest::newRow("home without status") << "home.json"
                                             << "-status"
                                             << "";
        // The path breaks into the steps "courses", "[1" and "created_at", and the edit rebuilds
        // the object, the array and the element around the removed member. The first course keeps
        // its date, so the index in the failure shows that the second was reached.
        QTest::newRow("course without created_at") << "home.json"
                                                   << "-courses[1].created_at"
                                                   << "Home.courses[1].created_at";
        QTest::newRow("course with a created_at that is no date") << "home.json"
                                                                  << "courses[0].created_at=\"yesterday\""
                                                                  << "Home.courses[0].created_at";
        QTest::newRow("course without media") << "home.json"
                                              << "-courses[0].media"
                                              << "Home.courses[0].media";
        QTest::newRow("course without name") << "home.json"
                                             << "-courses[0].name"
                                             << "Home.courses[0].name";
        QTest::newRow("course name as text") << "home.json"
                                             << "courses[0].name=\"Algebra\""
                                             << "Home.courses[0].name";
        QTest::newRow("marker as true") << "home.json"
                                        << "courses[0].is_purchased=true"
                                        << "Home.courses[0].is_purchased";
        // A number written with a decimal point counts as a real even when its value is whole, so
        // 12.0 is refused where 12 would be an integer.
        QTest::newRow("integer as real") << "home.json"
                                         << "courses[0].teacher_id=12.0"
                                         << "Home.courses[0].teacher_id";
        // The reverse of the marker rule: active is a true flag in a course and 1 is not taken for
        // true.
        QTest::newRow("active as 1") << "home.json"
                                     << "courses[0].active=1"
                                     << "Home.courses[0].active";
        QTest::newRow("media element no object") << "home.json"
                                                 << "courses[0].media[0]=\"x\""
                                                 << "Home.courses[0].media[0]";
        QTest::newRow("media url a number") << "home.json"
                                            << "courses[0].media[0].url=5"
                                            << "Home.courses[0].media[0].url";
        QTest::newRow("add-on price a number") << "home.json"
                                               << "courses[0].add_ons[0].price=3"
                                               << "Home.courses[0].add_ons[0].price";
        QTest::newRow("teacher card without category") << "home.json"
                                                       << "-teachers[0].second_category_name"
                                                       << "Home.teachers[0].second_category_name";
        // A story name is not checked for being text, so a number reads without failure. This fits
        // the missing name that becomes "null", and differs from prices and media addresses, which
        // refuse a number.
        QTest::newRow("story name a number") << "home.json"
                                             << "stories[0].name=7"
                                             << "";
        QTest::newRow("story marker as flag") << "home.json"
                                              << "stories[1].is_vimeo=false"
                                              << "Home.stories[1].is_vimeo";
        QTest::newRow("price a number") << "home.json"
                                        << "packages[0].price=30"
                                        << "Home.packages[0].price";

        // Course page: media required; tested-only members checked for kind.
        QTest::newRow("course page reads") << "course_details.json"
                                           << ""
                                           << "";
        // Unlike the seven lists of the home reply, the services of a course page may be missing.
        QTest::newRow("course page without lists") << "course_details.json"
                                                   << "-services"
                                                   << "";
        QTest::newRow("course page without media") << "course_details.json"
                                                   << "-media"
                                                   << "CourseDetails.media";
        QTest::newRow("show_order a text") << "course_details.json"
                                           << "show_order=\"4\""
                                           << "CourseDetails.show_order";
        QTest::newRow("attendance_price a number") << "course_details.json"
                                                   << "attendance_price=25"
                                                   << "CourseDetails.attendance_price";
        QTest::newRow("term without attendance_price") << "course_details.json"
                                                       << "-sub_courses[0].attendance_price"
                                                       << "CourseDetails.sub_courses[0].attendance_price";
        // An empty text is not read as a price of zero.
        QTest::newRow("term with empty attendance_price") << "course_details.json"
                                                          << "sub_courses[0].attendance_price=\"\""
                                                          << "CourseDetails.sub_courses[0].attendance_price";
        // Qt's own text conversion accepts "inf" as a double, so the reader has to refuse values
        // that are not finite on top of checking that the conversion worked.
        QTest::newRow("term with attendance_price inf") << "course_details.json"
                                                        << "sub_courses[0].attendance_price=\"inf\""
                                                        << "CourseDetails.sub_courses[0].attendance_price";
        // The deepest path in the table: two lists lie between the page and the value, and both
        // indexes must survive in the failure path.
        QTest::newRow("lecture row with real notes") << "course_details.json"
                                                     << "sub_courses[0].classes[1].notes_count=1.5"
                                                     << "CourseDetails.sub_courses[0].classes[1].notes_count";

        QTest::newRow("term page without sub_course") << "sub_course_details.json"
                                                      << "-sub_course"
                                                      << "SubCourseDetails.sub_course";
        QTest::newRow("term page without lectures") << "sub_course_details.json"
                                                    << "-lectures"
                                                    << "SubCourseDetails.lectures";
        QTest::newRow("lecture row attendance_price a word")
            << "sub_course_details.json"
            << "lectures[0].attendance_price=\"free\""
            << "SubCourseDetails.lectures[0].attendance_price";
        QTest::newRow("course list category as object") << "all_courses.json"
                                                        << "second_category_name={\"en\": \"Grade 10\"}"
                                                        << "AllCourses.second_category_name";

        QTest::newRow("favourites without lectures") << "favorites.json"
                                                     << "-lectures"
                                                     << "Favorite.lectures";
        // An empty favourites list reads, while the row before shows that a missing one does not.
        QTest::newRow("favourites all empty") << "favorites.json"
                                              << "courses=[]"
                                              << "";
        QTest::newRow("favourite term without attendance_price")
            << "favorites.json"
            << "-sub_courses[0].attendance_price"
            << "Favorite.sub_courses[0].attendance_price";
        QTest::newRow("teacher page without job") << "teachers_details.json"
                                                  << "-job"
                                                  << "";
        QTest::newRow("teacher page active as flag") << "teachers_details.json"
                                                     << "active=true"
                                                     << "TeachersDetails.active";
        QTest::newRow("teacher page with no courses") << "teachers_details.json"
                                                      << "courses=[]"
                                                      << "";
        QTest::newRow("teacher page without second_category") << "teachers_details.json"
                                                              << "-second_category"
                                                              << "TeachersDetails.second_category";
        QTest::newRow("teacher page course without updated_at") << "teachers_details.json"
                                                                << "-courses[1].updated_at"
                                                                << "TeachersDetails.courses[1].updated_at";
        QTest::newRow("search without teachers") << "search.json"
                                                 << "-teachers"
                                                 << "Search.teachers";
        QTest::newRow("search course without media") << "search.json"
                                                     << "-courses[0].media"
                                                     << "Search.courses[0].media";
        // A subscriptions reply may lack a list, since its lists are optionals; the rows below
        // show that the rows inside a list that is present are still checked strictly.
        QTest::newRow("subscriptions without lists") << "subscriptions.json"
                                                     << "-lectures"
                                                     << "";
        QTest::newRow("subscribed course without media") << "subscriptions.json"
                                                         << "-courses[0].media"
                                                         << "SubscriptionsModel.courses[0].media";
        // Together with the row before, this fixes the rule for media in a subscribed course: the
        // list must be there but may hold nothing.
        QTest::newRow("subscribed course with no media") << "subscriptions.json"
                                                         << "courses[0].media=[]"
                                                         << "";
        QTest::newRow("subscribed service without updated_at")
            << "subscriptions.json"
            << "-sub_courses[0].updated_at"
            << "SubscriptionsModel.sub_courses[0].updated_at";
        QTest::newRow("media without name") << "subscriptions.json"
                                            << "-courses[0].media[0].name"
                                            << "";
        QTest::newRow("amount to pay a real") << "locked_courses.json"
                                              << "amount_to_pay=12.5"
                                              << "LockedCourses.amount_to_pay";
        // The text has the shape of a date, but there is no month 13, so the reader must check the
        // calendar values and not just the pattern.
        QTest::newRow("locked course created_at no date") << "locked_courses.json"
                                                          << "courses[0].created_at=\"2026-13-01\""
                                                          << "LockedCourses.courses[0].created_at";
        QTest::newRow("search row without created_at") << "search.json"
                                                       << "-sub_courses[0].created_at"
                                                       << "Search.sub_courses[0].created_at";
    }
    void editedRepliesReadOrFailWhereExpected() {
        QFETCH(QString, file);
        QFETCH(QString, change);
        QFETCH(QString, failsAt);
        // The edit runs outside the failure check. A path through a missing element or a missing
        // inner member ends the whole program with a fatal message, while removing a last member
        // that is not there changes nothing, so such a row fails because the reply still reads.
        const JsonValue reply = fixture::edited(fixture::data(file), change);
        // Comparing the path instead of a yes or no makes a row fail when the reader stops at some
        // other member than the edited one. Exceptions other than ReadError are not caught here.
        QCOMPARE(fixture::failure([&] { readers()[file](reply); }), failsAt);
    }

    void onlyAnObjectIsARecord_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("json");
        // The rows come from the reader map, so a reader added there is covered without touching
        // this test. Nine readers with three values each give 27 rows, in the sorted key order of
        // the map.
        for (const QString& file : readers().keys()) {
            QTest::addRow("%s null", qPrintable(file)) << file << QByteArray("null");
            // The list holds an empty object, so a reader that unwrapped a single element would be
            // caught.
            QTest::addRow("%s list", qPrintable(file)) << file << QByteArray("[{}]");
            // This is a JSON text whose content looks like an object; it must not be parsed a
            // second time.
            QTest::addRow("%s text", qPrintable(file)) << file << QByteArray("\"{}\"");
        }
    }
    void onlyAnObjectIsARecord() {
        QFETCH(QString, file);
        QFETCH(QByteArray, json);
        // Since empty text stands for a read that went through, the error for a wrong top-level
        // value must carry a location of its own. The kind check matters most for records with
        // optional lists, where treating null as an object without members could pass unnoticed.
        QVERIFY(!fixture::failure([&] { readers()[file](fixture::parse(json)); }).isEmpty());
    }
};

// Supplies a main function with a core application and no GUI, so the tests run without a display.
// The moc output is included after it because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_GUILESS_MAIN(TestCatalogueRecords)
#include "tst_catalogue_records.moc"
