/*
 * Builds a table of closures that each parse a JSON value into one record type, write it back and
 * drop the result. Three templates make the entries: record for a single value, listOf for a list
 * and pagesOf for a list of lists. What matters is whether a closure returns or throws, so a
 * caller learns of bad input only through models::ReadError. The fuzz target walks the whole table
 * and gives every closure the same value, whichever type it was meant for, so a reader has to cope
 * with input of any shape.
 */
#pragma once

#include "models/all_courses.h"
#include "models/billing_details_model.h"
#include "models/billing_model.h"
#include "models/cart_model.h"
#include "models/chat.h"
#include "models/comment_model.h"
#include "models/contactus.h"
#include "models/countries.h"
#include "models/course_details.h"
#include "models/faqs.h"
#include "models/favorite.h"
#include "models/fieldcoins.h"
#include "models/home.h"
#include "models/installments.h"
#include "models/lecture_details.h"
#include "models/locked_courses.h"
#include "models/my_coupons.h"
#include "models/my_separated_coupons.h"
#include "models/mycoins.h"
#include "models/notification.h"
#include "models/number_history.h"
#include "models/read_rules.h"
#include "models/score_quizze.h"
#include "models/search.h"
#include "models/sections.h"
#include "models/shortprofile.h"
#include "models/show_question.h"
#include "models/sub_course_details.h"
#include "models/subscriptions.h"
#include "models/teacherModels/active_class_details_model.h"
#include "models/teacherModels/active_class_lists.h"
#include "models/teacherModels/all_active_course.h"
#include "models/teacherModels/all_chat.h"
#include "models/teacherModels/all_course.h"
#include "models/teacherModels/billing_active_class.h"
#include "models/teacherModels/billing_courses.h"
#include "models/teacherModels/billing_filter.h"
#include "models/teacherModels/billing_pay_link.h"
#include "models/teacherModels/billing_subscribers.h"
#include "models/teacherModels/categories.h"
#include "models/teacherModels/home_teacher.h"
#include "models/teacherModels/lecture_details_teacher.h"
#include "models/teacherModels/notification_teacher.h"
#include "models/teacherModels/quizz_details.h"
#include "models/teacherModels/search_teacher.h"
#include "models/teacherModels/sub_course_details_model.h"
#include "models/teacherModels/sub_courser_details.h"
#include "models/teacherModels/sub_courses.h"
#include "models/teacherModels/subscribers.h"
#include "models/teachers_details.h"
#include "models/user.h"
#include "models/wallet_balance.h"
#include "models/wallet_coins.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace vask_readers {

// Every reader of a reply's "data" (or a member of it that a caller hands over whole). Each entry
// reads the value, throwing models::ReadError when it does not read, and writes the record back.
struct Entry {
    // Held as a bare pointer, so the text must outlive the entry; the table passes string
    // literals.
    const char* name;
    // The fixture under tests/data: a file of models/ holds the "data" alone, a file of models2/ the
    // whole reply envelope.
    QString fixture;
    // Hands back no record: a normal return means that both reading and writing back went through.
    // The value is const, so one parsed document can serve all entries in turn.
    std::function<void(const models::JsonValue&)> read;
};

// The name doubles as the file stem, spelling included: "BillingFiltter" gives
// "models/BillingFiltter.json". Renaming an entry that relies on this therefore also changes the
// fixture it points to.
inline QString fixtureOf(const char* name) {
    return QStringLiteral("models/%1.json").arg(QLatin1String(name));
}

// T cannot be deduced from the arguments and must be spelled out. It needs a static fromJson()
// taking a JsonValue, and the result needs toJson(). The closure captures nothing, as the type
// alone decides what it does.
template <class T> Entry record(const char* name, QString fixture) {
    return {name, std::move(fixture), [](const models::JsonValue& v) { (void)T::fromJson(v).toJson(); }};
}
// For records whose fixture is named after them; "User" leads to "models/User.json".
template <class T> Entry record(const char* name) {
    return record<T>(name, fixtureOf(name));
}
// The name picks the fixture, while the record text is handed to readList. They are separate
// arguments although the table gives the same word for both. The closure copies only the pointer
// to the record text, so that text too must last as long as the entry.
template <class T> Entry listOf(const char* name, const char* record) {
    return {name, fixtureOf(name), [record](const models::JsonValue& v) {
                for (const T& e : models::readList<T>(v, QString::fromLatin1(record)))
                    (void)e.toJson();
            }};
}
// A list of pages, each a list of records; failures read "CommentModel[1][0].id".
template <class T> Entry pagesOf(const char* name, QString fixture, const char* record) {
    // The outer list is walked here and each page goes to readList, which handles one level. For
    // [[a], [b, c]] it is called twice, with one and then two elements. An empty outer list calls
    // it not at all and counts as read.
    return {name, std::move(fixture), [record](const models::JsonValue& v) {
                const QString r = QString::fromLatin1(record);
                // The kind is checked before array() is used, so an object or a string ends in a
                // ReadError that names the kind found, which callers already handle.
                if (!v.isArray())
                    throw models::ReadError(
                        r, QString(), QStringLiteral("expected a list, found %1").arg(models::kindName(v)));
                for (qsizetype i = 0; i < v.array().size(); ++i) {
                    // The try block sits inside the loop because the handler needs the index of
                    // the page that failed.
                    try {
                        for (const T& e : models::readList<T>(v.array()[i], r))
                            (void)e.toJson();
                    } catch (const models::ReadError& e) {
                        // The inner error knows its place only within the page. Nesting adds the
                        // page index in front, so a failure at [0].id of the second page, where i
                        // is 1, is reported under [1][0].id. Throwing again also ends the loop:
                        // pages after the first bad one are not read.
                        throw e.nestedIn(r, QLatin1Char('[') + QString::number(i) + QLatin1Char(']'));
                    }
                }
            }};
}

// Being inline with a local static, the function yields one table for the whole program, however
// many sources include this header. It is built on the first call, which C++ makes thread-safe,
// and later calls cost no allocation.
inline const std::vector<Entry>& topLevelReaders() {
    using namespace models;
    // A new reader needs just one line here to be fuzzed as well. Entries without a path take
    // their fixture from the name, while those under models2/ must give it, since file and record
    // names differ there: Favorite is stored in favorites.json and SubCourses in
    // sub_course_teacher.json. The types come from several namespaces, so the qualifier before
    // each one matters.
    static const std::vector<Entry> entries = {
        listOf<sections::Sections>("Sections", "Sections"),
        record<User>("User"),
        record<Fieldcoins>("Fieldcoins"),
        record<Shortprofile>("Shortprofile"),
        record<NumberHistory>("NumberHistory"),
        listOf<Country>("Country", "Country"),
        record<Contactus>("Contactus"),
        listOf<faqs::Faqs>("Faqs", "Faqs"),
        record<question::Question>("Question"),
        record<ScoreQuizze>("ScoreQuizze"),
        record<ShowQuestion>("ShowQuestion"),
        record<quizz_details::QuizzDetails>("QuizzDetails"),
        listOf<categories::Categories>("Categories", "Categories"),
        record<cart::CartModel>("CartModel"),
        record<cart::Order>("Order"),
        record<Installments>("Installments"),
        record<WalletBalance>("WalletBalance"),
        record<WalletCoins>("WalletCoins"),
        record<Mycoins>("Mycoins"),
        listOf<my_coupons::MyCoupons>("MyCoupons", "MyCoupons"),
        record<MySeparatedCoupons>("MySeparatedCoupons"),
        record<FriendsCoupons>("FriendsCoupons"),
        listOf<billing::Billing>("Billing", "Billing"),
        listOf<billing::DebtData>("DebtData", "DebtData"),
        record<billing_details::BillingDetails>("BillingDetails"),
        record<billing_active_class::BillingActiveClass>("BillingActiveClass"),
        record<billing_courses::BillingCourses>("BillingCourses"),
        record<BillingPayLink>("BillingPayLink"),
        record<BillingSubscribers>("BillingSubscribers"),
        record<billing_filter::BillingFiltter>("BillingFiltter"),
        record<search_teacher::SearchTeacher>("SearchTeacher"),
        record<home::Home>("Home", "models2/home.json"),
        record<course_details::CourseDetails>("CourseDetails", "models2/course_details.json"),
        record<sub_course_details::SubCourseDetails>("SubCourseDetails", "models2/sub_course_details.json"),
        record<all_courses::AllCourses>("AllCourses", "models2/all_courses.json"),
        record<favorite::Favorite>("Favorite", "models2/favorites.json"),
        record<teachers_details::TeachersDetails>("TeachersDetails", "models2/teachers_details.json"),
        record<search::Search>("Search", "models2/search.json"),
        record<sub_courses::SubCourses>("SubCourses", "models2/sub_course_teacher.json"),
        record<lecture_details::LectureDetailsModel>("LectureDetailsModel", "models2/lecture_details.json"),
        pagesOf<comment_model::CommentModel>("CommentModel", "models2/comments.json", "CommentModel"),
        record<lecture_details_teacher::LectureDetailsTeacher>("LectureDetailsTeacher",
                                                               "models2/lecture_details_teacher.json"),
        record<chat::Chat>("Chat", "models2/chat.json"),
        record<all_chat::AllChat>("AllChat", "models2/all_chat.json"),
        record<notification::Notification>("Notification", "models2/notifications.json"),
        record<notification_teacher::NotificationTeacher>("NotificationTeacher",
                                                          "models2/notification_teacher.json"),
        record<subscriptions::SubscriptionsModel>("SubscriptionsModel", "models2/subscriptions.json"),
        record<locked_courses::LockedCourses>("LockedCourses", "models2/locked_courses.json"),
        record<active_class_details_model::ActiveClassDetailsModel>("ActiveClassDetailsModel",
                                                                    "models2/active_class_details.json"),
        record<active_class_lists::ActiveClassLists>("ActiveClassLists", "models2/active_class_lists.json"),
        record<all_active_course::AllActiveCourse>("AllActiveCourse", "models2/active_classes.json"),
        record<home_teacher::HomeTeacher>("HomeTeacher", "models2/home_teacher.json"),
        record<all_course::AllCourse>("AllCourse", "models2/teacher_courses.json"),
        record<sub_courser_details::SubCourserDetails>("SubCourserDetails",
                                                       "models2/teacher_sub_courses.json"),
        record<sub_course_details_model::SubCourseDetailsModel>("SubCourseDetailsModel",
                                                                "models2/teacher_classes.json"),
        record<subscribers::SubscribersCourse>("SubscribersCourse", "models2/subscribers_course.json"),
        record<subscribers::SubscribersSubCourse>("SubscribersSubCourse",
                                                  "models2/subscribers_sub_course.json"),
        record<subscribers::SubscribersLecture>("SubscribersLecture", "models2/subscribers_lecture.json"),
    };
    // Returned by reference, so the strings and closures are not copied; the reference stays good
    // until static objects are destroyed at exit.
    return entries;
}

} // namespace vask_readers
