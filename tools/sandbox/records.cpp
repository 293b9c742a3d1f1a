/*
 * Builds the JSON records for courses, terms, lectures, teachers, users and the cart out of the
 * seed's objects. Small parts such as courseOffer, placeOf and taughtBy are merged by joined()
 * into larger rows, so a change in one part reaches each record that uses it. Functions given a
 * Viewer add what depends on the user, such as purchases, cart and favourites; the others leave
 * such flags out or fix them. Detail pages nest the smaller rows: courseDetails calls
 * termOfCourse, which calls lectureOfTerm. The builders return new objects and leave the seed
 * unchanged.
 */
#include "sandbox/records.h"

#include <QDateTime>

namespace sandbox {
namespace {

// A missing member and one that is not a text both give an empty text, so records keep the member
// instead of dropping it.
QString text(const QJsonObject& o, const char* key) {
    return o[QLatin1String(key)].toString();
}
// Gives 0 for a missing member and for a number written as text: "5" in quotes reads as 0. Tests
// such as has_attendance == 1 therefore need a real JSON number.
int integer(const QJsonObject& o, const char* key) {
    return o[QLatin1String(key)].toInt();
}

// Packages count down to a moment relative to the start of the run, so the demo never shows an
// offer that ended long ago.
QString expiresAfterDays(int days) {
    // Taken once, at the first call, and reused, so a package keeps the same expiry however often
    // it is listed. With 0 days the expiry is that moment itself.
    static const QDateTime start = QDateTime::currentDateTime();
    return start.addDays(days).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QJsonObject teacherOf(const Seed& seed, const QJsonObject& course) {
    return seed.teacher(integer(course, "teacher_id"));
}

// Returns exactly one entry on either path, which courseDetails relies on when it takes first().
// The media id is ten times the course id in both cases, so course 12 has media 120 whichever
// picture it shows.
QJsonArray courseMedia(const Seed& seed, const QJsonObject& course) {
    // A picture the teacher sent in the course form takes the seed's place.
    const QString sent = text(course, "picture_url");
    if (!sent.isEmpty())
        return {QJsonObject{{"id", integer(course, "id") * 10},
                            {"name", sent.mid(sent.lastIndexOf(u'/') + 1)},
                            {"url", sent},
                            {"thumb", sent},
                            {"icon", sent},
                            {"formated_size", "24 KB"}}};
    return {media(seed, integer(course, "id") * 10, text(course, "picture"))};
}

// `record` with the members of every part added.
QJsonObject joined(QJsonObject record, std::initializer_list<QJsonObject> parts) {
    // A member that occurs twice takes the value of the last part, since insert replaces. Parts
    // therefore win over the starting record, and a new member in a shared part can overwrite one
    // a caller set itself.
    for (const QJsonObject& part : parts)
        for (auto it = part.begin(); it != part.end(); ++it)
            record.insert(it.key(), it.value());
    return record;
}

// Where a course and everything in it sits in the catalogue, and its dates.
QJsonObject placeOf(const QJsonObject& course) {
    // Terms and lectures are given their course here, so their rows carry the course's categories
    // and dates and not any of their own. The parent and active members are the same for each
    // record.
    return {{"first_category_id", integer(course, "first_category_id")},
            {"second_category_id", integer(course, "second_category_id")},
            {"third_category_id", integer(course, "third_category_id")},
            {"semester_id", integer(course, "semester_id")},
            {"parent_id", QJsonValue::Null},
            {"active", true},
            {"created_at", text(course, "created_at")},
            {"updated_at", text(course, "updated_at")}};
}

// What a course sells and shows of itself.
QJsonObject courseOffer(const Seed& seed, const QJsonObject& c) {
    // Holds nothing about a user, which lets student and teacher rows share it; purchase, cart and
    // favourite flags have to come from the caller. has_media can be fixed at true because
    // courseMedia returns an entry for any course.
    return {{"id", integer(c, "id")},
            {"name", name(c["name"])},
            {"description", name(c["description"])},
            {"price", text(c, "price")},
            {"price_after_discount", text(c, "price_after_discount")},
            {"discount_percentage", text(c, "discount_percentage")},
            {"teacher_id", integer(c, "teacher_id")},
            {"is_featured", integer(c, "is_featured")},
            {"is_recommended", integer(c, "is_recommended")},
            {"has_media", true},
            {"media", courseMedia(seed, c)}};
}

// The teacher and university a student's row of a course names.
QJsonObject taughtBy(const Seed& seed, const QJsonObject& course) {
    // The teacher is looked up through the course's teacher_id, and the category name through its
    // second category. These are flat members, so the row needs no nested teacher record.
    const QJsonObject teacher = teacherOf(seed, course);
    return {{"second_category_name", secondCategoryName(seed, integer(course, "second_category_id"))},
            {"teacher_first_name", text(teacher, "first_name")},
            {"teacher_last_name", text(teacher, "last_name")},
            {"teacher_image", seed.pictureUrl(text(teacher, "picture"))}};
}

// The price shown is the service's price after discount, while discount_percentage is passed on
// beside it. Subtracting the percentage from this price again would count the discount twice.
QJsonObject addOn(const QJsonObject& service, int courseId) {
    return {{"name", name(service["name"])},
            {"description", name(service["description"])},
            {"price", service["price_after_discount"].toString()},
            {"is_online", false},
            {"active", true},
            {"course_id", courseId},
            {"id", service["id"].toInt()},
            {"for_sale", 1},
            {"discount_percentage", service["discount_percentage"].toString()}};
}

// Attendance at the study centre has no id of its own: it goes into the cart by course id.
QJsonObject attendanceAddOn(const QJsonObject& course) {
    return {{"name", QJsonObject{{"en", "Attendance at the study centre"}, {"ar", "الحضور في مركز الدراسة"}}},
            {"description", QJsonObject{{"en", "Join the lectures in person at the centre."},
                                        {"ar", "احضر المحاضرات شخصياً في المركز."}}},
            {"price", text(course, "attendance_price")},
            {"is_online", false},
            {"active", true},
            {"course_id", integer(course, "id")},
            {"id", 0},
            {"for_sale", 1},
            {"discount_percentage", "0"}};
}

QJsonArray addOns(const QJsonObject& course) {
    QJsonArray out;
    const int courseId = integer(course, "id");
    for (const QJsonValue& s : course["services"].toArray())
        out.append(addOn(s.toObject(), courseId));
    // Needs has_attendance to be exactly 1. The entry goes after the services, and its id 0 sets
    // it apart from them.
    if (integer(course, "has_attendance") == 1)
        out.append(attendanceAddOn(course));
    return out;
}

} // namespace

Levels Levels::fromQuery(const QUrlQuery& query) {
    // A level that is absent or not a number becomes 0. teacherDetails reads a first level of 0 as
    // no filter.
    Levels l;
    l.first = query.queryItemValue(QStringLiteral("first_category_id")).toInt();
    l.second = query.queryItemValue(QStringLiteral("second_category_id")).toInt();
    l.third = query.queryItemValue(QStringLiteral("third_category_id")).toInt();
    return l;
}

// The three ids must form one path through the tree. A third category that exists under a
// different second category does not count, so each level is searched just inside the matching one
// above it.
bool Levels::validIn(const Seed& seed) const {
    for (const QJsonValue& f : seed.categories) {
        if (f["id"].toInt() != first)
            continue;
        for (const QJsonValue& s : f["second"].toArray()) {
            if (s["id"].toInt() != second)
                continue;
            for (const QJsonValue& t : s["third"].toArray())
                if (t["id"].toInt() == third)
                    return true;
        }
    }
    return false;
}

// Compares the three levels exactly. A 0 is no wildcard here: it matches an item whose own level
// is 0 or missing, so a caller that wants no filter has to skip this test.
bool Levels::matches(const QJsonObject& item) const {
    return integer(item, "first_category_id") == first && integer(item, "second_category_id") == second &&
           integer(item, "third_category_id") == third;
}

// Rebuilds the object with just its two languages. Null, a plain text or a missing member gives
// empty texts for both, so a client can read "ar" and "en" without checking.
QJsonObject name(const QJsonValue& bilingual) {
    const QJsonObject o = bilingual.toObject();
    return {{"ar", o["ar"].toString()}, {"en", o["en"].toString()}};
}

// Searches below every first category and returns the first hit. An unknown id yields a name with
// two empty texts instead of null, so the member keeps its form.
QJsonObject secondCategoryName(const Seed& seed, int secondCategoryId) {
    for (const QJsonValue& f : seed.categories)
        for (const QJsonValue& s : f["second"].toArray())
            if (s["id"].toInt() == secondCategoryId)
                return name(s["name"]);
    return name(QJsonObject{});
}

// The name is the key plus ".png", and the url, thumb and icon share a single address, as there is
// one size of each picture here. The size text is fixed and not measured.
QJsonObject media(const Seed& seed, int id, const QString& pictureKey) {
    const QString url = seed.pictureUrl(pictureKey);
    return {{"id", id},    {"name", pictureKey + QStringLiteral(".png")},
            {"url", url},  {"thumb", url},
            {"icon", url}, {"formated_size", "24 KB"}};
}

QJsonArray sections(const Seed& seed) {
    // Shared by the three levels through the lambda, so each media id in the answer is different.
    // Children are built before their parent: with one second category holding two thirds, the
    // thirds get 1 and 2, the second 3 and the first 4. Changing the order of the node() calls
    // renumbers them.
    int mediaId = 1;
    const auto node = [&](const QJsonObject& c) {
        return QJsonObject{{"id", c["id"].toInt()},
                           {"name", name(c["name"])},
                           {"has_media", true},
                           {"media", QJsonArray{media(seed, mediaId++, c["picture"].toString())}}};
    };
    QJsonArray out;
    for (const QJsonValue& f : seed.categories) {
        QJsonArray seconds;
        for (const QJsonValue& s : f["second"].toArray()) {
            QJsonArray thirds;
            for (const QJsonValue& t : s["third"].toArray())
                thirds.append(node(t.toObject()));
            QJsonObject second = node(s.toObject());
            second.insert("third_categories", thirds);
            seconds.append(second);
        }
        QJsonObject first = node(f.toObject());
        // Two members with similar names: "secondCategories" is the number of entries,
        // "second_categories" the entries themselves.
        first.insert("secondCategories", int(seconds.size()));
        first.insert("second_categories", seconds);
        out.append(first);
    }
    return out;
}

QJsonObject homeCourse(const Viewer& v, const QJsonObject& c) {
    // The kind texts differ by question: purchases and the cart are asked for "Course", favourites
    // for "course". They are plain texts, so a wrong capital compiles without complaint.
    const Seed& seed = v.state.seed();
    const int id = integer(c, "id");
    return joined({{"is_purchased", v.purchased("Course", id)},
                   {"for_sale", integer(c, "for_sale")},
                   {"add_ons", addOns(c)},
                   {"is_locked", integer(c, "is_locked")},
                   {"is_blocked", 0},
                   {"is_favorite", v.favourite("course", id)},
                   {"in_cart", v.inCart("Course", id)}},
                  {courseOffer(seed, c), placeOf(c), taughtBy(seed, c)});
}

QJsonObject cartCourse(const Viewer& v, const QJsonObject& c) {
    // Shorter than homeCourse: no add-ons, favourite flag or teacher, but the attendance members
    // are there, so the cart can show that price next to the course's own.
    const Seed& seed = v.state.seed();
    return joined({{"is_purchased", v.purchased("Course", integer(c, "id"))},
                   {"for_sale", integer(c, "for_sale")},
                   {"has_attendance", integer(c, "has_attendance")},
                   {"attendance_price", text(c, "attendance_price")},
                   {"is_locked", integer(c, "is_locked")},
                   {"is_blocked", 0}},
                  {courseOffer(seed, c), placeOf(c)});
}

QJsonObject cartAddOn(const QJsonObject& course, const QJsonObject& service) {
    // An empty service object stands for attendance at the centre, which has no service record.
    // Either way the course's name is added, because a cart row is shown away from its course.
    return joined(service.isEmpty() ? attendanceAddOn(course) : addOn(service, integer(course, "id")),
                  {QJsonObject{{"course_name", name(course["name"])}}});
}

QJsonObject cartLecture(const QJsonObject& lecture, const QJsonObject& term, const QJsonObject& course) {
    // A lecture is given no discount of its own, so both price members carry the same text and the
    // percentage is "0". Its name stands in when the description member is absent; one that is
    // present but null gives empty texts instead.
    return joined({{"id", integer(lecture, "id")},
                   {"name", name(lecture["name"])},
                   {"description",
                    name(lecture["description"].isUndefined() ? lecture["name"] : lecture["description"])},
                   {"course_id", integer(course, "id")},
                   {"sub_course_id", integer(term, "id")},
                   {"price", text(lecture, "price")},
                   {"price_after_discount", text(lecture, "price")},
                   {"discount_percentage", "0"},
                   {"course_name", name(course["name"])},
                   {"sub_course_name", name(term["name"])}},
                  {placeOf(course)});
}

QJsonObject teacherCard(const Viewer& v, const QJsonObject& t) {
    const Seed& seed = v.state.seed();
    const QJsonArray categories = t["categories"].toArray();
    // The card has room for one category, so the first one listed is used. The check for an empty
    // list comes first because first() needs an element; without categories the id 0 is looked up.
    const int second = categories.isEmpty() ? 0 : categories.first()["second_category_id"].toInt();
    const int id = integer(t, "id");
    // With a user id of 0 is_following is 0, and the state is not asked.
    return {{"id", id},
            {"first_name", text(t, "first_name")},
            {"last_name", text(t, "last_name")},
            {"is_following", v.userId && v.state.follows(v.userId, id) ? 1 : 0},
            {"second_category_name", secondCategoryName(seed, second)},
            {"image", seed.pictureUrl(text(t, "picture"))}};
}

QJsonObject packageCard(const Viewer& v, const QJsonObject& p) {
    const Seed& seed = v.state.seed();
    const int id = integer(p, "id");
    // The seed stores the expiry as a number of days, which becomes a date and time here. The
    // favourite flag is fixed at 0, while purchase and cart are looked up under the kind
    // "Package".
    return {{"id", id},
            {"name", name(p["name"])},
            {"price", text(p, "price")},
            {"old_price", text(p, "old_price")},
            {"discount_percentage", text(p, "discount_percentage")},
            {"expired_at", expiresAfterDays(integer(p, "expires_in_days"))},
            {"is_purchased", v.purchased("Package", id)},
            {"in_cart", v.inCart("Package", id)},
            {"is_favorite", 0},
            {"second_category_name", secondCategoryName(seed, integer(p, "second_category_id"))},
            {"image", seed.pictureUrl(text(p, "picture"))}};
}

QJsonObject couponCard(const QJsonObject& c) {
    return {{"id", integer(c, "id")},      {"code", text(c, "code")},
            {"title", name(c["title"])},   {"description", name(c["description"])},
            {"amount", text(c, "amount")}, {"is_fixed", integer(c, "is_fixed")}};
}

QJsonObject story(const Viewer& v, const QJsonObject& s, bool arabic) {
    const Seed& seed = v.state.seed();
    const QString picture = seed.pictureUrl(text(s, "picture"));
    // Hosted videos and live broadcasts play on the sandbox's own player page.
    const QString player = text(s, "player");
    // A story without a player uses its picture as its address as well. A player named "live-1"
    // gives the origin followed by "/player/live-1", and the picture then remains as the
    // thumbnail.
    const QString url = player.isEmpty() ? picture : seed.origin() + QStringLiteral("/player/") + player;
    const QString arabicName = text(s, "name_ar");
    // The name is one plain text and not a pair of languages. The Arabic one is used when asked
    // for and not empty, else the general one. Whether it is purchased depends on the course the
    // story belongs to.
    return {{"id", integer(s, "id")},
            {"name", arabic && !arabicName.isEmpty() ? arabicName : text(s, "name")},
            {"is_video", integer(s, "is_video")},
            {"thumb", picture},
            {"url", url},
            {"duration", text(s, "duration")},
            {"is_live", integer(s, "is_live")},
            {"hide_debug_js", ""},
            {"caption_button_js", ""},
            {"transcript_button_js", ""},
            {"is_purchased", v.purchased("Course", integer(s, "course_id"))},
            {"time_to_show", integer(s, "time_to_show")},
            {"class_id", integer(s, "class_id")},
            {"course_id", integer(s, "course_id")},
            {"sub_course_id", integer(s, "sub_course_id")},
            {"is_vimeo", integer(s, "is_vimeo")}};
}

QJsonObject subscription(const Seed& seed, const QJsonObject& course) {
    // The course is identified by model_type together with model_id, not by a member called "id".
    // The two lock flags are fixed at 0 and do not follow the course's own is_locked.
    return {{"name", name(course["name"])},
            {"second_category_name", secondCategoryName(seed, integer(course, "second_category_id"))},
            {"model_type", "Course"},
            {"model_id", integer(course, "id")},
            {"is_locked", 0},
            {"is_blocked", 0}};
}

QJsonObject lectureOfTerm(const Viewer& v, const QJsonObject& l, int termId, const QJsonObject& course) {
    // Purchases and the cart know a lecture as "ClassCourse", and the same text has to be used
    // wherever one is asked for. The term's id is handed in, since the lecture's own record is not
    // read for it. Notes are given as a number here; lectureDetails lists them.
    const int id = integer(l, "id");
    return {{"id", id},
            {"course_id", integer(course, "id")},
            {"sub_course_id", termId},
            {"name", name(l["name"])},
            {"price", text(l, "price")},
            {"duration", text(l, "duration")},
            {"notes_count", int(l["notes"].toArray().size())},
            {"in_cart", v.inCart("ClassCourse", id)},
            {"for_sale", 1},
            {"is_purchased", v.purchased("ClassCourse", id)}};
}

QJsonObject termOfCourse(const Viewer& v, const QJsonObject& t, const QJsonObject& course) {
    const int id = integer(t, "id");
    // Terms and services share this builder, and the seed tells from the id which one it is. The
    // result decides is_online: true for a term, false for a service.
    const bool service = v.state.seed().isService(id);
    QJsonArray classes;
    for (const QJsonValue& l : t["lectures"].toArray())
        classes.append(lectureOfTerm(v, l.toObject(), id, course));
    // The cart is asked twice, as "SubCourse" for the term itself and as "SubAttendance" for
    // attending it, both under the term's id. lectures_count is taken from the list just built, so
    // the two agree. total_sub_course_price repeats the price after discount.
    return joined({{"id", id},
                   {"name", name(t["name"])},
                   {"price", text(t, "price")},
                   {"price_after_discount", text(t, "price_after_discount")},
                   {"has_attendance", integer(t, "has_attendance")},
                   {"attendance_price", text(t, "attendance_price")},
                   {"course_id", integer(course, "id")},
                   {"is_online", !service},
                   {"start_date", text(t, "start_date")},
                   {"end_date", text(t, "end_date")},
                   {"for_sale", 1},
                   {"show_order", 1},
                   {"description", name(t["description"])},
                   {"deleted_at", QJsonValue::Null},
                   {"in_cart_attendance", v.inCart("SubAttendance", id)},
                   {"is_favorite", v.favourite("sub_course", id)},
                   {"in_cart", v.inCart("SubCourse", id)},
                   {"lectures_count", int(classes.size())},
                   {"classes", classes},
                   {"discount_percentage", text(t, "discount_percentage")},
                   {"total_sub_course_price", text(t, "price_after_discount")},
                   {"is_purchased", v.purchased("SubCourse", id)},
                   {"is_locked", 0},
                   {"is_blocked", 0},
                   {"course_name", name(course["name"])}},
                  {placeOf(course)});
}

QJsonObject teacherDetails(const Viewer& v, const QJsonObject& t, const Levels& levels, int limit,
                           int offset) {
    const Seed& seed = v.state.seed();
    const int id = integer(t, "id");
    // Holds the teacher's courses that pass the level filter, before paging. With a first level of
    // 0 they all pass; otherwise the three levels must match. The rows are built for the whole
    // list, since total_courses needs its size.
    QJsonArray all;
    for (const QJsonValue& c : seed.courses)
        if (c["teacher_id"].toInt() == id && (levels.first == 0 || levels.matches(c.toObject())))
            all.append(homeCourse(v, c.toObject()));
    // With a limit of 10, offset 2 starts at entry 20. The product is computed as qsizetype, so
    // large values do not overflow an int. An offset past the end, or a limit of 0, gives an empty
    // page.
    QJsonArray page;
    // The client counts "offset" in pages of "limit" entries.
    for (qsizetype i = qsizetype(offset) * limit; i < all.size() && page.size() < limit; ++i)
        page.append(all[i]);
    QJsonArray categories;
    for (const QJsonValue& c : t["categories"].toArray()) {
        const int second = c["second_category_id"].toInt();
        // The teacher's record holds just the category's id, so the picture is searched for in the
        // category tree. It stays empty when the id is not found there.
        QString picture;
        for (const QJsonValue& f : seed.categories)
            for (const QJsonValue& s : f["second"].toArray())
                if (s["id"].toInt() == second)
                    picture = s["picture"].toString();
        categories.append(QJsonObject{{"name", secondCategoryName(seed, second)},
                                      {"year", c["year"].toInt()},
                                      {"id", c["id"].toInt()},
                                      {"second_category_id", second},
                                      {"image", seed.pictureUrl(picture)}});
    }
    // Counts the teacher's courses without the level filter, unlike total_courses. A teacher with
    // 5 courses, 2 of them in the chosen levels, shows courses_count 5 and total_courses 2.
    int coursesCount = 0;
    for (const QJsonValue& c : seed.courses)
        coursesCount += c["teacher_id"].toInt() == id ? 1 : 0;
    return {{"phone_code", text(t, "phone_code")},
            {"phone", text(t, "phone")},
            {"id", id},
            {"role_id", 2},
            {"first_name", text(t, "first_name")},
            {"last_name", text(t, "last_name")},
            {"image", seed.pictureUrl(text(t, "picture"))},
            {"bio", text(t, "bio")},
            {"job", text(t, "job")},
            {"active", 1},
            {"is_following", v.userId && v.state.follows(v.userId, id) ? 1 : 0},
            {"followers", v.state.followers(id)},
            {"courses_count", coursesCount},
            {"second_category", categories},
            {"courses", page},
            {"total_courses", int(all.size())},
            {"has_media", true},
            {"media", QJsonArray{media(seed, id * 1000, text(t, "picture"))}}};
}

QJsonObject searchCourse(const Viewer& v, const QJsonObject& c) {
    // Close to homeCourse, but without is_purchased, for_sale and add_ons, and with the lock flags
    // fixed at 0 instead of read from the course.
    const Seed& seed = v.state.seed();
    const int id = integer(c, "id");
    return joined({{"is_locked", 0},
                   {"is_blocked", 0},
                   {"is_favorite", v.favourite("course", id)},
                   {"in_cart", v.inCart("Course", id)}},
                  {courseOffer(seed, c), placeOf(c), taughtBy(seed, c)});
}

QJsonObject searchRow(const Viewer& v, const QJsonObject& c, const QJsonObject& term,
                      const QJsonObject& lecture) {
    const Seed& seed = v.state.seed();
    // An empty lecture object asks for a row about the term itself. The choice made here selects
    // the id, name and price as well as the kind used for the purchase, so these cannot come from
    // different records.
    const bool isLecture = !lecture.isEmpty();
    const QJsonObject& item = isLecture ? lecture : term;
    const int id = integer(item, "id");
    // is_empty is 1 just for a term without lectures; a lecture row has 0. Both ids are given in
    // either case, so for a term row "id" and "sub_course_id" are equal. is_online depends on the
    // term, also for a lecture.
    return joined(
        {{"is_empty", isLecture || !term["lectures"].toArray().isEmpty() ? 0 : 1},
         {"is_locked", 0},
         {"is_blocked", 0},
         {"id", id},
         {"is_purchased", v.purchased(isLecture ? "ClassCourse" : "SubCourse", id)},
         {"name", name(item["name"])},
         {"course_name", name(c["name"])},
         {"sub_course_name", name(term["name"])},
         {"course_id", integer(c, "id")},
         {"sub_course_id", integer(term, "id")},
         {"price", text(item, "price")},
         {"price_after_discount", isLecture ? text(lecture, "price") : text(term, "price_after_discount")},
         {"is_online", !seed.isService(integer(term, "id"))},
         {"discount_percentage", isLecture ? QStringLiteral("0") : text(term, "discount_percentage")}},
        {placeOf(c), taughtBy(seed, c)});
}

QJsonObject teacherSideCourse(const Seed& seed, const QJsonObject& c, int subscribers) {
    // There is no Viewer here, so is_purchased is fixed at 0 and the number of subscribers is
    // handed in by the caller. The Arabic texts are repeated as flat members beside the bilingual
    // ones from courseOffer. A whatsapp_link that is not a text becomes null, not an empty text.
    return joined({{"name_ar", c["name"].toObject()["ar"].toString()},
                   {"has_attendance", integer(c, "has_attendance")},
                   {"is_approved", 1},
                   {"attendance_price", text(c, "attendance_price")},
                   {"description_ar", c["description"].toObject()["ar"].toString()},
                   {"intro_video", text(c, "intro_video")},
                   {"whatsapp_link", c["whatsapp_link"].isString() ? c["whatsapp_link"] : QJsonValue::Null},
                   {"deleted_at", QJsonValue::Null},
                   {"second_category_name", secondCategoryName(seed, integer(c, "second_category_id"))},
                   {"subscribers_count", subscribers},
                   {"is_purchased", 0}},
                  {courseOffer(seed, c), placeOf(c)});
}

QJsonObject teacherSideSubCourse(const QJsonObject& t, const QJsonObject& c) {
    // Kept as objects because each is used twice: once as a bilingual pair and once for the flat
    // Arabic member. "lectures" in this record is a number, whereas termOfCourse calls that
    // lectures_count and puts the rows under "classes".
    const QJsonObject n = t["name"].toObject();
    const QJsonObject d = t["description"].toObject();
    return joined({{"id", integer(t, "id")},
                   {"name", name(n)},
                   {"course_name", name(c["name"])},
                   {"price", text(t, "price")},
                   {"name_ar", n["ar"].toString()},
                   {"description_ar", d["ar"].toString()},
                   {"has_attendance", integer(t, "has_attendance")},
                   {"attendance_price", text(t, "attendance_price")},
                   {"price_after_discount", text(t, "price_after_discount")},
                   {"course_id", integer(c, "id")},
                   {"start_date", text(t, "start_date")},
                   {"end_date", text(t, "end_date")},
                   {"is_online", true},
                   {"description", name(d)},
                   {"deleted_at", QJsonValue::Null},
                   {"lectures", int(t["lectures"].toArray().size())},
                   {"discount_percentage", text(t, "discount_percentage")},
                   {"is_purchased", 0}},
                  {placeOf(c)});
}

QJsonObject teacherSideLecture(const QJsonObject& l, const QJsonObject& t, const QJsonObject& c) {
    // "notes" is the number of notes, not a list. The lecture has no discount, so both price
    // members hold the same text, as in cartLecture.
    return joined({{"id", integer(l, "id")},
                   {"notes", int(l["notes"].toArray().size())},
                   {"name", name(l["name"])},
                   {"sub_course_name", name(t["name"])},
                   {"course_name", name(c["name"])},
                   {"course_id", integer(c, "id")},
                   {"sub_course_id", integer(t, "id")},
                   {"price", text(l, "price")},
                   {"name_ar", l["name"].toObject()["ar"].toString()},
                   {"show_order", 1},
                   {"price_after_discount", text(l, "price")},
                   {"deleted_at", QJsonValue::Null},
                   {"duration", text(l, "duration")},
                   {"subscribers_count", 0},
                   {"discount_percentage", "0"},
                   {"is_purchased", 0}},
                  {placeOf(c)});
}

// The account's photo: one the user sent during the run, else the seed's picture; empty for none.
QString photoOf(const Seed& seed, const QJsonObject& a) {
    // photo_url is a complete address and is returned as it stands, while "picture" is a key that
    // the seed turns into an address. The emptiness test keeps an account without a photo from
    // getting an address built from an empty key.
    if (!text(a, "photo_url").isEmpty())
        return text(a, "photo_url");
    return text(a, "picture").isEmpty() ? QString() : seed.pictureUrl(text(a, "picture"));
}

// The user's "media": the photo, or none.
QJsonArray photoMedia(const QJsonObject& a, const QString& url) {
    // An empty address gives an empty list, in step with has_media in user().
    if (url.isEmpty())
        return {};
    // Account 7 gets media id 7001.
    return {QJsonObject{{"id", integer(a, "id") * 1000 + 1},
                        {"name", "photo.png"},
                        {"url", url},
                        {"thumb", url},
                        {"icon", url},
                        {"formated_size", "24 KB"}}};
}

// A default QJsonValue is null, so an empty or missing text reaches the client as null and not as
// "".
QJsonValue textOrNull(const QJsonObject& a, const char* key) {
    return text(a, key).isEmpty() ? QJsonValue() : QJsonValue(text(a, key));
}

QJsonObject user(const Seed& seed, const QJsonObject& a) {
    // has_media, media and image all derive from this one value, so they cannot disagree.
    const QString picture = photoOf(seed, a);
    // Members are picked one by one, so anything else the account's record holds stays out of the
    // answer; a new member must be added here to be sent. An account without "active" counts as
    // active, because the default is 1.
    return {{"id", integer(a, "id")},
            {"role_id", integer(a, "role_id")},
            {"first_name", text(a, "first_name")},
            {"last_name", text(a, "last_name")},
            {"father_name", text(a, "father_name")},
            {"phone_code", text(a, "phone_code")},
            {"phone", text(a, "phone")},
            {"email", text(a, "email")},
            {"secondary_phone_code", text(a, "secondary_phone_code")},
            {"secondary_phone", textOrNull(a, "secondary_phone")},
            {"country", text(a, "country")},
            {"city", text(a, "city")},
            {"street", text(a, "street")},
            {"building_number", text(a, "building_number")},
            {"birthday", text(a, "birthday")},
            {"gender", text(a, "gender")},
            {"bio", text(a, "bio")},
            {"job", text(a, "job")},
            {"first_category_id", integer(a, "first_category_id")},
            {"second_category_id", integer(a, "second_category_id")},
            {"third_category_id", integer(a, "third_category_id")},
            {"active", a["active"].toInt(1)},
            {"last_login", text(a, "last_login")},
            {"login_attemps", 0},
            {"device_number", text(a, "device_number")},
            {"created_at", "2026-08-01 09:00:00"},
            {"updated_at", "2026-12-01 09:00:00"},
            {"has_media", !picture.isEmpty()},
            {"media", photoMedia(a, picture)},
            {"image", picture}};
}

QJsonObject shortProfile(const Seed& seed, const QJsonObject& a) {
    int filled = 0;
    for (const char* key : {"email", "birthday", "gender", "bio", "city"})
        filled += text(a, key).isEmpty() ? 0 : 1;
    // The photo is the sixth item that counts, after the five texts above.
    filled += photoOf(seed, a).isEmpty() ? 0 : 1;
    // Starts at 40 and adds 10 for each item filled, so six items reach 100. An account with an
    // email, a city and a photo has 40 + 30 = 70, and profile_completed stays 0 until none is
    // missing.
    const int percentage = 40 + filled * 10;
    // The status pill: instalments still due, or none.
    bool due = false;
    // One order with a non-empty "due" list is enough. Status and colour below both follow this
    // flag, so they change together; an account without orders is "Active".
    for (const QJsonValue& order : a["orders"].toArray())
        due = due || !order["due"].toArray().isEmpty();
    return {{"id", integer(a, "id")},
            {"profile_completed", percentage >= 100 ? 1 : 0},
            {"first_name", text(a, "first_name")},
            {"last_name", text(a, "last_name")},
            {"phone_code", text(a, "phone_code")},
            {"phone", text(a, "phone")},
            {"image", photoOf(seed, a)},
            {"coins", integer(a, "coins")},
            {"profile_completed_percentage", std::min(percentage, 100)},
            {"balance", a["balance"].toDouble()},
            {"status", due ? "Instalments due" : "Active"},
            {"color", due ? "orange" : "green"},
            {"google_play", seed.origin() + QStringLiteral("/pages/rate")},
            {"apple_store", seed.origin() + QStringLiteral("/pages/rate")},
            {"to_debt", 0}};
}

namespace {

// A service row of the course page: as a term, without lectures of its own.
QJsonObject serviceOfCourse(const Viewer& v, const QJsonObject& service, const QJsonObject& course) {
    // Reuses the term's row, so a service has the same members as a term on the course page. Its
    // is_online comes out false if the seed knows the id as a service.
    QJsonObject row = termOfCourse(v, service, course);
    row.insert("is_purchased", v.purchased("SubCourse", integer(service, "id")));
    return row;
}

// The course's attendance offer: a service whose id is 0, sold with the course's id.
QJsonObject attendanceOffer(const Viewer& v, const QJsonObject& course) {
    const int courseId = integer(course, "id");
    // Has the members of a term row that matter for selling, with an empty "classes" list and a
    // count of 0. Cart and purchases are asked with the course's id, because the row's own id of 0
    // would be the same for each course.
    return joined(
        {{"id", 0},
         {"course_id", courseId},
         {"name", QJsonObject{{"en", "Attendance at the study centre"}, {"ar", "الحضور في مركز الدراسة"}}},
         {"description", QJsonObject{{"en", "Join the lectures in person at the centre."},
                                     {"ar", "احضر المحاضرات شخصياً في المركز."}}},
         {"price", text(course, "attendance_price")},
         {"price_after_discount", text(course, "attendance_price")},
         {"attendance_price", text(course, "attendance_price")},
         {"discount_percentage", "0"},
         {"for_sale", 1},
         {"has_attendance", 1},
         {"in_cart", v.inCart("Attendance", courseId)},
         {"is_purchased", v.purchased("Attendance", courseId)},
         {"is_locked", 0},
         {"is_blocked", 0},
         {"lectures_count", 0},
         {"classes", QJsonArray()}},
        {});
}

QJsonObject videoOf(const QJsonObject& video, int purchased) {
    const int id = integer(video, "id");
    // Without a purchase the address is an empty text, but the name and duration still show. The
    // two progress members are starting values, which lectureDetails replaces with the user's own.
    return {{"id", id},
            {"name", name(video["name"])},
            {"url", purchased ? text(video, "url") : QString()},
            {"vimeo_uri", QStringLiteral("/videos/%1").arg(id)},
            {"thumbnail", QJsonValue::Null},
            {"duration", text(video, "duration")},
            {"current_duration", "00:00:00"},
            {"watch_percentage", 0},
            {"is_purchased", purchased},
            {"landscape", 1},
            {"files", QJsonArray()}};
}

} // namespace

QJsonObject courseDetails(const Viewer& v, const QJsonObject& c) {
    const Seed& seed = v.state.seed();
    const int id = integer(c, "id");
    // Terms and services are built by related functions but kept in separate lists; terms_count
    // covers the first list alone.
    QJsonArray terms, services;
    for (const QJsonValue& t : c["terms"].toArray())
        terms.append(termOfCourse(v, t.toObject(), c));
    for (const QJsonValue& s : c["services"].toArray())
        services.append(serviceOfCourse(v, s.toObject(), c));
    // The same condition as in addOns, so the attendance row appears both among the services and
    // among the add-ons, or in neither.
    if (integer(c, "has_attendance") == 1)
        services.append(attendanceOffer(v, c));
    // The thumbnail takes first() without a check, which holds because courseMedia returns one
    // entry for any course. The services occur twice in the record: as short rows in "add_ons" and
    // as full rows in "services".
    QJsonObject record = joined({{"is_purchased", v.purchased("Course", id)},
                                 {"for_sale", integer(c, "for_sale")},
                                 {"in_cart", v.inCart("Course", id)},
                                 {"is_favorite", v.favourite("course", id)},
                                 {"is_locked", integer(c, "is_locked")},
                                 {"is_blocked", 0},
                                 {"auto_intro", integer(c, "auto_intro")},
                                 {"duration", text(c, "duration")},
                                 {"terms_count", int(terms.size())},
                                 {"subscribers_count", integer(c, "subscribers_count")},
                                 {"thumbnail", courseMedia(seed, c).first()["url"]},
                                 {"cart_count", v.state.cartCount(v.cartOwner)},
                                 {"add_ons", addOns(c)},
                                 {"sub_courses", terms},
                                 {"services", services}},
                                {courseOffer(seed, c), placeOf(c), taughtBy(seed, c)});
    // These two are added just when the course has the member at all. One that is present but null
    // comes out as an empty text, since text() returns that for anything but a text.
    for (const char* key : {"intro_video", "whatsapp_link"})
        if (c.contains(QLatin1String(key)))
            record.insert(QLatin1String(key), text(c, key));
    return record;
}

QJsonObject subCourseDetails(const Viewer& v, const QJsonObject& term, const QJsonObject& course,
                             bool arabic) {
    const int id = integer(term, "id");
    const int courseId = integer(course, "id");
    QJsonArray lectures;
    for (const QJsonValue& l : term["lectures"].toArray())
        lectures.append(QJsonObject{{"id", integer(l.toObject(), "id")},
                                    {"name", name(l["name"])[arabic ? "ar" : "en"]},
                                    {"course_id", courseId},
                                    {"sub_course_id", id},
                                    {"price", text(l.toObject(), "price")},
                                    {"duration", text(l.toObject(), "duration")},
                                    {"in_cart", v.inCart("ClassCourse", integer(l.toObject(), "id"))}});
    const QJsonObject names = name(term["name"]);
    const QJsonObject courseNames = name(course["name"]);
    // The term's own names are plain texts here, in the caller's language.
    const char* language = arabic ? "ar" : "en";
    // Being in the cart and being purchased are each asked for twice, since the term and
    // attendance at it are sold separately: a user can hold one without the other.
    const QJsonObject sub{{"id", id},
                          {"course_id", courseId},
                          {"name", names[language]},
                          {"course_name", courseNames[language]},
                          {"for_sale", 1},
                          {"is_purchased", v.purchased("SubCourse", id)},
                          {"is_purchased_attendance", v.purchased("SubAttendance", id)},
                          {"has_attendance", integer(term, "has_attendance")},
                          {"in_cart", v.inCart("SubCourse", id)},
                          {"in_cart_attendance", v.inCart("SubAttendance", id)},
                          {"price", text(term, "price")},
                          {"price_after_discount", text(term, "price_after_discount")},
                          {"discount_percentage", text(term, "discount_percentage")},
                          {"attendance_price", text(term, "attendance_price")}};
    // in_cart is repeated beside the sub_course object that already has it, and both ask for the
    // same kind and id. The cart is counted by its owner, which the Viewer holds apart from the
    // user id.
    return {{"cart_count", v.state.cartCount(v.cartOwner)},
            {"in_cart", v.inCart("SubCourse", id)},
            {"is_favorite", v.favourite("sub_course", id)},
            {"sub_course", sub},
            {"lectures", lectures}};
}

QJsonArray commentThreads(const Seed& seed, int lectureId, bool arabic) {
    const char* language = arabic ? "ar" : "en";
    QJsonArray threads;
    // JSON object keys are texts, so lecture 41 is found under "41". A lecture without an entry
    // gives an empty list.
    for (const QJsonValue& thread : seed.comments[QString::number(lectureId)].toArray()) {
        QJsonArray comments;
        for (const QJsonValue& c : thread.toArray())
            comments.append(QJsonObject{{"id", integer(c.toObject(), "id")},
                                        {"message", c["message"][QLatin1String(language)].toString()},
                                        {"image", seed.pictureUrl(text(c.toObject(), "picture"))},
                                        {"date", c["date"][QLatin1String(language)].toString()}});
        // An empty thread is kept too, so the positions match the seed's; latestComment has to
        // step over such threads.
        threads.append(comments);
    }
    return threads;
}

namespace {

// The newest comment of the threads, which come oldest first: null when there is none.
QJsonValue latestComment(const QJsonArray& threads) {
    // Works by position and does not compare dates, so the seed's order matters. For threads [a,
    // b], [c] and an empty one, the result is c.
    for (qsizetype i = threads.size() - 1; i >= 0; --i) {
        const QJsonArray thread = threads.at(i).toArray();
        if (!thread.isEmpty())
            return thread.last();
    }
    return QJsonValue::Null;
}

} // namespace

QJsonObject lectureDetails(const Viewer& v, const QJsonObject& lecture, int termId, const QJsonObject& course,
                           bool arabic) {
    const int id = integer(lecture, "id");
    // Decided once for the lecture and used for its videos, notes, other files and quizzes. Buying
    // the lecture opens them together; the parts are not asked for one by one.
    const int purchased = v.purchased("ClassCourse", id);
    QJsonArray videos, notes, others;
    const auto seen = [&v](const char* kind, int item) {
        // Without a user id the answer is 0 and the state is not asked. The kind keeps notes and
        // other files apart, so the same id may occur in both.
        return v.userId && v.state.watched(v.userId, QLatin1String(kind), item) ? 1 : 0;
    };
    for (const QJsonValue& video : lecture["videos"].toArray()) {
        QJsonObject shown = videoOf(video.toObject(), purchased);
        const State::VideoProgress progress =
            v.state.videoProgress(v.userId, integer(video.toObject(), "id"));
        // Replaces the zero progress that videoOf filled in. These lines must stay after videoOf
        // and before the append, which puts a copy of the object into the list.
        shown["watch_percentage"] = progress.percentage;
        shown["current_duration"] = progress.reached;
        videos.append(shown);
    }
    for (const QJsonValue& n : lecture["notes"].toArray()) {
        const int noteId = integer(n.toObject(), "id");
        // The note is listed whether or not the lecture was bought; just its address is held back.
        // A note without a description shows its name there.
        notes.append(
            QJsonObject{{"id", noteId},
                        {"name", name(n["name"])},
                        {"description", name(n["description"].isUndefined() ? n["name"] : n["description"])},
                        {"url", purchased ? text(n.toObject(), "url") : QString()},
                        {"is_purchased", purchased},
                        {"is_watched", seen("note", noteId)},
                        {"can_share", 1}});
    }
    for (const QJsonValue& o : lecture["others"].toArray()) {
        const int otherId = integer(o.toObject(), "id");
        // The same rule for the address as for notes, but a different kind, "other", for having
        // seen it. The extension stays visible without a purchase.
        others.append(QJsonObject{{"id", otherId},
                                  {"name", name(o["name"])},
                                  {"ext", text(o.toObject(), "ext")},
                                  {"url", purchased ? text(o.toObject(), "url") : QString()},
                                  {"is_purchased", purchased},
                                  {"is_watched", seen("other", otherId)}});
    }
    // The rows come from lectureQuizRows and the run's state, not from the lecture's own "quizzes"
    // member, so an edit to this record alone does not change them.
    const QJsonArray quizzes =
        lectureQuizRows(v.state, v.userId, integer(course, "teacher_id"), id, purchased);
    // The lecture's own data sits in a nested object, while its lists are beside it at the top.
    // "comment" is a single comment or null, chosen from the threads in the caller's language; the
    // names here keep both languages.
    return {{"cart_count", v.state.cartCount(v.cartOwner)},
            {"lecture",
             QJsonObject{{"id", id},
                         {"course_id", integer(course, "id")},
                         {"sub_course_id", termId},
                         {"name", name(lecture["name"])},
                         {"description", name(lecture["description"].isUndefined() ? lecture["name"]
                                                                                   : lecture["description"])},
                         {"price", text(lecture, "price")},
                         {"for_sale", 1},
                         {"is_purchased", purchased},
                         {"is_blocked", 0},
                         {"is_locked", 0},
                         {"in_cart", v.inCart("ClassCourse", id)},
                         {"is_favorite", v.favourite("lecture", id)}}},
            {"videos", videos},
            {"notes", notes},
            {"quizzes", quizzes},
            {"others", others},
            {"comment", latestComment(commentThreads(v.state.seed(), id, arabic))}};
}

} // namespace sandbox
