#pragma once

#include "../network/network_fixture.h"

#include "Controller/cart_controller.h"
#include "Controller/course_controller.h"
#include "Controller/home_controller.h"
#include "Controller/keep_registered.h"
#include "binding/cart_binding.h"
#include "models/selected_sections.h"
#include "router/app_wiring.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace testing {

// The REST fixture with a registered HomeController and a stand-in for the cart page. `seedCopies`
// gives every list the operations touch one entry of the same id, so that a change that reaches the
// wrong kind of item shows.
class HomeOpsFixture : public NetworkFixture {
public:
    static constexpr qint64 id = 7;

    HomeOpsFixture() {
        std::vector<engine::RouteEntry> routes;
        for (const char* name : {"/Splash", "/home", "/Cart", "/InitialSettings"}) {
            // The page builder runs after this loop has ended, so it captures its own copy of the
            // route name.
            const QString route = QString::fromLatin1(name);
            // The cart's stand-in keeps the cart route's binding.
            routes.push_back({route, [route] { return new StandIn(route); },
                              route == u"/Cart" ? bindingOf<CartPageBinding>() : engine::Binding()});
        }
        engine::navigator().setRoutes(std::move(routes));
        installAppWiring();
        // These are globals that outlive a test. Without the resets below, a choice or an
        // open-dialog flag left by one case would steer the next.
        sectionData = unvData = subjectData = models::SelectedSections::none();
        // A guest's add sends this id as second_category_id, which is where the 11 in the cart
        // tests comes from.
        unvData.id = 11;
        addonsListAddToCart = QList<models::course_details::AddOn>();
        addonsSubCourseToAddCart = false;
        addOnBasketOpen = false;
        continueShoppingOpen = false;
        fromFav = false;
        home = registerOrKeep<HomeController>();
        // Gives the reloads that operations start a well-formed answer. A test that needs another
        // one scripts the same path again after construction.
        for (const char* path : {"home", "teachers", "courses", "packages", "favorites"})
            server.on(QString::fromLatin1(path), ScriptedReply::json(200, emptyReply(path)));
    }
    // The server belongs to the base class, which is destroyed after this body, so it can still
    // answer during the wait.
    ~HomeOpsFixture() {
        // Replies to the reloads that were not awaited land before the server goes away.
        QTest::qWait(100);
        engine::navigator().reset();
        home.reset();
        course.reset();
    }

    // The token is handed to the network fixture and also set in the global sessionToken, with the
    // same text in both places.
    void signInAsStudent() {
        signIn(QStringLiteral("T-1"));
        sessionToken = QStringLiteral("T-1");
    }

    static QByteArray emptyReply(const char* path) {
        // Wrapped in a QByteArray so that == compares the text; two plain char pointers would
        // compare addresses.
        const QByteArray p(path);
        if (p == "teachers" || p == "packages")
            return "{\"success\":true,\"message\":\"\",\"data\":[]}";
        if (p == "favorites")
            return "{\"success\":true,\"message\":\"\",\"data\":{\"courses\":[],\"teachers\":[],\"lectures\":"
                   "[],"
                   "\"sub_courses\":[]}}";
        if (p == "courses")
            return "{\"success\":true,\"message\":\"\",\"data\":{\"courses\":[],\"total_courses\":0}}";
        // Any path not matched above gets the home page's shape, so a new path with another shape
        // needs its own branch.
        return "{\"success\":true,\"message\":\"\",\"data\":{\"cart_count\":0,\"stories\":[],\"packages\":[],"
               "\"courses\":[],\"teachers\":[],\"slides\":[],\"coupons\":[],\"my_subscriptions\":[]}}";
    }

    // A cart reply: `extra` holds further members of "data" (each starting with a comma).
    static ScriptedReply cartReply(int count, const QByteArray& extra = {}, bool success = true) {
        // `extra` goes last inside "data". The bundling cases use it to repeat keys already
        // written here, such as add_package_id, so they count on the reader taking the last value
        // of a repeated key.
        return ScriptedReply::json(
            200, QByteArray("{\"success\":") + (success ? "true" : "false") +
                     ",\"message\":\"m\",\"data\":{\"cart_count\":" + QByteArray::number(count) +
                     ",\"add_package_id\":null,\"remove_package_id\":null,"
                     "\"add_package_courses_ids\":[],\"remove_package_courses_ids\":[]" +
                     extra + "}}");
    }

    // Every copy of item `id` with its flags at `value`, and the course controller that holds the
    // course, term and lecture pages.
    void seedCopies(int value) {
        // A test that does not seed has no course controller from this fixture, and its `course`
        // stays null.
        course = registerOrKeep<CourseController>();
        models::home::Course c;
        c.id = id;
        c.inCart = value;
        c.isFavorite = value;
        models::home::Package p;
        p.id = id;
        p.inCart = value;
        models::home::Home h;
        h.courses = {c};
        h.packages = {p};
        home->homeData = h;

        models::course_details::SubCourseLecture lecture;
        lecture.id = id;
        lecture.inCart = value;
        models::course_details::SubCourse sub;
        sub.id = id;
        sub.inCart = value;
        sub.inCartAttendance = value;
        // The lecture is copied in here, so its fields have to be set before this line. The same
        // holds for the term when it goes into the lists further down.
        sub.classes = {lecture};
        models::favorite::Favorite f;
        f.courses = {c};
        f.subCourses = {sub};
        f.lecture = {lecture};
        home->favoriteData = f;
        models::teachers_details::TeachersDetails t;
        // The teacher's own id differs from the shared one, so only the course inside can match.
        t.id = 3;
        t.courses = {c};
        home->teachersDetails = t;

        models::all_courses::AllCourses list;
        list.courses = {c};
        course->allCourses = list;
        course->packages = QList<models::home::Package>{p};
        models::course_details::CourseDetails page;
        page.id = id;
        page.inCart = value;
        // The same term goes in as a sub-course and as a service, lecture included. An operation
        // that picks the wrong one of the two lists therefore shows up by name.
        page.subCourses = {sub};
        page.services = {sub};
        course->courseDetails = page;
        models::sub_course_details::SubCourseDetails subPage;
        // flags() reads the nested subCourse, so a change to this outer flag alone is not
        // reported.
        subPage.inCart = value;
        subPage.subCourse.id = id;
        subPage.subCourse.inCart = value;
        subPage.subCourse.inCartAttendance = value;
        course->subCourseDetails = subPage;
        models::lecture_details::LectureDetailsModel lecturePage;
        lecturePage.lecture.id = id;
        lecturePage.lecture.inCart = value;
        course->lectureData = lecturePage;
    }

    // Each copy's flag by name, in a fixed order.
    QList<std::pair<QString, qint64>> flags() const {
        // A missing flag reads as -1, which differs from both starting values 0 and 1, so a flag
        // that was emptied counts as changed.
        const auto v = [](const std::optional<qint64>& f) { return f.value_or(-1); };
        const models::favorite::Favorite& f = home->favoriteData.value();
        const models::course_details::CourseDetails& page = course->courseDetails.value();
        // Only cart flags are listed; isFavorite is seeded but not reported. The value(0) calls
        // give a default item for an empty list instead of asserting.
        return {
            {QStringLiteral("home"), v(home->homeData.value().courses.value(0).inCart)},
            {QStringLiteral("homePackage"), v(home->homeData.value().packages.value(0).inCart)},
            {QStringLiteral("favCourse"), v(f.courses.value(0).inCart)},
            {QStringLiteral("favSub"), v(f.subCourses.value(0).inCart)},
            {QStringLiteral("favLecture"), v(f.lecture.value(0).inCart)},
            {QStringLiteral("teacher"), v(home->teachersDetails.value().courses.value(0).inCart)},
            {QStringLiteral("list"), v(course->allCourses.value().courses.value(0).inCart)},
            {QStringLiteral("listPackage"), v(course->packages.value().value(0).inCart)},
            {QStringLiteral("page"), v(page.inCart)},
            {QStringLiteral("pageSub"), v(page.subCourses.value(0).inCart)},
            {QStringLiteral("pageService"), v(page.services.value(0).inCart)},
            {QStringLiteral("pageLecture"), v(page.subCourses.value(0).classes.value(0).inCart)},
            {QStringLiteral("pageServiceLecture"), v(page.services.value(0).classes.value(0).inCart)},
            {QStringLiteral("pageAttendance"), v(page.subCourses.value(0).inCartAttendance)},
            {QStringLiteral("subPage"), v(course->subCourseDetails.value().subCourse.inCart)},
            {QStringLiteral("subPageAttendance"),
             v(course->subCourseDetails.value().subCourse.inCartAttendance)},
            {QStringLiteral("lecturePage"), v(course->lectureData.value().lecture.inCart)},
        };
    }

    // The names of the copies whose flag is no longer `start`.
    QStringList changedFrom(qint64 start) const {
        // The names come out in the order of flags(), and the tests compare whole lists, so moving
        // an entry there means reordering their expectations.
        QStringList out;
        for (const auto& [name, value] : flags())
            if (value != start)
                out.append(name);
        return out;
    }

    // A body that is not a JSON object gives an empty object, so checks on its members fail
    // instead of crashing.
    QJsonObject bodyOf(const RecordedRequest& request) const {
        return QJsonDocument::fromJson(request.body).object();
    }
    // Cuts off the base URL's path, which leaves the same short form that the replies are scripted
    // under, such as "cart/remove". The order is that of the recorded requests.
    QStringList paths() const {
        QStringList out;
        for (const RecordedRequest& r : server.requests())
            out.append(r.path.mid(server.baseUrl().path().size()));
        return out;
    }
    // The view on top of the navigator, when it is (or holds) a T.
    template <class T> T* top() const {
        QWidget* page = engine::navigator().currentPage();
        if (!page)
            return nullptr;
        // The page itself is tried first because findChild searches only below it. A null result
        // is also how tests show that a dialog is gone.
        if (auto* view = qobject_cast<T*>(page))
            return view;
        return page->findChild<T*>();
    }

    std::shared_ptr<HomeController> home;
    std::shared_ptr<CourseController> course;
};

} // namespace testing
