/*
 * Builds server replies for the course, term and lecture pages as JSON text, and provides the
 * fixture that tests of those pages start from. The small builders nest: nameOf() and lectureRow()
 * fill the larger records, and courseEnvelope() wraps a finished record as a full reply. Ids are
 * computed from positions, so a test can predict them without parsing the text. Values are pasted
 * in without escaping, so callers must pass text that is already valid inside JSON.
 */
#pragma once

#include "../network/network_fixture.h"

#include "Controller/course_controller.h"
#include "Controller/home_controller.h"
#include "Controller/keep_registered.h"
#include "models/name_model.h"
#include "router/app_wiring.h"

namespace testing {

// `data` goes in unquoted and must be a complete JSON value. For example, ("null", false) gives
// success false, message "Not now" and data null.
inline QByteArray courseEnvelope(const QByteArray& data, bool success = true) {
    return "{\"success\":" + QByteArray(success ? "true" : "false") + ",\"message\":\"" +
           QByteArray(success ? "" : "Not now") + "\",\"data\":" + data + "}";
}

// A quote or backslash in either name would break the surrounding record.
inline QByteArray nameOf(const QByteArray& en, const QByteArray& ar) {
    return "{\"en\":\"" + en + "\",\"ar\":\"" + ar + "\"}";
}

// A lecture of `lecture`, `perTerm` a term.
inline QByteArray lectureRow(int id, int termId, int courseId, int inCart = 0) {
    // Ids and flags are written as numbers, but the price as a quoted string, as in the other
    // records here.
    return "{\"id\":" + QByteArray::number(id) + ",\"course_id\":" + QByteArray::number(courseId) +
           ",\"sub_course_id\":" + QByteArray::number(termId) +
           ",\"name\":" + nameOf("Lecture " + QByteArray::number(id), "محاضرة " + QByteArray::number(id)) +
           ",\"price\":\"2.000\",\"duration\":\"00:45:00\",\"in_cart\":" + QByteArray::number(inCart) +
           ",\"for_sale\":1,\"is_purchased\":0}";
}

// Tests change only the fields they care about. The flags are ints because they are written as 0
// or 1. An empty `whatsapp` or `intro` leaves its key out of the record altogether, and so does a
// false `withCartCount` for the cart count.
struct CourseShape {
    int id = 7;
    int terms = 2;
    int lecturesPerTerm = 3;
    int services = 1;
    int isPurchased = 0;
    int inCart = 0;
    int forSale = 1;
    QByteArray price = "30.000";
    int cartCount = 4;
    bool withCartCount = true;
    QByteArray whatsapp;
    QByteArray intro;
    int autoIntro = 0;
};

// A course page record of that shape: terms 100 + n, their lectures 1000 + 10 n + k, services
// 200 + n (the last one the attendance offer, id 0, when there are two or more).
inline QByteArray courseData(const CourseShape& c) {
    QByteArray terms;
    for (int t = 0; t < c.terms; ++t) {
        const int termId = 100 + t;
        QByteArray lectures;
        // The comma comes before every item but the first, so zero lectures give a valid empty
        // array. Ids stay distinct up to ten lectures a term: term 1, lecture 2 is 1000 + 10 + 2 =
        // 1012, while an eleventh lecture in term 0 would get 1010, the first id of term 1.
        for (int k = 0; k < c.lecturesPerTerm; ++k)
            lectures += (k ? "," : "") + lectureRow(1000 + 10 * t + k, termId, c.id);
        // The QByteArray around the literal is needed: without it the + would try to add two plain
        // character pointers, which doesn't compile.
        terms += (t ? "," : "") + QByteArray("{\"id\":") + QByteArray::number(termId) +
                 ",\"course_id\":" + QByteArray::number(c.id) + ",\"name\":" +
                 nameOf("Term " + QByteArray::number(t + 1), "الفصل " + QByteArray::number(t + 1)) +
                 ",\"price\":\"10.000\",\"price_after_discount\":\"8.000\",\"discount_percentage\":\"20\","
                 "\"attendance_price\":\"0\",\"for_sale\":1,\"is_purchased\":" +
                 QByteArray::number(c.isPurchased) +
                 ",\"is_locked\":0,\"is_blocked\":0,\"in_cart\":0,\"has_attendance\":0,\"lectures_count\":" +
                 QByteArray::number(c.lecturesPerTerm) + ",\"classes\":[" + lectures + "]}";
    }
    QByteArray services;
    for (int s = 0; s < c.services; ++s) {
        // One service gives just id 200; three give 200, 201 and then 0 for the attendance offer.
        const bool attendance = c.services > 1 && s == c.services - 1;
        const int serviceId = attendance ? 0 : 200 + s;
        services += (s ? "," : "") + QByteArray("{\"id\":") + QByteArray::number(serviceId) +
                    ",\"course_id\":" + QByteArray::number(c.id) + ",\"name\":" +
                    (attendance ? nameOf("Attendance", "الحضور") : nameOf("Lab kit", "أدوات المختبر")) +
                    ",\"description\":" + nameOf("<p>Extra</p>", "<p>إضافي</p>") +
                    ",\"price\":\"5.000\",\"attendance_price\":\"0\",\"for_sale\":1,\"is_purchased\":0,\"in_"
                    "cart\":0,\"classes\":[]}";
    }
    // The record is left without its closing brace so that the optional keys below can still be
    // appended; the return adds the brace. The terms_count value comes from the same field as the
    // loop, so it agrees with the list.
    QByteArray data = "{\"id\":" + QByteArray::number(c.id) +
                      ",\"name\":" + nameOf("Algebra (Grade 10) 2024", "الجبر (الصف العاشر) 2024") +
                      ",\"description\":" + nameOf("<p>Numbers</p>", "<p>أعداد</p>") + ",\"price\":\"" +
                      c.price +
                      "\",\"teacher_id\":3,\"teacher_first_name\":\"Ahmad\",\"teacher_last_name\":\"Haddad\","
                      "\"subscribers_count\":120,\"terms_count\":" +
                      QByteArray::number(c.terms) +
                      ",\"duration\":\"12:30:00\",\"for_sale\":" + QByteArray::number(c.forSale) +
                      ",\"is_purchased\":" + QByteArray::number(c.isPurchased) +
                      ",\"in_cart\":" + QByteArray::number(c.inCart) +
                      ",\"is_favorite\":0,\"is_locked\":0,\"is_blocked\":0,\"auto_intro\":" +
                      QByteArray::number(c.autoIntro) + ",\"sub_courses\":[" + terms + "],\"services\":[" +
                      services + "],\"add_ons\":[],\"media\":[]";
    if (c.withCartCount)
        data += ",\"cart_count\":" + QByteArray::number(c.cartCount);
    if (!c.whatsapp.isEmpty())
        data += ",\"whatsapp_link\":\"" + c.whatsapp + "\"";
    if (!c.intro.isEmpty())
        data += ",\"intro_video\":\"" + c.intro + "\"";
    return data + "}";
}

// Unlike the course record, the term's name and the course's name are plain strings here, not
// pairs of languages. The cart count sits beside the term, not inside it.
inline QByteArray subCourseData(int id, int courseId, const QByteArray& courseName, int purchased,
                                int hasAttendance, int lectures, int cartCount = 5) {
    QByteArray rows;
    // These rows carry only an id and a cart flag. Numbering from 2000 keeps them apart from the
    // lectures of courseData(), which start at 1000.
    for (int k = 0; k < lectures; ++k)
        rows += (k ? "," : "") + QByteArray("{\"id\":") + QByteArray::number(2000 + k) + ",\"in_cart\":0}";
    return "{\"cart_count\":" + QByteArray::number(cartCount) +
           ",\"in_cart\":0,\"is_favorite\":1,\"sub_course\":{\"id\":" + QByteArray::number(id) +
           ",\"course_id\":" + QByteArray::number(courseId) + ",\"name\":\"Term 1\",\"course_name\":\"" +
           courseName + "\",\"for_sale\":1,\"is_purchased\":" + QByteArray::number(purchased) +
           ",\"is_purchased_attendance\":0,\"has_attendance\":" + QByteArray::number(hasAttendance) +
           ",\"in_cart\":0,\"in_cart_attendance\":0,\"price\":\"10.000\",\"attendance_price\":\"15\"},"
           "\"lectures\":[" +
           rows + "]}";
}

// A lecture page record with bought hosted videos (their links are what must stay out of the log).
inline QByteArray lectureData(int id, int termId, int courseId, int cartCount = 6) {
    // The two videos differ on purpose-relevant fields: 51 is marked purchased and has a watch
    // percentage, while 52 is not purchased and has no such key. Each link contains "secret-" and
    // its id, which makes it easy to search for in captured output.
    return "{\"cart_count\":" + QByteArray::number(cartCount) +
           ",\"lecture\":{\"id\":" + QByteArray::number(id) +
           ",\"course_id\":" + QByteArray::number(courseId) +
           ",\"sub_course_id\":" + QByteArray::number(termId) + ",\"name\":" + nameOf("Lecture", "محاضرة") +
           ",\"price\":\"2.000\",\"is_purchased\":1,\"in_cart\":0},"
           "\"videos\":[{\"id\":51,\"name\":" +
           nameOf("Intro", "مقدمة") +
           ",\"url\":\"https://player.example/video/secret-51\",\"vimeo_uri\":\"/videos/51\","
           "\"is_purchased\":1,\"duration\":\"00:10:00\",\"watch_percentage\":0},"
           "{\"id\":52,\"name\":" +
           nameOf("Part two", "الجزء الثاني") +
           ",\"url\":\"https://player.example/video/secret-52\",\"vimeo_uri\":\"/videos/52\","
           "\"is_purchased\":0,\"duration\":\"00:05:00\"}],"
           "\"notes\":[],\"quizzes\":[],\"others\":[{\"id\":61,\"name\":" +
           nameOf("Sheet", "ورقة") + ",\"url\":\"https://files.example/61.pdf\",\"is_watched\":0}]}";
}

// The REST fixture with the program's wiring and a course controller.
class CourseFixture : public NetworkFixture {
public:
    // The base fixture is built first, so the network side exists before the wiring and the
    // controller are set up.
    CourseFixture() {
        installAppWiring();
        // The language is shared state, so it is pinned to English here; otherwise names could
        // come out in whatever language an earlier test had chosen.
        models::setCurrentLanguageCode(QStringLiteral("en"));
        course = registerOrKeep<CourseController>();
        // Starts every test with zero for all three ids, whatever the previous one left behind.
        currentCourseId = 0;
        currentSubCourseId = 0;
        currentLectureId = 0;
    }

    // Holding a share keeps the controller alive for the whole test, even if the registry lets go
    // of it.
    std::shared_ptr<CourseController> course;
};

} // namespace testing
