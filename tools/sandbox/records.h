#pragma once

#include "sandbox/state.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

// Builders of the records the API sends, from the seed and the caller's own state (in cart,
// favourite, purchased, following). Member kinds follow the client's readers exactly: yes-or-no
// markers are the integers 1 and 0, "active" and "has_media" are booleans, prices are texts.
namespace sandbox {

// The caller as the records see it.
struct Viewer {
    const State& state;
    int userId = 0; // 0 for a guest
    QString cartOwner;

    int inCart(const QString& type, int id) const { return state.inCart(cartOwner, type, id); }
    int favourite(const QString& type, int id) const {
        return userId && state.isFavourite(userId, type, id) ? 1 : 0;
    }
    int purchased(const QString& type, int id) const {
        return userId && state.owns(userId, type, id) ? 1 : 0;
    }
};

// The three chosen category levels of a request: "first_category_id", "second_category_id",
// "third_category_id".
struct Levels {
    int first = 0, second = 0, third = 0;
    static Levels fromQuery(const QUrlQuery& query);
    // True when the three ids form one path of the category tree.
    bool validIn(const Seed& seed) const;
    bool matches(const QJsonObject& item) const;
};

QJsonObject name(const QJsonValue& bilingual);
QJsonObject secondCategoryName(const Seed& seed, int secondCategoryId);

QJsonArray sections(const Seed& seed);
QJsonObject media(const Seed& seed, int id, const QString& pictureKey);

QJsonObject homeCourse(const Viewer& v, const QJsonObject& course);
QJsonObject teacherCard(const Viewer& v, const QJsonObject& teacher);
// Rows of the cart ("carts"), whose prices, marks and totals the cart fills in: a course, an
// add-on of a course (a service, or its attendance when `service` is empty) and a single lecture.
QJsonObject cartCourse(const Viewer& v, const QJsonObject& course);
QJsonObject cartAddOn(const QJsonObject& course, const QJsonObject& service);
QJsonObject cartLecture(const QJsonObject& lecture, const QJsonObject& term, const QJsonObject& course);
QJsonObject packageCard(const Viewer& v, const QJsonObject& package);
QJsonObject couponCard(const QJsonObject& coupon);
// `arabic`: the name in Arabic where the seed has one.
QJsonObject story(const Viewer& v, const QJsonObject& story, bool arabic = false);
QJsonObject subscription(const Seed& seed, const QJsonObject& course);
QJsonObject termOfCourse(const Viewer& v, const QJsonObject& term, const QJsonObject& course);
QJsonObject lectureOfTerm(const Viewer& v, const QJsonObject& lecture, int termId, const QJsonObject& course);
// The course, term and lecture pages' records.
QJsonObject courseDetails(const Viewer& v, const QJsonObject& course);
// The term's and its course's names in the caller's language (`arabic`).
QJsonObject subCourseDetails(const Viewer& v, const QJsonObject& term, const QJsonObject& course,
                             bool arabic);
// `arabic`: the latest comment in the caller's language.
QJsonObject lectureDetails(const Viewer& v, const QJsonObject& lecture, int termId, const QJsonObject& course,
                           bool arabic = false);
// The lecture's comment threads of the seed (root first, then its replies), in the caller's language.
QJsonArray commentThreads(const Seed& seed, int lectureId, bool arabic);
QJsonObject teacherDetails(const Viewer& v, const QJsonObject& teacher, const Levels& levels, int limit,
                           int offset);

QJsonObject searchCourse(const Viewer& v, const QJsonObject& course);
// A term or lecture row of the search; lecture is empty for a term row.
QJsonObject searchRow(const Viewer& v, const QJsonObject& course, const QJsonObject& term,
                      const QJsonObject& lecture);

QJsonObject teacherSideCourse(const Seed& seed, const QJsonObject& course, int subscribers);
QJsonObject teacherSideSubCourse(const QJsonObject& term, const QJsonObject& course);
QJsonObject teacherSideLecture(const QJsonObject& lecture, const QJsonObject& term,
                               const QJsonObject& course);

// The quiz rows of a lecture for the student: those he may take, with his progress in each.
QJsonArray lectureQuizRows(const State& state, int userId, int teacherId, int lectureId, int purchased);

QJsonObject user(const Seed& seed, const QJsonObject& account);
QJsonObject shortProfile(const Seed& seed, const QJsonObject& account);

} // namespace sandbox
