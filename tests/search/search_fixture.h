/*
 * Gives search tests a known starting point and the JSON to answer their requests with. The
 * constructor sets routes, chosen sections, page flags and page-opening hooks, then registers the
 * home and search controllers. A test scripts the reply with answerSearch(), usually from result()
 * filled by the record builders, and afterwards looks at the request counts and at the recorded
 * page openings. The navigator, the registry and the hooks are shared by the whole program, and
 * the hooks capture the fixture, so it must be alive whenever one of them is called.
 */
#pragma once

#include "../network/network_fixture.h"

#include "Controller/course_controller.h"
#include "Controller/home_controller.h"
#include "Controller/search_controller.h"
#include "Controller/teacherController/course_teacher_controller.h"
#include "pages/student/search/search_routes.h"
#include "router/app_wiring.h"
#include "widgets/kit_pages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace testing {

// The REST fixture with the search routes, stand-ins for the pages they lead to, a registered home
// controller, chosen levels 1 → 11 → 111 and every hook recorded.
class SearchFixture : public NetworkFixture {
public:
    // One call of openCourseDetails, with its three ids in the order in which they were passed.
    struct Open {
        qint64 course;
        qint64 subCourse;
        qint64 klass;
    };

    SearchFixture() {
        std::vector<engine::RouteEntry> routes;
        for (const char* name : {"/Splash", "/home", "/InitialSettings", "/Login"}) {
            const QString route = QString::fromLatin1(name);
            // The name is captured by value, because the factory is called later, when this loop
            // and its local string are gone.
            routes.push_back({route, [route] { return new StandIn(route); }, {}});
        }
        for (engine::RouteEntry& entry : searchRoutes())
            routes.push_back(std::move(entry));
        engine::navigator().setRoutes(std::move(routes));
        engine::navigator().setHome([] { return new StandIn(QStringLiteral("/home")); },
                                    QStringLiteral("/home"));
        // The ids 1, 11 and 111 are also the three category ids that course() and row() write, so
        // those records belong to the chosen levels. Change them together.
        sectionData = models::SelectedSections{models::Name{}, 1};
        unvData = models::SelectedSections{models::Name{}, 11};
        subjectData = models::SelectedSections{models::Name{}, 111};
        // These flags are globals and outlive a fixture, so a value left by an earlier test has to
        // be cleared here.
        for (QProperty<bool>* flag :
             {&fromHome, &fromFav, &fromSearchPage, &fromSearchPur, &fromSubscription})
            *flag = false;
        currentCourseId = 0;
        // The program's wiring, with stand-ins for the course pages it cannot open yet.
        installAppWiring();
        // The hooks are assigned after installAppWiring(), so that the recording versions are the
        // ones that remain. In the reverse order the wiring could replace them.
        KitPages& kit = kitPages();
        kit.openCourseDetails = [this](qint64 course, qint64 sub, qint64 klass) {
            opened.append({course, sub, klass});
        };
        kit.openTeacherCourse = [this](qint64 id) { teacherOpened.append({QStringLiteral("course"), id}); };
        kit.openTeacherSubCourse = [this](qint64 id) {
            teacherOpened.append({QStringLiteral("subCourse"), id});
        };
        kit.openTeacherLecture = [this](qint64 id) { teacherOpened.append({QStringLiteral("lecture"), id}); };
        // Scripted before the controllers are registered, so that an answer is ready whenever one
        // of them asks for the locked courses.
        server.on(QStringLiteral("courses/locked_courses"),
                  reply(QJsonObject{{"courses", QJsonArray()}, {"amount_to_pay", 0}, {"order_id", 1}}));
        // The fixture keeps its own shared pointer to each controller, so tests can use them
        // directly without a registry lookup.
        home = engine::registry().put(std::make_shared<HomeController>(), true);
        search = engine::registry().put(std::make_shared<SearchController>(), true);
    }
    ~SearchFixture() {
        // Released in the reverse order of creation, and while the base fixture with its server
        // still exists. This gives up the fixture's own shares; other holders keep theirs.
        search.reset();
        home.reset();
    }

    void answerSearch(const QJsonObject& data) { server.on(QStringLiteral("home_search"), reply(data)); }
    // Wraps data in the success, message and data envelope. A refusal made with success false
    // still has HTTP status 200, so it tests the handling of the body and not that of a transport
    // error.
    static ScriptedReply reply(const QJsonValue& data, bool success = true) {
        return ScriptedReply::json(
            200,
            QJsonDocument(QJsonObject{{"success", success}, {"message", "ok"}, {"data", data}}).toJson());
    }
    int searches() const { return int(server.requestsTo(QStringLiteral("home_search")).size()); }
    int teacherSearches() const {
        return int(server.requestsTo(QStringLiteral("teacher/home_search")).size());
    }

    std::shared_ptr<HomeController> home;
    std::shared_ptr<SearchController> search;
    // Both lists grow in the order of the calls, so a test can check the sequence of openings and
    // also that nothing was opened.
    QList<Open> opened;
    QList<std::pair<QString, qint64>> teacherOpened;
};

// A JSON object as the records read it.
inline models::JsonValue json(const QJsonObject& object) {
    // The optional is dereferenced without a check, which holds because the text comes from
    // QJsonDocument and is therefore valid JSON.
    return *models::JsonValue::parse(QJsonDocument(object).toJson());
}

inline QJsonObject course(int id, const QString& en, int locked = 0, int blocked = 0) {
    // The price fields agree with each other: from 45.000 to 36.000 is 9 off 45, the "20" in
    // discount_percentage. The title given as en is used for both languages, so it reads the same
    // in either locale.
    QJsonObject c{{"id", id},
                  {"name", QJsonObject{{"en", en}, {"ar", en}}},
                  {"second_category_name", QJsonObject{{"en", "Kuwait University"}, {"ar", "جامعة الكويت"}}},
                  {"media", QJsonArray{}},
                  {"teacher_first_name", "Ahmad"},
                  {"teacher_last_name", "Haddad"},
                  {"teacher_image", ""},
                  {"is_blocked", blocked},
                  {"description", QJsonObject{{"en", en}, {"ar", en}}},
                  {"price", "45.000"},
                  {"price_after_discount", "36.000"},
                  {"teacher_id", 2},
                  {"first_category_id", 1},
                  {"second_category_id", 11},
                  {"third_category_id", 111},
                  {"semester_id", 1},
                  {"parent_id", QJsonValue::Null},
                  {"active", true},
                  {"is_featured", 0},
                  {"is_recommended", 0},
                  {"created_at", "2026-09-01T08:00:00.000000Z"},
                  {"updated_at", "2026-11-20T10:15:00.000000Z"},
                  {"is_favorite", 0},
                  {"in_cart", 0},
                  {"discount_percentage", "20"},
                  {"has_media", true}};
    // A negative locked leaves the key out, which gives a record without is_locked; 0 and above
    // are written as they are.
    if (locked >= 0)
        c.insert("is_locked", locked);
    return c;
}

inline QJsonObject teacher(int id, const QString& first, int following = 0) {
    return QJsonObject{
        {"id", id},
        {"first_name", first},
        {"last_name", "Haddad"},
        {"image", ""},
        {"is_following", following},
        {"second_category_name", QJsonObject{{"en", "Kuwait University"}, {"ar", "جامعة الكويت"}}}};
}

inline QJsonObject row(int id, int courseId, int subCourseId, const QString& en) {
    // From 12.000 to 10.000 is a discount of 16.67 percent, given as "16", cut and not rounded.
    // The course and term names are fixed and do not follow courseId or subCourseId.
    return QJsonObject{
        {"id", id},
        {"course_id", courseId},
        {"sub_course_id", subCourseId},
        {"is_empty", 0},
        {"is_locked", 0},
        {"is_blocked", 0},
        {"name", QJsonObject{{"en", en}, {"ar", en}}},
        {"course_name", QJsonObject{{"en", "Statics (CE 201)"}, {"ar", "الاستاتيكا (CE 201)"}}},
        {"sub_course_name", QJsonObject{{"en", "Term 1"}, {"ar", "الفصل الأول"}}},
        {"first_category_id", 1},
        {"second_category_id", 11},
        {"third_category_id", 111},
        {"semester_id", 1},
        {"is_purchased", 0},
        {"price", "12.000"},
        {"price_after_discount", "10.000"},
        {"parent_id", QJsonValue::Null},
        {"active", true},
        {"created_at", "2026-09-01T08:00:00.000000Z"},
        {"updated_at", "2026-11-20T10:15:00.000000Z"},
        {"second_category_name", QJsonObject{{"en", "Kuwait University"}, {"ar", "جامعة الكويت"}}},
        {"teacher_first_name", "Ahmad"},
        {"teacher_last_name", "Haddad"},
        {"teacher_image", ""},
        {"is_online", false},
        {"discount_percentage", "16"}};
}

inline QJsonObject result(QJsonArray courses, QJsonArray teachers = {}, QJsonArray subCourses = {},
                          QJsonArray lectures = {}) {
    // All four keys are present in every result: a list that the caller leaves out becomes an
    // empty array and not a missing key.
    return QJsonObject{
        {"courses", courses}, {"teachers", teachers}, {"sub_courses", subCourses}, {"lectures", lectures}};
}

} // namespace testing
