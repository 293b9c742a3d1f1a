/*
 * Checks the app's route table and its controller bindings against expected lists, and how a lazy
 * binding fills the controller registry. One test brings up the core services with in-memory
 * stores, runs the initial binding, then walks the table, running each route's binding before
 * building its page. Another compares, by type alone, which controllers each binding declares. The
 * last uses two counting controllers to see when a binding constructs something. The tests share
 * the process-wide navigator, registry and service locator, so these are emptied after each test.
 */
#include "Controller/teacherController/billing_teacher_controller.h"
#include "binding/billing_teacher_controller_binding.h"
#include "binding/cart_binding.h"
#include "binding/course_binding.h"
#include "binding/notification_binding.h"
#include "binding/notification_controller_stu_binding.h"
#include "binding/quizz_teacher_controller_binding.h"
#include "binding/search_controller_binding.h"
#include "binding/sign_in_binding.h"
#include "binding/subscriptions_controller_binding.h"
#include "engine/navigation/navigator.h"
#include "engine/registry/registry.h"
#include "engine/store/file_key_value_store.h"
#include "engine/store/platform_credential_store.h"
#include "main.h"
#include "pages/Initial/splash.h"
#include "router/app_pages.h"
#include "services/connection_manager_controller.h"
#include "services/service_locator.h"

#include <QCoro/QCoroTask>

#include <QStringList>
#include <QTest>

#include <memory>
#include <tuple>
#include <type_traits>

namespace {

// Counts constructions of both test controllers together. It tells a controller that is merely
// registered from one that has been built.
int g_created = 0;

class FirstController : public engine::Controller {
public:
    FirstController() { ++g_created; }
};
class SecondController : public engine::Controller {
public:
    SecondController() { ++g_created; }
};
// Lists both controllers, so a test can have one already registered and the other new when the
// binding runs.
class TwoControllers : public LazyBinding<FirstController, SecondController> {};

// True only when the binding's `registers` tuple is exactly this list. Order and count matter:
// CartPageBinding matches <CartController, CourseController>, but the same two swapped would give
// false.
template <class Binding, class... Controllers> constexpr bool registers() {
    return std::is_same_v<typename Binding::registers, std::tuple<Controllers...>>;
}

} // namespace

class TestRoutesAndBindings : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot by its name after each test function, also after a failed one, so no
    // test starts with another's controllers, pages or services.
    void cleanup() {
        engine::navigator().reset();
        engine::registry().reset();
        locator.reset();
        g_created = 0;
    }

    // Path and page class of every route, in the table's order.
    void theTableHoldsTheRoutesOfThePagesThatExist() {
        // Compared index by index with the route table, so a route added, removed or moved there
        // needs the same change here. The class name is listed separately because it can differ
        // from the path: "/Signup" opens NewAccount and "/home" opens HomePage.
        const QList<QPair<QString, QString>> expected = {
            {QStringLiteral("/Verification"), QStringLiteral("Verification")},
            {QStringLiteral("/Signup"), QStringLiteral("NewAccount")},
            {QStringLiteral("/SignUpForm"), QStringLiteral("SignUpForm")},
            {QStringLiteral("/Login"), QStringLiteral("Login")},
            {QStringLiteral("/InitialSettings"), QStringLiteral("InitialSettings")},
            {QStringLiteral("/Splash"), QStringLiteral("Splash")},
            {QStringLiteral("/Versioning"), QStringLiteral("Versioning")},
            {QStringLiteral("/NotificationsHistory"), QStringLiteral("NotificationsHistory")},
            {QStringLiteral("/SeeAll"), QStringLiteral("SeeAll")},
            {QStringLiteral("/home"), QStringLiteral("HomePage")},
            {QStringLiteral("/Search"), QStringLiteral("Search")},
            {QStringLiteral("/SearchAdv"), QStringLiteral("SearchAdv")},
            {QStringLiteral("/SearchTeacherPage"), QStringLiteral("SearchTeacherPage")},
            {QStringLiteral("/CourseDetails"), QStringLiteral("CourseDetails")},
            {QStringLiteral("/LectureDetails"), QStringLiteral("LectureDetails")},
            {QStringLiteral("/SubCourseDetails"), QStringLiteral("SubCourseDetails")},
            {QStringLiteral("/PassQuizze"), QStringLiteral("PassQuizze")},
            {QStringLiteral("/chooseTherRightReview"), QStringLiteral("chooseTherRightReview")},
            {QStringLiteral("/rightAndWrongReview"), QStringLiteral("rightAndWrongReview")},
            {QStringLiteral("/Cart"), QStringLiteral("Cart")},
            {QStringLiteral("/InstallmentsPage"), QStringLiteral("InstallmentsPage")},
            {QStringLiteral("/Confirmation"), QStringLiteral("Confirmation")},
            {QStringLiteral("/InstallmentPay"), QStringLiteral("InstallmentPay")},
            {QStringLiteral("/HomePageTeacher"), QStringLiteral("HomePageTeacher")},
            {QStringLiteral("/SeeAllTeacher"), QStringLiteral("SeeAllTeacher")},
            {QStringLiteral("/DetailsCourse"), QStringLiteral("DetailsCourse")},
            {QStringLiteral("/DetailsSubCourse"), QStringLiteral("DetailsSubCourse")},
            {QStringLiteral("/NewCourse"), QStringLiteral("NewCourse")},
            {QStringLiteral("/NewActiveCourse"), QStringLiteral("NewActiveCourse")},
            {QStringLiteral("/ActiveClassDetails"), QStringLiteral("ActiveClassDetails")},
            {QStringLiteral("/ActiveClassMembers"), QStringLiteral("ActiveClassMembers")},
            {QStringLiteral("/NotificationCenter"), QStringLiteral("NotificationCenter")},
            {QStringLiteral("/ChatPage"), QStringLiteral("ChatPage")},
            {QStringLiteral("/BillingTeacher"), QStringLiteral("BillingTeacher")},
            {QStringLiteral("/DetailsLecture"), QStringLiteral("DetailsLecture")},
            {QStringLiteral("/NewQuizzes"), QStringLiteral("NewQuizzes")},
            {QStringLiteral("/setting"), QStringLiteral("Setting")},
            {QStringLiteral("/Favorites"), QStringLiteral("Favorites")},
            {QStringLiteral("/HelpCenter"), QStringLiteral("HelpCenter")},
            {QStringLiteral("/QRScan"), QStringLiteral("QRScan")},
            {QStringLiteral("/ContactUs"), QStringLiteral("ContactUs")},
            {QStringLiteral("/Profile"), QStringLiteral("Profile")},
            {QStringLiteral("/BasicInformation"), QStringLiteral("BasicInformation")},
            {QStringLiteral("/AlternateData"), QStringLiteral("AlternateData")},
            {QStringLiteral("/DateOfBirth"), QStringLiteral("DateOfBirth")},
            {QStringLiteral("/Interests"), QStringLiteral("Interests")},
        };
        // The pages find the services start-up sets up and what the initial binding registers.
        QCoro::waitFor(setupAppCore(std::make_shared<engine::MemoryKeyValueStore>(),
                                    std::make_shared<engine::MemoryKeyValueStore>(),
                                    std::make_shared<engine::MemoryCredentialStore>()));
        engine::registry().put(std::make_shared<ConnectionManagerController>());
        // The first call returns the binding, the second runs it.
        AppPages::initialBinding()();
        // The temporary pointer deletes the splash at the end of this statement, so only what its
        // construction leaves behind serves the pages below.
        std::unique_ptr<QWidget>(new Splash()); // the first page, as at start
        const auto& routes = AppPages::routes();
        // A failed QCOMPARE returns from the test, so the loop below never indexes past the end of
        // the routes.
        QCOMPARE(routes.size(), size_t(expected.size()));
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const engine::RouteEntry& route = routes[size_t(i)];
            QCOMPARE(route.path, expected[i].first);
            // A route may have no binding, and calling an empty one would fail. Registrations stay
            // in place for the later routes, since nothing is reset inside the loop.
            if (route.binding) // a page finds what its binding registers
                route.binding();
            // The page function returns a raw pointer that the caller owns. Building the page
            // twice, with both alive, proves that each call makes a new widget instead of handing
            // out a shared one, which would also be deleted twice here.
            std::unique_ptr<QWidget> page(route.page());
            std::unique_ptr<QWidget> again(route.page());
            QVERIFY2(page && again && page != again, qPrintable(route.path));
            // The name comes from Qt's meta-object, so a page class without Q_OBJECT would report
            // its base class and fail here.
            QCOMPARE(QString::fromLatin1(page->metaObject()->className()), expected[i].second);
            QVERIFY2(!page->accessibleName().isEmpty(), qPrintable(route.path));
        }
    }

    void eachBindingRegistersItsControllers() {
        // The extra parentheses keep the macro from splitting its argument at the commas of the
        // template list.
        QVERIFY((registers<SignInBinding, SignInController>()));
        QVERIFY((registers<CourseBinding, CourseController>()));
        QVERIFY((registers<CartBinding, CartController>()));
        QVERIFY((registers<CartPageBinding, CartController, CourseController>()));
        QVERIFY((registers<NotificationBinding, NoificationController>()));
        QVERIFY((registers<NotificationControllerStuBinding, NoificationController>()));
        QVERIFY((registers<QuizzTeacherControllerBinding, QuizzTeacherController>()));
        QVERIFY((registers<BillingTeacherControllerBinding, BillingTeacherController>()));
        QVERIFY((registers<SearchControllerBinding, SearchController>()));
        QVERIFY((registers<SubscriptionsControllerBinding, SubscriptionsController, CartController>()));
    }

    void aBindingRegistersLazilyAndKeepsWhatIsThere() {
        // This instance exists before the binding runs. Its construction raises the counter to 1,
        // so the counter is set back to 0 to see only what follows.
        auto second = engine::registry().put<SecondController>();
        g_created = 0;

        bindingOf<TwoControllers>()();

        QVERIFY(engine::registry().isRegistered<FirstController>());
        QVERIFY(!engine::registry().isCreated<FirstController>());
        // The same pointer comes back, so the binding kept the earlier instance and did not put a
        // new one over it.
        QCOMPARE(engine::registry().find<SecondController>(), second);
        QCOMPARE(g_created, 0);
        // The first find builds the controller, taking the counter from 0 to 1. The find after it
        // returns the same pointer, so the instance is kept.
        auto first = engine::registry().find<FirstController>();
        QCOMPARE(g_created, 1);
        QCOMPARE(engine::registry().find<FirstController>(), first);
    }
};

// The pages are widgets and need an application object before the first is constructed, which this
// main provides.
QTEST_MAIN(TestRoutesAndBindings)
#include "tst_routes_and_bindings.moc"
