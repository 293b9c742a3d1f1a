#pragma once

// The teacher's course tree pages against a scripted server: the program's routes and wiring, the
// course tree controller registered for the process, a course with two terms and a service, a term
// with three lectures and three current courses. The server answers the controller's loads with
// these records, and fill*() puts the same records in the controller's fields, so a page shows them
// whichever way they arrive. The hooks of the views still to come record what they were asked.
#include "../network/network_fixture.h"

#include "Controller/teacherController/course_teacher_controller.h"
#include "models/json_value.h"
#include "pages/teacher/teacher_routes.h"
#include "router/app_wiring.h"
#include "widgets/cards/teacher_item_settings_request.h"

#include <QAbstractButton>
#include <QTest>

namespace tree {

using models::courses::Courses;
using models::lectures::Lectures;
using models::sub_courses::SubCourses;

inline models::Name name(const QString& en, const QString& ar) {
    models::Name n;
    n.en = en;
    n.ar = ar;
    return n;
}

inline Courses course(qint64 id) {
    Courses c;
    c.id = id;
    c.name = name(QStringLiteral("Statics (CE %1)").arg(id), QStringLiteral("الاستاتيكا %1").arg(id));
    c.secondCategoryName = name(QStringLiteral("Kuwait University"), QStringLiteral("جامعة الكويت"));
    c.active = true;
    c.isApproved = 1;
    c.subscribersCount = 12;
    c.price = QStringLiteral("45");
    return c;
}

inline SubCourses term(qint64 id, bool online) {
    SubCourses s;
    s.id = id;
    s.courseId = 31;
    s.name = name(QStringLiteral("Term %1").arg(id), QStringLiteral("فصل %1").arg(id));
    s.courseName = name(QStringLiteral("Statics (CE 201)"), QStringLiteral("الاستاتيكا (CE 201)"));
    s.isOnline = online;
    s.active = true;
    s.price = QStringLiteral("20");
    s.lectures = 3;
    return s;
}

inline Lectures lecture(qint64 id) {
    Lectures l;
    l.id = id;
    l.courseId = 31;
    l.subCourseId = 71;
    l.name = name(QStringLiteral("Lecture %1").arg(id), QStringLiteral("محاضرة %1").arg(id));
    l.active = true;
    l.price = QStringLiteral("5");
    l.duration = QStringLiteral("01:10");
    l.notes = 2;
    return l;
}

inline QByteArray envelope(const models::JsonValue& data) {
    return QByteArrayLiteral("{\"success\":true,\"message\":\"\",\"data\":") + data.toJson() + '}';
}

inline TeacherCardList cards(QList<TeacherCard> list) {
    list.append(TeacherCard{});
    return {list};
}

struct Fixture {
    testing::NetworkFixture f;
    std::shared_ptr<CourseTeacherController> controller;
    QList<TeacherItemSettingsRequest> settings;
    QStringList termForms;    // "course name|course id"
    QStringList lectureForms; // "course name|term name|term id"
    QStringList subscribers;  // "type|id"

    // The course 31: terms 71 and 73 online, 72 a service; the term 71: lectures 81 to 83.
    const QList<SubCourses> terms{term(71, true), term(72, false), term(73, true)};
    const QList<Lectures> lectures{lecture(81), lecture(82), lecture(83)};
    const QList<Courses> courses{course(31), course(32), course(33)};

    Fixture() {
        std::vector<engine::RouteEntry> routes = teacherRoutes();
        for (const char* route : {"/home", "/Splash"}) {
            const QString name = QString::fromLatin1(route);
            routes.push_back({name, [name] { return new testing::StandIn(name); }, {}});
        }
        engine::navigator().setRoutes(std::move(routes));
        installAppWiring();
        KitPages& kit = kitPages();
        kit.teacherItemSettings = [this](const TeacherItemSettingsRequest& r) { settings.append(r); };
        kit.openSubCourseForm = [this](QString courseName, qint64 courseId, auto, auto) {
            termForms.append(courseName + u'|' + QString::number(courseId));
        };
        kit.openLectureForm = [this](QString courseName, QString termName, qint64 termId, auto) {
            lectureForms.append(courseName + u'|' + termName + u'|' + QString::number(termId));
        };
        kit.openTeacherSubscribers = [this](QString type, qint64 id, QString) {
            subscribers.append(type + u'|' + QString::number(id));
        };
        models::setCurrentLanguageCode(QStringLiteral("en"));
        f.signIn(QStringLiteral("teacher-token"));
        controller = engine::registry().put(std::make_shared<CourseTeacherController>(), true);

        models::sub_courser_details::SubCourserDetails details = courseDetails();
        f.server.on(QStringLiteral("teacher/course/details"),
                    testing::ScriptedReply::json(200, envelope(course(31).toJson())));
        f.server.on(QStringLiteral("teacher/sub_courses"),
                    testing::ScriptedReply::json(200, envelope(details.toJson())));
        SubCourses current = terms.first();
        f.server.on(QStringLiteral("teacher/sub_course/details"),
                    testing::ScriptedReply::json(200, envelope(current.toJson())));
        f.server.on(QStringLiteral("teacher/classes"),
                    testing::ScriptedReply::json(200, envelope(termDetails().toJson())));
        QList<models::JsonValue> list;
        for (const Courses& c : courses)
            list.append(c.toJson());
        f.server.on(QStringLiteral("teacher/current_courses"),
                    testing::ScriptedReply::json(200, envelope(models::JsonValue(list))));
    }
    ~Fixture() { models::setCurrentLanguageCode(QStringLiteral("ar")); }

    models::sub_courser_details::SubCourserDetails courseDetails() const {
        models::sub_courser_details::SubCourserDetails details;
        details.subscribersCount = 12;
        details.duration = QStringLiteral("12:05:00");
        details.subCourses = terms;
        return details;
    }
    models::sub_course_details_model::SubCourseDetailsModel termDetails() const {
        models::sub_course_details_model::SubCourseDetailsModel details;
        details.subscribersCount = 4;
        details.duration = QStringLiteral("3:40:00");
        details.lectures = lectures;
        return details;
    }

    // The records of each page, as their loads leave them.
    void fillCourse() {
        controller->currentCourse = course(31);
        controller->subCoursesDetails = courseDetails();
        controller->contentsSubCourses =
            cards({{TeacherCard::SubCourse, 0, 71}, {TeacherCard::SubCourse, 2, 73}});
        controller->contentsServices = cards({{TeacherCard::Service, 1, 72}});
        controller->treeLoad = engine::LoadState::loaded();
    }
    void fillTerm() {
        controller->currentSubCourser = terms.first();
        controller->subCourseDetailsModel = termDetails();
        controller->contentsLectures = cards(
            {{TeacherCard::Lecture, 0, 81}, {TeacherCard::Lecture, 1, 82}, {TeacherCard::Lecture, 2, 83}});
        controller->treeLoad = engine::LoadState::loaded();
    }
    void fillCurrentCourses() {
        controller->currentCourses = courses;
        controller->contents =
            cards({{TeacherCard::Course, 0, 31}, {TeacherCard::Course, 1, 32}, {TeacherCard::Course, 2, 33}});
        controller->treeLoad = engine::LoadState::loaded();
    }

    template <class Page> Page* current() { return qobject_cast<Page*>(engine::navigator().currentPage()); }
    // Waits for `Page` on top and for its load to end: the `requests` it sends answered, or none
    // sent within a moment (a controller that does not load yet).
    template <class Page> Page* opened(int requests) {
        if (!QTest::qWaitFor([this] { return current<Page>() != nullptr; }, 5000))
            return nullptr;
        const qsizetype before = f.server.requests().size();
        if (QTest::qWaitFor([&] { return f.server.requests().size() > before; }, 300)) {
            const bool sent =
                QTest::qWaitFor([&] { return f.server.requests().size() >= before + requests; }, 5000);
            const bool ended =
                QTest::qWaitFor([this] { return !controller->treeLoad.value().isLoading(); }, 5000);
            if (!sent || !ended)
                return nullptr;
        }
        return current<Page>();
    }
};

// The visible children of `page` of type W named `name`.
template <class W> QList<W*> shown(QWidget* page, const QString& name = {}) {
    QList<W*> found;
    for (W* w : page->findChildren<W*>(name))
        if (w->isVisibleTo(page))
            found.append(w);
    return found;
}

} // namespace tree
