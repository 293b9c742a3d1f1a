// Reading a large student home reply into records, against decoding the same bytes alone: with Qt's
// decoder, and with simdjson's own DOM parse (the floor a reader built on it can reach).
#include "models/home.h"
#include "models/json_value.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <simdjson.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

namespace {

// Builds one course object as JSON text, with the media and add-on lists made first and then
// inserted whole. The index makes ids and names differ from course to course: course 3 gets media
// 30 to 37 and add-ons 30 to 33.
QByteArray courseJson(int i) {
    QByteArray media;
    for (int m = 0; m < 8; ++m) {
        // A single arg call replaces every %1, so the id also lands in the name and in both of the
        // media's own URLs.
        media += QStringLiteral(
                     R"({"id": %1, "name": "cover-%1", "url": "https://cdn.example.com/media/%1/cover.png",
"thumb": "https://cdn.example.com/media/%1/thumb.png", "icon": "https://cdn.example.com/icons/png.svg",
"formated_size": "245 KB"})")
                     .arg(i * 10 + m)
                     .toUtf8();
        // No comma after the last element, since JSON does not allow a trailing one.
        media += m < 7 ? "," : "";
    }
    QByteArray addOns;
    for (int a = 0; a < 4; ++a) {
        // The first arg fills %1 with the add-on's id, and the second fills %2 with the id of the
        // course that holds it.
        addOns += QStringLiteral(R"({"id": %1, "name": {"ar": "مذكرة مطبوعة", "en": "Printed notes %1"},
"description": {"ar": "توصيل للمنزل خلال يومين", "en": "Delivered home within two days"}, "price": "3.000",
"is_online": false, "active": true, "course_id": %2, "for_sale": 1, "discount_percentage": "0"})")
                      .arg(i * 10 + a)
                      .arg(i)
                      .toUtf8();
        addOns += a < 3 ? "," : "";
    }
    // The index goes in first, which leaves %2 and %3 as the lowest markers. The two lists then go
    // in through one call, which does not search the inserted text for further markers.
    return QStringLiteral(
               R"({"id": %1, "is_purchased": 0, "for_sale": 1, "name": {"ar": "الجبر %1", "en": "Algebra %1"},
"add_ons": [%2], "teacher_image": "https://cdn.example.com/teachers/12.jpg", "discount_percentage": 15,
"description": {"ar": "أساسيات الجبر والمعادلات والمتباينات", "en": "Foundations of algebra, equations and inequalities"},
"price": "20.000", "price_after_discount": "17.000", "teacher_id": 12, "second_category_id": 3,
"third_category_id": 9, "first_category_id": 1, "semester_id": 2, "parent_id": null, "is_locked": 0,
"is_blocked": 0, "active": true, "is_featured": 1, "is_recommended": 0,
"created_at": "2026-01-10T08:30:00.000000Z", "updated_at": "2026-02-01 10:00:00",
"second_category_name": {"ar": "الصف العاشر", "en": "Grade 10"}, "teacher_first_name": "Huda",
"teacher_last_name": "Salem", "is_favorite": 0, "in_cart": 1, "has_media": true, "media": [%3]})")
        .arg(i)
        .arg(QString::fromUtf8(addOns), QString::fromUtf8(media))
        .toUtf8();
}

// Wraps the courses in the reply's envelope, under "data". The separator is written only between
// courses, so a count of zero still gives a valid empty array.
QByteArray homeReply(int courses) {
    QByteArray list;
    for (int i = 0; i < courses; ++i) {
        list += courseJson(i);
        list += i + 1 < courses ? ",\n" : "";
    }
    return R"({"success": true, "message": "", "data": {"cart_count": 2, "notification_count": 5,
"installment_count": 1, "status": "", "color": "green", "to_debt": 0, "stories": [], "packages": [],
"courses": [)" +
           list +
           R"(], "teachers": [], "slides": ["https://cdn.example.com/slides/1.jpg"], "coupons": [],
"my_subscriptions": []}})";
}

// The best time of each piece of work over `rounds` rounds, in microseconds. A round runs every piece
// once, so that a busy moment of the machine weighs on all of them alike.
std::vector<double> best(int rounds, const std::vector<std::function<void()>>& work) {
    // Starting from the largest double lets the first round's time replace it without a special
    // case.
    std::vector<double> times(work.size(), std::numeric_limits<double>::max());
    for (int r = 0; r < rounds; ++r) {
        for (size_t i = 0; i < work.size(); ++i) {
            QElapsedTimer t;
            t.start();
            work[i]();
            // The minimum is kept because interruptions can only lengthen a run. Nanoseconds
            // divided by 1000 give microseconds.
            times[i] = std::min(times[i], t.nsecsElapsed() / 1000.0);
        }
    }
    return times;
}

} // namespace

int main() {
    const QByteArray bytes = homeReply(500);
    const std::optional<models::JsonValue> parsed = models::JsonValue::parse(bytes);
    // The pieces of work below dereference the parse result and its "data" member unchecked, which
    // holds because the same bytes pass here first.
    if (!parsed || !parsed->member(u"data"))
        return 1;
    // Parsed once outside the clock, so the mapping-only piece below times nothing but the
    // mapping.
    const models::JsonValue data = *parsed->member(u"data");
    // A mapping that dropped courses would look fast, so the count is confirmed before anything is
    // timed.
    if (models::home::Home::fromJson(data).courses.size() != 500)
        return 1;

    // Each piece adds something from its result here, and the exit code depends on the sum, so the
    // compiler cannot discard the work as unused.
    qsizetype sink = 0;
    // Shared by all rounds, so its buffers are allocated early and then reused; the best time
    // reflects a warm parser.
    simdjson::dom::parser simdjsonParser;
    // The order of this list fixes the meaning of the indices read from t below, so a piece added
    // or moved here must be matched there.
    const std::vector<double> t =
        best(50, {[&] { sink += QJsonDocument::fromJson(bytes).object().size(); },
                  [&] {
                      simdjson::dom::element root;
                      // Given a plain pointer and length, simdjson by default first copies the
                      // input into a padded buffer of its own, and that copy is part of this time.
                      if (simdjsonParser.parse(bytes.constData(), size_t(bytes.size())).get(root) ==
                          simdjson::SUCCESS)
                          sink += root.is_object() ? 1 : 0;
                  },
                  [&] { sink += models::JsonValue::parse(bytes)->isObject() ? 1 : 0; },
                  [&] { sink += models::home::Home::fromJson(data).courses.size(); },
                  [&] {
                      // Held in a local so that the parsed reply outlives the mapping that reads
                      // from it.
                      const models::JsonValue reply = *models::JsonValue::parse(bytes);
                      sink += models::home::Home::fromJson(*reply.member(u"data")).courses.size();
                  }});
    const double qtParse = t[0];
    const double simdjsonParse = t[1];
    const double parse = t[2];
    const double map = t[3];
    // Timed as a piece of its own, not summed from the two best times, which may come from
    // different rounds.
    const double both = t[4];

    std::printf("home reply: %.2f MB, 500 courses, each with 8 media and 4 add-ons\n", bytes.size() / 1e6);
    std::printf("QJsonDocument::fromJson (baseline)  %9.0f us\n", qtParse);
    std::printf("simdjson DOM parse (baseline)       %9.0f us\n", simdjsonParse);
    std::printf("JsonValue::parse                    %9.0f us\n", parse);
    std::printf("Home::fromJson (mapping)            %9.0f us\n", map);
    std::printf("parse and mapping                   %9.0f us\n", both);
    // Below 1 means that filling the records costs less than Qt's decoding alone: 3000 us against
    // 4000 us would print 0.75.
    std::printf("parse and mapping / QJsonDocument   %9.2f   (target < 1)\n", both / qtParse);
    std::printf("parse and mapping / simdjson DOM    %9.2f   (target < 3)\n", both / simdjsonParse);
    std::printf("mapping / parse                     %9.2f\n", map / parse);
    return sink > 0 ? 0 : 1;
}
