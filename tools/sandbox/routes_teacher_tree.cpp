// The teacher's course tree: a course with its terms and services, a term with its lectures, a
// lecture with its elements, the current courses, their subscribers, and the changes of the tree
// (order, visibility, deletion) that the teacher's pages send, and the course form with its
// institutes and specialties.
#include "sandbox/records.h"
#include "sandbox/router.h"

#include <QDate>
#include <QTime>

#include <optional>

namespace sandbox {
namespace {

// A parameter that is missing or not a number gives 0, which then goes through the same lookup as
// any other id.
int queryId(const Call& c, const QString& key) {
    return c.request.queryValue(key).toInt();
}

// The answer whenever a lookup in the caller's tree finds nothing. It does not say whether the id
// is unknown or belongs to another teacher.
Reply notYours(const Call& c) {
    return refuse(c.say("This item is not one of your courses.", "هذا العنصر ليس من دوراتك."));
}

// An item is visible until it holds an explicit false: without "active", or with one that is not a
// boolean, it counts as shown.
bool shown(const QJsonObject& item) {
    return item["active"].toBool(true);
}

// "hh:mm:ss" of every duration given, added up.
QString totalDuration(const QStringList& durations) {
    // Summed in seconds and split again at the end: "01:30:00" and "00:45:30" are 5400 + 2730 =
    // 8130 seconds, which gives "02:15:30".
    int seconds = 0;
    for (const QString& d : durations) {
        const QTime t = QTime::fromString(d, QStringLiteral("hh:mm:ss"));
        // An empty or malformed text adds nothing instead of spoiling the sum. QTime holds a time
        // of day, so a single duration of 24 hours or more is not valid either.
        if (t.isValid())
            seconds += t.msecsSinceStartOfDay() / 1000;
    }
    // The hours are not wrapped at a day: 90000 seconds give "25:00:00". An empty list gives
    // "00:00:00".
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QJsonArray lecturesOf(const QJsonObject& sub) {
    return sub["lectures"].toArray();
}

// Counts the notes themselves, not the lectures that have some; a lecture without a "notes" list
// adds 0.
int notesIn(const QJsonArray& lectures) {
    int notes = 0;
    for (const QJsonValue& l : lectures)
        notes += int(l["notes"].toArray().size());
    return notes;
}

// The subscribers of the seed whose list `key` ("courses", "sub_courses", "lectures") names `id`.
QJsonArray subscribersOf(const Seed& seed, const char* key, int id) {
    QJsonArray out;
    // These come from the seed, not from the state's changeable tree, so edits to the tree do not
    // alter who is subscribed. Rows keep the seed's order.
    for (const QJsonValue& s : seed.teacherTree["subscribers"].toArray()) {
        const QJsonArray of = s[QLatin1String(key)].toArray();
        // The lists must hold ids as numbers: an id written there as text would not match the int.
        if (!of.contains(id))
            continue;
        // "services_numbers" is a text and counts all the subscriber's sub-courses, not just those
        // of the item asked about. "withdrawn_at" becomes an explicit null when there is no date,
        // so the key stays in the row.
        out.append(
            QJsonObject{{"first_name", s["first_name"]},
                        {"last_name", s["last_name"]},
                        {"services_numbers", QString::number(s["sub_courses"].toArray().size())},
                        {"phone_code", s["phone_code"]},
                        {"phone", s["phone"]},
                        {"date", s["date"]},
                        {"withdrawn_at", s["withdrawn_at"].isString() ? s["withdrawn_at"] : QJsonValue()}});
    }
    return out;
}

QJsonObject courseRow(const Seed& seed, const QJsonObject& course) {
    QJsonObject row = teacherSideCourse(seed, course, course["subscribers_count"].toInt());
    // Only a number in the course replaces the approval that teacherSideCourse has set; "active"
    // is written in any case.
    if (course["is_approved"].isDouble())
        row["is_approved"] = course["is_approved"];
    row["active"] = shown(course);
    return row;
}

QJsonObject subCourseRow(const TeacherTree::Found& at) {
    // Reads the course, the sub-course and the service flag of `at`, never its lecture, which is
    // why a caller may leave the lecture empty.
    QJsonObject row = teacherSideSubCourse(at.subCourse, at.course);
    // Terms and services share one row shape, and this flag is what tells them apart: true for a
    // term, false for a service.
    row["is_online"] = !at.service;
    row["active"] = shown(at.subCourse);
    // A service made without dates has none.
    for (const char* date : {"start_date", "end_date"})
        if (at.subCourse[QLatin1String(date)].toString().isEmpty())
            row[QLatin1String(date)] = QJsonValue::Null;
    return row;
}

QJsonObject lectureRow(const TeacherTree::Found& at, int place) {
    QJsonObject row = teacherSideLecture(at.lecture, at.subCourse, at.course);
    row["active"] = shown(at.lecture);
    // `place` counts from 0 and the client's order from 1, so the first lecture gets 1. The number
    // follows from the position in the list and is not read from the lecture.
    row["show_order"] = place + 1;
    return row;
}

// The elements of a lecture as the teacher's lecture page reads them.
QJsonObject lectureElements(const State& state, const TeacherTree::Found& at, int place) {
    const Seed& seed = state.seed();
    const QJsonObject& l = at.lecture;
    const int courseId = at.course["id"].toInt();
    const int lectureId = l["id"].toInt();
    // The members that all four kinds of element share; each loop below adds its own. "class_id"
    // is the id of the lecture.
    const auto common = [&](const QJsonObject& item) {
        return QJsonObject{{"id", item["id"].toInt()},
                           {"name", name(item["name"])},
                           {"course_id", courseId},
                           {"class_id", lectureId},
                           {"active", shown(item)}};
    };
    QJsonArray videos, notes, quizzes, others;
    for (const QJsonValue& v : l["videos"].toArray()) {
        QJsonObject row = common(v.toObject());
        row["url"] = v["url"];
        row["duration"] = v["duration"];
        // Missing flags have defaults: a video counts as compressed and not live, and a note
        // further down as shareable.
        row["is_compressed"] = v["is_compressed"].toInt(1);
        row["is_live"] = v["is_live"].toInt(0);
        // No views are counted per video: this is the number of subscribers of the lecture, so
        // each of its videos shows the same figure.
        row["watched_times"] = int(subscribersOf(seed, "lectures", lectureId).size());
        videos.append(row);
    }
    for (const QJsonValue& n : l["notes"].toArray()) {
        QJsonObject row = common(n.toObject());
        row["url"] = n["url"];
        row["can_share"] = n["can_share"].toInt(1);
        // Only a missing description falls back to the note's name; one that is present is used as
        // it stands.
        row["description"] = name(n["description"].isUndefined() ? n["name"] : n["description"]);
        notes.append(row);
    }
    for (const QJsonValue& q : l["quizzes"].toArray()) {
        QJsonObject row = common(q.toObject());
        // The lecture holds just the quiz's id and name, while its questions and published state
        // live in the quiz book. A quiz the book does not know is shown with 0 questions and as
        // unpublished.
        const Quiz* quiz = state.quizBook.quiz(q["id"].toInt());
        row["total_questions"] = quiz ? int(quiz->questions.size()) : 0;
        row["published"] = quiz && quiz->published;
        row["answered_questions"] = 0;
        row["mark"] = 0;
        quizzes.append(row);
    }
    for (const QJsonValue& o : l["others"].toArray()) {
        QJsonObject row = common(o.toObject());
        row["url"] = o["url"];
        row["ext"] = o["ext"];
        others.append(row);
    }
    // Despite its plural key, "lectures" holds a single row, that of the lecture asked for.
    return {{"notification_count", 0}, {"lectures", lectureRow(at, place)},
            {"videos", videos},        {"notes", notes},
            {"quizzes", quizzes},      {"others", others}};
}

// Where the lecture sits among its term's lectures.
int placeInTerm(const TeacherTree::Found& at) {
    const QJsonArray lectures = lecturesOf(at.subCourse);
    // Compares the ids as JSON values, so both must be of the same kind. Without a match the
    // result is 0, the same as for the first lecture.
    for (qsizetype i = 0; i < lectures.size(); ++i)
        if (lectures[i]["id"] == at.lecture["id"])
            return int(i);
    return 0;
}

QString itemType(const Call& c) {
    return c.request.queryValue(QStringLiteral("type"));
}

// A member of a JSON body as text: a text as it is, a number in its shortest form.
QString bodyText(const Call& c, const char* key) {
    const QJsonValue v = c.request.body.value(QLatin1String(key));
    // 12.50 becomes "12.5" and 40 becomes "40". A missing member gives an empty text, which
    // refusedForm takes as not filled in.
    if (v.isDouble())
        return QString::number(v.toDouble());
    return v.toString();
}

int bodyInt(const Call& c, const char* key) {
    const QJsonValue v = c.request.body.value(QLatin1String(key));
    // Booleans are not read as numbers: a true gives 0, so flags such as "is_service" have to
    // arrive as 1 or "1".
    return v.isDouble() ? int(v.toInteger()) : v.toString().toInt();
}

// The percentage the discount takes off the price, rounded; "0" without one.
QString discountPercentage(const QString& price, const QString& discount) {
    // `discount` is the price after the discount, not the amount taken off: a price of 40 reduced
    // to 30 gives (1 - 30 / 40) * 100, so "25".
    const double full = price.toDouble();
    const double cut = discount.toDouble();
    // Besides a missing discount this catches texts that are not numbers, which read as 0, and
    // keeps the division away from a zero price. A reduced price equal to or above the full one is
    // no discount.
    if (full <= 0 || cut <= 0 || cut >= full)
        return QStringLiteral("0");
    return QString::number(qRound((1 - cut / full) * 100));
}

// The date part of a "yyyy-MM-dd 00:00:00" the forms send, as the seed holds it.
QString dayOf(const QString& sent) {
    // "2025-03-01 00:00:00" becomes "2025-03-01"; a date sent without a time passes unchanged.
    return sent.left(10);
}

// The fields of a term or service that its form sends, in the seed's shape.
QJsonObject subCourseFields(const Call& c) {
    const QString price = bodyText(c, "price");
    const QString discount = bodyText(c, "price_after_discount");
    // A discount of "0" means none. For a price of "40" the stored price after discount is then
    // "40", while the percentage is worked out from the "0" itself and is "0" too.
    QJsonObject fields{
        {"name", QJsonObject{{"en", bodyText(c, "name_en")}, {"ar", bodyText(c, "name_ar")}}},
        {"description",
         QJsonObject{{"en", bodyText(c, "description_en")}, {"ar", bodyText(c, "description_ar")}}},
        {"price", price},
        {"price_after_discount", discount == u"0" ? price : discount},
        {"discount_percentage", discountPercentage(price, discount)},
        {"has_attendance", bodyInt(c, "has_attendance")},
        {"attendance_price", bodyText(c, "attendance_price")},
    };
    // Each date is included only when the form sends it, so that an absent one is not turned into
    // an empty text. On the way out subCourseRow shows an empty date as null.
    if (c.request.body.contains(QStringLiteral("start_date")))
        fields["start_date"] = dayOf(bodyText(c, "start_date"));
    if (c.request.body.contains(QStringLiteral("end_date")))
        fields["end_date"] = dayOf(bodyText(c, "end_date"));
    return fields;
}

// What a form must send: a name and a price; a term its two dates, the end after the start.
std::optional<Reply> refusedForm(const Call& c, bool term) {
    // An empty result means the form is accepted; otherwise the caller returns the reply held. A
    // name in either language is enough.
    if (bodyText(c, "name_en").isEmpty() && bodyText(c, "name_ar").isEmpty())
        return refuse(c.say("The name field is required.", "حقل الاسم مطلوب."));
    if (bodyText(c, "price").isEmpty())
        return refuse(c.say("The price field is required.", "حقل السعر مطلوب."));
    // Services and lectures have no dates to check, so their routes pass false and stop here.
    if (!term)
        return std::nullopt;
    // A missing or unreadable date parses to an invalid QDate and is refused. So is a term that
    // ends on the day it starts.
    const QDate start = QDate::fromString(dayOf(bodyText(c, "start_date")), Qt::ISODate);
    const QDate end = QDate::fromString(dayOf(bodyText(c, "end_date")), Qt::ISODate);
    if (!start.isValid() || !end.isValid() || end <= start)
        return refuse(c.say("The term needs a start date and a later end date.",
                            "يحتاج الفصل إلى تاريخ بداية وتاريخ نهاية بعده."));
    return std::nullopt;
}

QJsonObject lectureFields(const Call& c) {
    // Just what the form edits. The duration and the element lists are left out on purpose, so an
    // update does not send empty ones; create_class adds them for a new lecture.
    return {{"name", QJsonObject{{"en", bodyText(c, "name_en")}, {"ar", bodyText(c, "name_ar")}}},
            {"price", bodyText(c, "price")}};
}

// The institutes a teacher may make courses in: his seed's "course_institutes", else those he
// teaches at.
QList<int> institutesOf(const Seed& seed, int teacherId) {
    const QJsonObject teacher = seed.teacher(teacherId);
    QList<int> ids;
    for (const QJsonValue& id : teacher["course_institutes"].toArray())
        ids.append(id.toInt());
    // The fallback applies only when the teacher's own list is missing or empty; the two sources
    // are never merged.
    if (ids.isEmpty())
        for (const QJsonValue& c : teacher["categories"].toArray())
            ids.append(c["second_category_id"].toInt());
    return ids;
}

QJsonObject categoryNode(const Seed& seed, const QJsonObject& node, int mediaId) {
    return {{"id", node["id"].toInt()},
            {"name", name(node["name"])},
            {"has_media", true},
            {"media", QJsonArray{media(seed, mediaId, node["picture"].toString())}}};
}

// The teacher's institutes, each with its specialties, in the catalogue's order.
QJsonArray currentCategories(const Seed& seed, int teacherId) {
    const QList<int> open = institutesOf(seed, teacherId);
    QJsonArray out;
    // Walks the catalogue rather than the teacher's list, which fixes the order. An id listed
    // twice still gives one institute, and one the catalogue lacks gives none.
    for (const QJsonValue& first : seed.categories)
        for (const QJsonValue& second : first["second"].toArray()) {
            const int id = second["id"].toInt();
            if (!open.contains(id))
                continue;
            // The media id is derived from the category's own: institute 12 gets 8012. Specialties
            // below follow the same rule.
            QJsonObject institute = categoryNode(seed, second.toObject(), 8000 + id);
            institute["first_category_id"] = first["id"].toInt();
            QJsonArray specialties;
            for (const QJsonValue& third : second["third"].toArray()) {
                QJsonObject specialty = categoryNode(seed, third.toObject(), 8000 + third["id"].toInt());
                // Each specialty repeats the ids of both its parents, so the client can place it
                // without the tree around it.
                specialty["second_category_id"] = id;
                specialty["first_category_id"] = first["id"].toInt();
                specialties.append(specialty);
            }
            institute["third_categories"] = specialties;
            out.append(institute);
        }
    return out;
}

// The first-level category of institute `second` whose specialties hold `third`; none when the
// pair is not one of them.
std::optional<int> firstCategoryOf(const QJsonArray& institutes, int second, int third) {
    // Expects the array that currentCategories builds, since it reads "third_categories" and
    // "first_category_id" from it. Both ids must match: a specialty listed under another institute
    // is not found.
    for (const QJsonValue& institute : institutes)
        if (institute["id"].toInt() == second)
            for (const QJsonValue& specialty : institute["third_categories"].toArray())
                if (specialty["id"].toInt() == third)
                    return institute["first_category_id"].toInt();
    return std::nullopt;
}

// The course form as the client sends it, a multipart body: the fields of a new course (without
// "course_id") or of a change of one, and the picture and intro as file parts when new ones were
// picked (an empty text field keeps the course's own).
Reply saveCourse(Call& c) {
    // All the fields are gathered and checked first, and the tree is written by a single call near
    // the end, so a refusal on the way leaves the course tree as it was.
    const QJsonObject& f = c.request.body;
    // Values are read as texts only, since form fields arrive that way; a JSON number here would
    // give an empty text.
    const auto field = [&f](const char* key) { return f[QLatin1String(key)].toString().trimmed(); };
    std::optional<int> id;
    if (f.contains("course_id")) {
        // Once "course_id" is present the request is a change. A value that is no number is
        // refused rather than taken as a new course, and the course must be in the caller's own
        // tree.
        bool number = false;
        id = field("course_id").toInt(&number);
        if (!number || !c.state.teacherTree.course(c.caller.userId, *id))
            return notYours(c);
    }
    const QString nameEn = field("name_en");
    const QString nameAr = field("name_ar");
    if (nameEn.isEmpty() && nameAr.isEmpty())
        return refuse(c.say("The course name is required.", "اسم الكورس مطلوب."));
    const QString price = field("price");
    bool priced = false;
    // Parsed only to see that it is a number; the text is stored as sent. An empty price fails
    // here too.
    price.toDouble(&priced);
    if (!priced)
        return refuse(c.say("The price is required.", "السعر مطلوب."));
    const int second = field("second_category_id").toInt();
    const int third = field("third_category_id").toInt();
    // The first-level category is derived, not taken from the form, and the lookup runs over the
    // teacher's own institutes. That makes it the check that he may use this institute and that
    // the specialty belongs to it.
    const std::optional<int> first =
        firstCategoryOf(currentCategories(c.state.seed(), c.caller.userId), second, third);
    if (!first)
        return refuse(c.say("Choose one of your institutes and its specialty.", "اختر أحد معاهدك وتخصصه."));

    // A name given in one language fills the other: with only "Algebra" in English, both become
    // "Algebra". Descriptions are not filled in like that and keep their surrounding spaces.
    QJsonObject fields{{"name", QJsonObject{{"en", nameEn.isEmpty() ? nameAr : nameEn},
                                            {"ar", nameAr.isEmpty() ? nameEn : nameAr}}},
                       {"description", QJsonObject{{"en", f["description_en"].toString()},
                                                   {"ar", f["description_ar"].toString()}}},
                       {"price", price},
                       {"first_category_id", *first},
                       {"second_category_id", second},
                       {"third_category_id", third},
                       {"has_attendance", field("has_attendance") == u"1" ? 1 : 0},
                       {"attendance_price", field("attendance_price")}};
    QString after = field("price_after_discount");
    // An empty or non-numeric text reads as 0 and so also means no discount. The percentage below
    // then compares two equal prices and gives "0"; a price of "50" reduced to "35" gives "30".
    if (after.toDouble() <= 0)
        after = price; // "0": no discount
    fields["price_after_discount"] = after;
    fields["discount_percentage"] = discountPercentage(price, after);
    const QString link = field("whatsapp_link");
    // An empty link is stored as null, so clearing the field on an edit removes the old link.
    fields["whatsapp_link"] = link.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(link);
    for (const FormPart& part : c.request.files) {
        // The client's part names are mapped to the seed's keys. Parts with other names are
        // skipped without an error, and of two parts with the same name the later one wins.
        const char* key = part.name == u"image"         ? "picture_url"
                          : part.name == u"intro_video" ? "intro_video"
                                                        : nullptr;
        if (!key)
            continue;
        // What keepUpload returns is stored in the course, not the file itself. The first file
        // that cannot be kept ends the request.
        const std::optional<QString> kept = c.state.keepUpload(part);
        if (!kept)
            return refuse(c.say("The file could not be kept.", "تعذر حفظ الملف."));
        fields[QLatin1String(key)] = *kept;
    }
    // Has to follow the loop, which is what puts the two keys in. On an edit a missing key is
    // fine: no new file was picked.
    if (!id && (!fields.contains("picture_url") || !fields.contains("intro_video")))
        return refuse(
            c.say("A new course needs its picture and its intro.", "الكورس الجديد يحتاج إلى صورة ومقدمة."));
    // An empty `id` asks for a new course, and the result is the id to read back either way.
    const std::optional<int> saved = c.state.teacherTree.saveCourse(c.caller.userId, id, fields);
    if (!saved)
        return notYours(c);
    // The reply is built from the course as the tree now holds it, not from `fields`, which lacks
    // whatever the form does not send.
    return ok(courseRow(c.state.seed(), *c.state.teacherTree.course(c.caller.userId, *saved)),
              c.say("The course was saved.", "تم حفظ الكورس."));
}

} // namespace

// Lookups and changes in the teacher tree pass c.caller.userId along with the item's id, so a
// handler reaches only the caller's own items. Keep that in a new route: the id from the request
// does not prove ownership by itself.
void addTeacherTreeRoutes(Router& r) {
    r.add("GET", "teacher/current_courses", Access::Teacher, [](Call& c) {
        QJsonArray out;
        for (const QJsonObject& course : c.state.teacherTree.coursesOf(c.caller.userId))
            out.append(courseRow(c.state.seed(), course));
        return ok(out);
    });
    r.add("GET", "teacher/course/details", Access::Teacher, [](Call& c) {
        const auto course = c.state.teacherTree.course(c.caller.userId, queryId(c, "course_id"));
        if (!course)
            return notYours(c);
        return ok(courseRow(c.state.seed(), *course));
    });
    r.add("GET", "teacher/sub_courses", Access::Teacher, [](Call& c) {
        const auto course = c.state.teacherTree.course(c.caller.userId, queryId(c, "course_id"));
        if (!course)
            return notYours(c);
        QJsonArray rows;
        int notes = 0;
        // Terms come before services in the reply, and the name of the list is what sets the
        // service flag. The empty braces stand for the lecture, which subCourseRow does not read.
        for (const char* list : {"terms", "services"})
            for (const QJsonValue& s : (*course)[QLatin1String(list)].toArray()) {
                rows.append(subCourseRow({*course, s.toObject(), {}, qstrcmp(list, "services") == 0}));
                // Notes are added up over both lists, while the subscriber count and the duration
                // below are taken from the course record as they stand.
                notes += notesIn(lecturesOf(s.toObject()));
            }
        return ok(QJsonObject{{"subscribers_count", (*course)["subscribers_count"].toInt()},
                              {"notes_count", notes},
                              {"duration", (*course)["duration"].toString()},
                              {"sub_courses", rows}});
    });
    r.add("GET", "teacher/sub_course/details", Access::Teacher, [](Call& c) {
        const auto at = c.state.teacherTree.subCourse(c.caller.userId, queryId(c, "sub_course_id"));
        if (!at)
            return notYours(c);
        return ok(subCourseRow(*at));
    });
    r.add("GET", "teacher/classes", Access::Teacher, [](Call& c) {
        const auto at = c.state.teacherTree.subCourse(c.caller.userId, queryId(c, "sub_course_id"));
        if (!at)
            return notYours(c);
        const QJsonArray lectures = lecturesOf(at->subCourse);
        QJsonArray rows;
        QStringList durations;
        // Counted by index because lectureRow needs the position for its "show_order".
        for (qsizetype i = 0; i < lectures.size(); ++i) {
            rows.append(lectureRow({at->course, at->subCourse, lectures[i].toObject(), at->service}, int(i)));
            durations.append(lectures[i]["duration"].toString());
        }
        // Here the count and the duration are worked out, from the subscriber lists and from the
        // lectures, instead of being read from the sub-course.
        const int subscribers =
            int(subscribersOf(c.state.seed(), "sub_courses", at->subCourse["id"].toInt()).size());
        return ok(QJsonObject{{"subscribers_count", subscribers},
                              {"notes_count", notesIn(lectures)},
                              {"duration", totalDuration(durations)},
                              {"lectures", rows}});
    });
    r.add("GET", "teacher/class/details", Access::Teacher, [](Call& c) {
        const auto at = c.state.teacherTree.lecture(c.caller.userId, queryId(c, "class_id"));
        if (!at)
            return notYours(c);
        return ok(lectureElements(c.state, *at, placeInTerm(*at)));
    });

    r.add("GET", "teacher/courses/subscribers", Access::Teacher, [](Call& c) {
        const auto course = c.state.teacherTree.course(c.caller.userId, queryId(c, "course_id"));
        if (!course)
            return notYours(c);
        QJsonObject row = courseRow(c.state.seed(), *course);
        // This record names its course in the caller's language only.
        row["name"] = (*course)["name"][QLatin1String(c.arabic() ? "ar" : "en")].toString();
        const QJsonArray subscribers = subscribersOf(c.state.seed(), "courses", (*course)["id"].toInt());
        row["subscribers"] = subscribers;
        // Replaces the figure courseRow took from the course record, so the count matches the list
        // sent with it.
        row["subscribers_count"] = subscribers.size();
        return ok(row);
    });
    r.add("GET", "teacher/courses/sub_course_subscribers", Access::Teacher, [](Call& c) {
        const auto at = c.state.teacherTree.subCourse(c.caller.userId, queryId(c, "sub_course_id"));
        if (!at)
            return notYours(c);
        QJsonObject row = subCourseRow(*at);
        // The category is a property of the course, so it is read from there and not from the
        // sub-course.
        row["second_category_name"] =
            secondCategoryName(c.state.seed(), at->course["second_category_id"].toInt());
        const QJsonArray subscribers =
            subscribersOf(c.state.seed(), "sub_courses", at->subCourse["id"].toInt());
        row["subscribers"] = subscribers;
        row["subscribers_count"] = subscribers.size();
        return ok(row);
    });
    r.add("GET", "teacher/courses/class_subscribers", Access::Teacher, [](Call& c) {
        const auto at = c.state.teacherTree.lecture(c.caller.userId, queryId(c, "class_id"));
        if (!at)
            return notYours(c);
        QJsonObject row = lectureRow(*at, placeInTerm(*at));
        row["second_category_name"] =
            secondCategoryName(c.state.seed(), at->course["second_category_id"].toInt());
        // A lecture without a description shows its name instead, as the notes of a lecture do.
        row["description"] =
            name(at->lecture["description"].isUndefined() ? at->lecture["name"] : at->lecture["description"]);
        const QJsonArray subscribers = subscribersOf(c.state.seed(), "lectures", at->lecture["id"].toInt());
        row["subscribers"] = subscribers;
        row["subscribers_count"] = subscribers.size();
        return ok(row);
    });

    r.add("GET", "teacher/current_categories", Access::Teacher, [](Call& c) {
        // For an edit, the course named is one of the teacher's.
        if (c.request.query.hasQueryItem(QStringLiteral("course_id")) &&
            !c.state.teacherTree.course(c.caller.userId, queryId(c, "course_id")))
            return notYours(c);
        // The "course_id" is only checked: the list is the same with or without it.
        return ok(currentCategories(c.state.seed(), c.caller.userId));
    });
    // One route for new and changed courses alike; saveCourse tells them apart by "course_id".
    r.add("POST", "teacher/courses/update", Access::Teacher, saveCourse);

    // A form: "type" and "order_array[i]" from 0 up, the ids of one list in their new order.
    r.add("POST", "teacher/courses/show_order", Access::Teacher, [](Call& c) {
        const QString type = c.request.body.value(QStringLiteral("type")).toString();
        QList<int> ids;
        // The loop has no upper bound and ends at the first index missing. With order_array[0],
        // [1] and [3] sent, only the first two ids are read.
        for (int i = 0;; ++i) {
            const QJsonValue v = c.request.body.value(QStringLiteral("order_array[%1]").arg(i));
            if (v.isUndefined())
                break;
            ids.append(v.isDouble() ? int(v.toInteger()) : v.toString().toInt());
        }
        // Quiz items are tried first, as the tree does not order them. Any reply from there, a
        // refusal included, ends the request; an empty result passes the type on to the tree.
        if (const std::optional<Reply> quiz = quizItemOrder(c, type, ids))
            return *quiz;
        if (!c.state.teacherTree.reorder(c.caller.userId, type, ids))
            return refuse(c.say("The order could not be saved.", "تعذر حفظ الترتيب."));
        return ok(QJsonObject{}, c.say("The order was saved.", "تم حفظ الترتيب."));
    });
    r.add("GET", "teacher/change_status", Access::Teacher, [](Call& c) {
        // The request names only the item, not the state wanted, so sending it again flips the
        // item once more.
        if (!c.state.teacherTree.flip(c.caller.userId, itemType(c), queryId(c, "id")))
            return notYours(c);
        return ok(QJsonObject{}, c.say("The visibility was changed.", "تم تغيير الظهور."));
    });
    r.add("GET", "teacher/delete_item", Access::Teacher, [](Call& c) {
        // The same order as for show_order: the quiz side answers for its own types, and the tree
        // handles the rest.
        if (const std::optional<Reply> quiz = quizItemDelete(c, itemType(c), queryId(c, "id")))
            return *quiz;
        if (!c.state.teacherTree.remove(c.caller.userId, itemType(c), queryId(c, "id")))
            return notYours(c);
        return ok(QJsonObject{}, c.say("Deleted successfully.", "تم الحذف بنجاح."));
    });

    // The term and lecture forms: JSON bodies; the reply is the record as the tree pages read it.
    r.add("POST", "teacher/courses/create_sub_course", Access::Teacher, [](Call& c) {
        // Decides both which checks apply, since a service needs no dates, and which of the
        // course's lists the record joins.
        const bool service = bodyInt(c, "is_service") == 1;
        if (const auto refused = refusedForm(c, !service))
            return *refused;
        QJsonObject record = subCourseFields(c);
        // Added here and not in subCourseFields, because an update uses those fields too and must
        // not send an empty lecture list.
        record["lectures"] = QJsonArray{};
        TeacherTree& tree = c.state.teacherTree;
        const auto id = tree.addSubCourse(c.caller.userId, bodyInt(c, "course_id"), record, service);
        if (!id)
            return notYours(c);
        // Read back by its new id, since the row needs the course around the record as well.
        return ok(subCourseRow(*tree.subCourse(c.caller.userId, *id)),
                  c.say("The term was created.", "تم إنشاء الفصل."));
    });
    r.add("POST", "teacher/courses/update_sub_course", Access::Teacher, [](Call& c) {
        const int id = bodyInt(c, "sub_course_id");
        TeacherTree& tree = c.state.teacherTree;
        // Looked up before the form is checked: it proves ownership, and only the stored record
        // tells whether this is a term or a service.
        const auto before = tree.subCourse(c.caller.userId, id);
        if (!before)
            return notYours(c);
        const bool datesSent = c.request.body.contains(QStringLiteral("start_date"));
        // A term's form may leave its dates out to keep them. Once "start_date" is sent, both
        // dates must be valid and in order.
        if (const auto refused = refusedForm(c, !before->service && datesSent))
            return *refused;
        tree.updateSubCourse(c.caller.userId, id, subCourseFields(c));
        return ok(subCourseRow(*tree.subCourse(c.caller.userId, id)),
                  c.say("The term was updated.", "تم تعديل الفصل."));
    });
    r.add("POST", "teacher/courses/create_class", Access::Teacher, [](Call& c) {
        if (const auto refused = refusedForm(c, false))
            return *refused;
        QJsonObject record = lectureFields(c);
        // Members the form does not send. A new lecture has no elements, and its zero duration
        // adds nothing to the term's total.
        record["duration"] = "00:00:00";
        for (const char* list : {"videos", "notes", "quizzes", "others"})
            record[QLatin1String(list)] = QJsonArray{};
        TeacherTree& tree = c.state.teacherTree;
        const auto id = tree.addLecture(c.caller.userId, bodyInt(c, "sub_course_id"), record);
        if (!id)
            return notYours(c);
        // Read back after the insert so that placeInTerm finds the lecture in its term and
        // "show_order" comes out right.
        const auto at = tree.lecture(c.caller.userId, *id);
        return ok(lectureRow(*at, placeInTerm(*at)), c.say("The lecture was created.", "تم إنشاء المحاضرة."));
    });
    r.add("POST", "teacher/courses/update_class", Access::Teacher, [](Call& c) {
        // The form is checked before ownership here, so a bad form is reported first even when the
        // lecture is not the caller's.
        if (const auto refused = refusedForm(c, false))
            return *refused;
        const int id = bodyInt(c, "class_id");
        TeacherTree& tree = c.state.teacherTree;
        if (!tree.updateLecture(c.caller.userId, id, lectureFields(c)))
            return notYours(c);
        const auto at = tree.lecture(c.caller.userId, id);
        return ok(lectureRow(*at, placeInTerm(*at)), c.say("The lecture was updated.", "تم تعديل المحاضرة."));
    });

    r.add("GET", "teacher/active_classes/delete", Access::Teacher, [](Call& c) {
        const int id = queryId(c, "active_class_id");
        bool held = false;
        // This list still contains classes deleted earlier, so being in it shows ownership only.
        // The set checked next is what makes a second delete of the same class fail.
        for (const QJsonValue& a : c.state.activeClassesOf(c.caller.userId))
            held = held || a["id"].toInt() == id;
        if (!held || c.state.deletedActiveClasses.contains(id))
            return notYours(c);
        // The class is only marked by its id; the teacher's home and class list skip the ids in
        // this set.
        c.state.deletedActiveClasses.insert(id);
        return ok(QJsonObject{}, c.say("The class was deleted.", "تم حذف الحصة."));
    });
}

} // namespace sandbox
