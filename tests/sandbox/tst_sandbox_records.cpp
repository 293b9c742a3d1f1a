// The records the sandbox sends carry each member in the kind the client's readers demand: a
// marker sent as true instead of 1, or a price sent as a number, would fail the client's whole read
// and every end-to-end test built on it.
#include "sandbox_client.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <cmath>

using testing::SandboxClient;

namespace {

// Kinds: i integer, t text, f flag, n bilingual name, l list, o object, r number, d ISO date-time.
// A "?" after the kind also allows null or a missing member.
QString mismatch(const QJsonObject& record, const QString& schema) {
    // The anchors make the whole text match, so an empty string fails. The time part is optional,
    // as are its seconds, fraction and offset: "2025-01-05", "2025-01-05 10:30" and
    // "2025-01-05T10:30:00.5+03:00" pass, "05-01-2025" does not. The pattern looks at the layout
    // of digits, not at whether the month or hour exists. It is static so that it is built once
    // for all rows.
    static const QRegularExpression isoDate(QStringLiteral(
        "^\\d{4}-\\d{2}-\\d{2}([T ]\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?(Z|[+-]\\d{2}:?\\d{2})?)?$"));
    // A schema is read entry by entry and the first bad member ends the check. Members of the
    // record that the schema does not list are not looked at, so a new member in a reply breaks
    // nothing here until it is added to a schema.
    for (const QString& entry : schema.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString key = entry.section(QLatin1Char(':'), 0, 0);
        // The kind is the rest of the entry after the first colon, so "description:n?" gives "n?".
        // The mark stays in the failure message, while the switch reads just the first letter. An
        // entry must have at least one letter after its colon, because at(0) needs a non-empty
        // string.
        const QString kind = entry.section(QLatin1Char(':'), 1);
        const QJsonValue v = record.value(key);
        // A missing key comes back as undefined, not null, so both are tested. Without the "?",
        // either one falls through to the switch and fails there, as neither is a number, text,
        // flag, list or object.
        if (kind.endsWith(QLatin1Char('?')) && (v.isNull() || v.isUndefined()))
            continue;
        // Stays false for a letter the switch does not know, so a mistyped kind fails the row
        // instead of passing unnoticed.
        bool good = false;
        switch (kind.at(0).toLatin1()) {
        case 'i':
            // JSON has a single number type, so a whole number is a double equal to its own floor:
            // 3 and 3.0 pass, 3.5 fails. The text "3" and the flag true fail at isDouble().
            good = v.isDouble() && std::floor(v.toDouble()) == v.toDouble();
            break;
        case 't':
            good = v.isString();
            break;
        case 'f':
            good = v.isBool();
            break;
        case 'n':
            // Both languages must be there as text, though either may be empty. A plain string in
            // place of the object fails.
            good = v.isObject() && v["ar"].isString() && v["en"].isString();
            break;
        case 'l':
            good = v.isArray();
            break;
        case 'o':
            good = v.isObject();
            break;
        case 'r':
            // Takes fractions and whole numbers alike, so both 0 and 12.5 pass.
            good = v.isDouble();
            break;
        case 'd':
            good = v.isString() && isoDate.match(v.toString()).hasMatch();
            break;
        }
        // The value is wrapped in an object because a JSON document holds an object or an array at
        // its top, not a bare value. A price sent as 5 reads: price should be t, is {"v":5}. A
        // missing member shows as {}, since an undefined value is not stored.
        if (!good)
            return key + QStringLiteral(" should be ") + kind + QStringLiteral(", is ") +
                   QString::fromUtf8(QJsonDocument(QJsonObject{{"v", v}}).toJson(QJsonDocument::Compact));
    }
    // An empty string means that every listed member matched; the test relies on this.
    return {};
}

// Keys are looked up letter for letter, so they are spelled as the records carry them,
// formated_size included.
const char* const mediaSchema = "id:i name:t url:t thumb:t icon:t formated_size:t";
// The pieces join into one string, so each piece but the last must end in a space. Without the
// space after "discount_percentage:t", the next entry would run into it and give the kind
// "tdescription:n?": the percentage would still be checked as text, but description would silently
// go unchecked. Note also that is_locked and its like are whole numbers, while active and
// has_media are true or false.
const char* const homeCourseSchema =
    "id:i is_purchased:i for_sale:i name:n add_ons:l teacher_image:t discount_percentage:t "
    "description:n? price:t price_after_discount:t teacher_id:i second_category_id:i "
    "third_category_id:i first_category_id:i semester_id:i parent_id:i? is_locked:i is_blocked:i "
    "active:f is_featured:i is_recommended:i created_at:d updated_at:d second_category_name:n "
    "teacher_first_name:t teacher_last_name:t is_favorite:i in_cart:i has_media:f media:l";
// Both add-ons of the first home course, the service and the attendance, must fit this one shape.
const char* const addOnSchema = "name:n description:n price:t is_online:f active:f course_id:i id:i "
                                "for_sale:i discount_percentage:t";
const char* const teacherSchema =
    "id:i first_name:t last_name:t is_following:i second_category_name:n image:t";
// The start and end dates are plain text here: an empty string passes and null fails. The
// teacher's own term below treats them the other way round, with "d?".
const char* const termSchema =
    "id:i name:n price:t price_after_discount:t first_category_id:i second_category_id:i "
    "third_category_id:i has_attendance:i attendance_price:t semester_id:i course_id:i is_online:f "
    "start_date:t end_date:t active:f for_sale:i show_order:i description:n in_cart_attendance:i "
    "is_favorite:i in_cart:i lectures_count:i classes:l discount_percentage:t is_purchased:i "
    "is_locked:i is_blocked:i course_name:n";
// The shape of a lecture among the favourites. A lecture found by search is held to
// searchRowSchema instead, which asks for more members.
const char* const lectureSchema = "id:i course_id:i sub_course_id:i name:n price:t duration:t "
                                  "notes_count:i in_cart:i for_sale:i is_purchased:i";
// Search sends terms and lectures in one common shape, so both rows use this schema, and a term
// too must carry sub_course_id and sub_course_name.
const char* const searchRowSchema =
    "is_empty:i is_locked:i is_blocked:i id:i is_purchased:i name:n course_name:n sub_course_name:n "
    "first_category_id:i second_category_id:i third_category_id:i semester_id:i course_id:i "
    "sub_course_id:i price:t active:f price_after_discount:t created_at:d updated_at:d "
    "second_category_name:n teacher_first_name:t teacher_last_name:t teacher_image:t is_online:f "
    "discount_percentage:t";

} // namespace

// A table-driven test: the data slot names a caller, a request, a place in the reply and a schema,
// and Qt Test runs the test slot once for each row. To cover another record, add a row; the test
// body changes only if the row needs a new kind of caller or preparation.
class SandboxRecords : public QObject {
    Q_OBJECT

private slots:
    // The column "who" picks the caller. "guest" and "teacher" are what they say, "signing in"
    // examines the sign-in reply itself and ignores the path, and "favourites" is the student
    // after marking a term and a lecture. Any other text signs in as the student. The values of a
    // row must follow the order in which the columns are added.
    void membersHaveTheKindsTheClientReads_data() {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("pointer"); // "/"-separated keys and indices into "data"
        QTest::addColumn<QString>("schema");
        const QString home = "home?" + testing::homeLevels;
        // An empty pointer checks the whole "data" object. A kind "l" asks for a list and says
        // nothing of its contents, so an empty one passes here; the rows below go into the first
        // items.
        QTest::newRow("home") << "student" << home << ""
                              << "cart_count:i notification_count:i installment_count:i status:t color:t "
                                 "amount:t to_debt:i stories:l packages:l courses:l teachers:l slides:l "
                                 "coupons:l my_subscriptions:l";
        // The pointer leads to data["courses"][0]. Rows like this need the seed to supply at least
        // one item, or they fail with "nothing at 0" before any schema is read.
        QTest::newRow("home course") << "student" << home << "courses/0" << homeCourseSchema;
        // Together with the next two rows this needs the first home course to have at least one
        // picture and two add-ons.
        QTest::newRow("home course picture") << "student" << home << "courses/0/media/0" << mediaSchema;
        QTest::newRow("add-on of a service") << "student" << home << "courses/0/add_ons/0" << addOnSchema;
        QTest::newRow("attendance add-on") << "student" << home << "courses/0/add_ons/1" << addOnSchema;
        QTest::newRow("home teacher") << "student" << home << "teachers/0" << teacherSchema;
        QTest::newRow("story") << "student" << home << "stories/0"
                               << "id:i name:t is_video:i thumb:t url:t duration:t is_live:i "
                                  "hide_debug_js:t caption_button_js:t transcript_button_js:t "
                                  "is_purchased:i time_to_show:i class_id:i course_id:i "
                                  "sub_course_id:i is_vimeo:i";
        // Asked for as a guest, who must still receive is_purchased, in_cart and is_favorite as
        // whole numbers rather than have them left out.
        QTest::newRow("package") << "guest" << home << "packages/0"
                                 << "id:i name:n price:t old_price:t discount_percentage:t expired_at:d "
                                    "is_purchased:i in_cart:i is_favorite:i second_category_name:n image:t";
        QTest::newRow("coupon") << "guest" << home << "coupons/0"
                                << "id:i code:t title:n description:n amount:t is_fixed:i";
        // Needs a student who already has a subscription when the sandbox starts, as the test buys
        // nothing.
        QTest::newRow("subscription") << "student" << home << "my_subscriptions/0"
                                      << "name:n second_category_name:n model_type:t model_id:i "
                                         "is_locked:i is_blocked:i";
        // Here "data" is itself a list, so the pointer starts with an index. Mind the two similar
        // keys: secondCategories is a whole number, second_categories is the list.
        QTest::newRow("first level") << "guest"
                                     << "sections"
                                     << "0"
                                     << "id:i name:n secondCategories:i second_categories:l "
                                        "has_media:f media:l";
        QTest::newRow("second level") << "guest"
                                      << "sections"
                                      << "0/second_categories/0"
                                      << "id:i name:n third_categories:l has_media:f media:l";
        // The deepest level may leave out third_categories or send null, while the second level
        // must send a list.
        QTest::newRow("third level") << "guest"
                                     << "sections"
                                     << "0/second_categories/0/third_categories/0"
                                     << "id:i name:n third_categories:l? has_media:f media:l";
        QTest::newRow("category picture") << "guest"
                                          << "sections"
                                          << "0/media/0" << mediaSchema;
        // The "+" binds tighter than "<<", so the path is joined before it goes into the row. The
        // teacher with id 2 must exist in the seed.
        QTest::newRow("teacher page") << "student"
                                      << "teachers/2?limit=20&offset=0&" + testing::homeLevels << ""
                                      << "phone_code:t phone:t id:i role_id:i first_name:t last_name:t "
                                         "image:t bio:t job:t active:i is_following:i followers:i "
                                         "courses_count:i second_category:l courses:l total_courses:i "
                                         "has_media:f media:l";
        QTest::newRow("teacher page category") << "student"
                                               << "teachers/2?limit=20&offset=0"
                                               << "second_category/0"
                                               << "name:n year:i id:i second_category_id:i image:t";
        // On this page second_category_name is plain text, though in course records the same key
        // holds a bilingual object.
        QTest::newRow("course list") << "guest"
                                     << "courses?" + testing::homeLevels + "&limit=25&offset=0"
                                     << ""
                                     << "cart_count:i second_category_name:t courses:l total_courses:i";
        // Path and pointer are empty because the sign-in reply is the record. Its created_at and
        // updated_at are checked as any text, not as ISO dates.
        QTest::newRow("sign-in user") << "signing in"
                                      << ""
                                      << ""
                                      << "id:i role_id:i first_name:t last_name:t father_name:t "
                                         "phone_code:t phone:t email:t secondary_phone_code:t "
                                         "secondary_phone:t? country:t city:t street:t building_number:t "
                                         "birthday:t gender:t bio:t job:t first_category_id:i "
                                         "second_category_id:i third_category_id:i active:i last_login:t "
                                         "login_attemps:i device_number:t created_at:t updated_at:t "
                                         "has_media:f media:l? image:t token:t";
        // The balance is the one member in these schemas that may have a fraction.
        QTest::newRow("short profile") << "student"
                                       << "user/my_profile_short"
                                       << ""
                                       << "id:i profile_completed:i first_name:t last_name:t phone_code:t "
                                          "phone:t image:t coins:i profile_completed_percentage:i balance:r "
                                          "status:t color:t google_play:t apple_store:t to_debt:i";
        // A new sandbox may know no numbers for the device; the list has to be present but can be
        // empty.
        QTest::newRow("number history") << "guest"
                                        << "phone_numbers?device_number=VSK-TEST"
                                        << ""
                                        << "phone_numbers:l";
        // The notifications lie under the key "new", and the student needs at least one there.
        QTest::newRow("notifications") << "student"
                                       << "user/notifications"
                                       << "new/0"
                                       << "date:t message:t from:t";
        // The search text must match a course in the seed, as "term" and "force" below must match
        // a term and a lecture. Unlike the home course, a course found here may not have a null
        // description.
        QTest::newRow("search course") << "student"
                                       << "home_search?key=stat&" + testing::homeLevels << "courses/0"
                                       << "id:i is_locked:i is_blocked:i name:n description:n price:t "
                                          "price_after_discount:t teacher_id:i second_category_id:i "
                                          "third_category_id:i first_category_id:i semester_id:i active:f "
                                          "is_featured:i is_recommended:i created_at:d updated_at:d "
                                          "second_category_name:n teacher_first_name:t teacher_last_name:t "
                                          "teacher_image:t is_favorite:i in_cart:i discount_percentage:t "
                                          "has_media:f media:l";
        QTest::newRow("search term") << "student"
                                     << "home_search?key=term&" + testing::homeLevels << "sub_courses/0"
                                     << searchRowSchema;
        QTest::newRow("search lecture")
            << "student"
            << "home_search?key=force&" + testing::homeLevels << "lectures/0" << searchRowSchema;
        // This row and the next find something because the test posts the two favourites before it
        // asks for the list.
        QTest::newRow("favourite term") << "favourites"
                                        << "favorites"
                                        << "sub_courses/0" << termSchema;
        QTest::newRow("favourite lecture") << "favourites"
                                           << "favorites"
                                           << "lectures/0" << lectureSchema;
        QTest::newRow("teacher's own course") << "teacher"
                                              << "teacher/home_search?key=stat"
                                              << "courses/0"
                                              << "id:i name_ar:t has_attendance:i is_approved:i "
                                                 "attendance_price:t description_ar:t name:n description:n "
                                                 "price:t teacher_id:i intro_video:t second_category_id:i "
                                                 "third_category_id:i first_category_id:i semester_id:i "
                                                 "active:f is_featured:i is_recommended:i created_at:t "
                                                 "updated_at:t second_category_name:n subscribers_count:i "
                                                 "discount_percentage:t is_purchased:i has_media:f media:l";
        // The year is fixed in the path, so the seed must have an active class to show for 2025,
        // or the next row finds nothing at index 0.
        QTest::newRow("teacher home") << "teacher"
                                      << "teacher/home?year=2025"
                                      << ""
                                      << "notification_count:i active_semesters:i stories:l chart:l "
                                         "courses:l active_classes:l";
        QTest::newRow("teacher's active class") << "teacher"
                                                << "teacher/home?year=2025"
                                                << "active_classes/0"
                                                << "id:i name:t course_name:t price:t date:t "
                                                   "second_category_name:t current_students_number:i";
        QTest::newRow("teacher's courses page") << "teacher"
                                                << "teacher/courses?limit=25&offset=0"
                                                << ""
                                                << "courses:l total_courses:i";
        // The count is called total here, but total_courses on the courses page.
        QTest::newRow("teacher's classes page") << "teacher"
                                                << "teacher/active_classes?limit=25&offset=0"
                                                << ""
                                                << "active_classes:l total:i";
        // The dates may be null or missing, but an empty string fails, as it does not fit the date
        // pattern. Here lectures is a whole number, not a list as in a search reply.
        QTest::newRow("teacher's own term") << "teacher"
                                            << "teacher/home_search?key=term"
                                            << "sub_courses/0"
                                            << "id:i name:n course_name:n price:t name_ar:t description_ar:t "
                                               "has_attendance:i price_after_discount:t first_category_id:i "
                                               "second_category_id:i third_category_id:i semester_id:i "
                                               "course_id:i start_date:d? end_date:d? is_online:f active:f "
                                               "description:n created_at:t updated_at:t lectures:i "
                                               "discount_percentage:t is_purchased:i";
        QTest::newRow("teacher's own lecture")
            << "teacher"
            << "teacher/home_search?key=force"
            << "lectures/0"
            << "id:i notes:i name:n sub_course_name:n course_name:n "
               "first_category_id:i second_category_id:i third_category_id:i "
               "semester_id:i course_id:i sub_course_id:i price:t name_ar:t "
               "active:f show_order:i price_after_discount:t created_at:t "
               "updated_at:t duration:t subscribers_count:i "
               "discount_percentage:t is_purchased:i";
    }
    // Signs in as the row asks, fetches the reply, walks the pointer into "data" and hands the
    // object found there to mismatch().
    void membersHaveTheKindsTheClientReads() {
        QFETCH(QString, who);
        QFETCH(QString, path);
        QFETCH(QString, pointer);
        QFETCH(QString, schema);
        // A new client for every row brings a fresh sandbox, so favourites marked in one row
        // cannot show up in another.
        SandboxClient client;
        QJsonValue data;
        if (who == QLatin1String("signing in")) {
            data = client.signIn(testing::studentPhone, "student123").json()["data"];
        } else {
            if (who == QLatin1String("guest"))
                client.becomeGuest();
            else if (who == QLatin1String("teacher"))
                client.signIn(testing::teacherPhone, "teacher123");
            else
                client.signIn(testing::studentPhone, "student123");
            // The posts must come before the request below: they fill the lists that sub_courses/0
            // and lectures/0 point into.
            if (who == QLatin1String("favourites")) {
                client.post("favorites", {{"type", "sub_course"}, {"id", "201"}});
                client.post("favorites", {{"type", "lecture"}, {"id", "401"}});
            }
            const sandbox::Reply reply = client.get(path);
            // A failed comparison leaves the test at once, so the walk starts only from a reply
            // with status 200.
            QCOMPARE(reply.status, 200);
            data = reply.json()["data"];
        }
        // A step that reads as a number is an index, any other a key. "0/second_categories/0"
        // takes the first section, its second_categories, then the first of those. An empty
        // pointer gives no steps and leaves the data as it is.
        for (const QString& step : pointer.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            bool index = false;
            const int i = step.toInt(&index);
            data = index ? data[i] : data[step];
            // Tested at every step so that the message names the step that led nowhere; later
            // steps would merely stay undefined.
            QVERIFY2(!data.isUndefined(), qPrintable(QStringLiteral("nothing at ") + step));
        }
        // Catches null and lists. toObject() would turn them into an empty object, and the failure
        // would then blame the schema's first required member.
        QVERIFY(data.isObject());
        const QString problem = mismatch(data.toObject(), schema);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(SandboxRecords)
#include "tst_sandbox_records.moc"
