// The course page's first paint once its course has arrived: 10 terms of 20 lectures, 3 services
// of 5 lectures and 2 add-ons, against an empty course drawn in the same run; then the same course
// with every lecture list open. Target: under 50 ms for the first paint.
#include "core/fake_stores.h"
#include "support/scripted_server.h"
#include "support/test_host.h"

#include "Controller/course_controller.h"
#include "Controller/home_controller.h"
#include "constants/app_state.h"
#include "engine/async/later_turn.h"
#include "engine/host/host.h"
#include "engine/registry/registry.h"
#include "pages/student/CourseDetails/course_details.h"
#include "services/connection_manager_controller.h"
#include "services/local_storage_service.h"
#include "services/local_storge.h"
#include "services/log_service.h"
#include "services/service_locator.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Reports Wi-Fi whatever the machine's real network state, so the run does not depend on it. The
// answer comes only after awaiting laterTurn, so callers go through a real suspension as they
// would with a slow source.
class Connected final : public ConnectivitySource {
public:
    [[nodiscard]] QCoro::Task<std::optional<ConnectivityState>> checkConnectivity() override {
        auto later = engine::laterTurn();
        co_await later;
        co_return ConnectivityState::Wifi;
    }
};

models::Name bilingual(const QString& en, const QString& ar) {
    models::Name name;
    name.en = en;
    name.ar = ar;
    return name;
}

// Builds a term or a service, as both lists hold the same type. Names and descriptions are filled
// in both languages, and the flags are set to an item for sale that is neither bought nor in the
// cart.
models::course_details::SubCourse group(int id, int lectures) {
    models::course_details::SubCourse sub;
    sub.id = id;
    sub.courseId = 1;
    sub.name = bilingual(QStringLiteral("Term %1: forces and equilibrium").arg(id), QStringLiteral("الفصل"));
    sub.description =
        bilingual(QStringLiteral("<p>What the term covers.</p>"), QStringLiteral("<p>المحتوى</p>"));
    // The three values agree: 20 percent off 25.000 is 20.000.
    sub.price = QStringLiteral("25.000");
    sub.priceAfterDiscount = QStringLiteral("20.000");
    sub.discountPercentage = QStringLiteral("20");
    sub.forSale = 1;
    sub.isPurchased = 0;
    sub.inCart = 0;
    sub.isLocked = 0;
    sub.isBlocked = 0;
    sub.hasAttendance = 0;
    sub.lecturesCount = lectures;
    for (int k = 0; k < lectures; ++k) {
        models::course_details::SubCourseLecture lecture;
        // Ids stay unique across groups while a group has at most 100 lectures: term 1 with 20
        // gives 100 to 119, and service 13 with 5 gives 1300 to 1304.
        lecture.id = id * 100 + k;
        lecture.courseId = 1;
        lecture.subCourseId = id;
        lecture.name =
            bilingual(QStringLiteral("Lecture %1: free-body diagrams").arg(k + 1), QStringLiteral("محاضرة"));
        lecture.price = QStringLiteral("5.000");
        lecture.duration = QStringLiteral("01:10:00");
        lecture.notesCount = 2;
        lecture.forSale = 1;
        lecture.isPurchased = 0;
        lecture.inCart = 0;
        sub.classes.append(lecture);
    }
    return sub;
}

// Both variants share the same heading data, so the difference between their timings comes from
// the lists alone.
models::course_details::CourseDetails course(bool full) {
    models::course_details::CourseDetails c;
    c.id = 1;
    c.name = bilingual(QStringLiteral("Statics (CE 201)"), QStringLiteral("الاستاتيكا"));
    c.description = bilingual(QStringLiteral("<p>Forces and moments.</p>"), QStringLiteral("<p>القوى</p>"));
    c.price = QStringLiteral("45.000");
    c.priceAfterDiscount = QStringLiteral("36.000");
    c.discountPercentage = QStringLiteral("20");
    c.forSale = 1;
    c.isPurchased = 0;
    c.inCart = 0;
    c.isFavorite = 0;
    c.isLocked = 0;
    c.isBlocked = 0;
    if (!full)
        return c;
    // Terms take ids 1 to 10 and services 11 to 13, so neither they nor their lectures collide.
    // Together they hold 10 * 20 + 3 * 5 = 215 lectures.
    for (int t = 1; t <= 10; ++t)
        c.subCourses.append(group(t, 20));
    for (int s = 11; s <= 13; ++s)
        c.services.append(group(s, 5));
    for (int a = 0; a < 2; ++a) {
        models::course_details::AddOn addOn;
        addOn.id = a;
        addOn.courseId = 1;
        addOn.name = bilingual(QStringLiteral("Revision session"), QStringLiteral("مراجعة"));
        addOn.price = QStringLiteral("8.000");
        c.addOns.append(addOn);
    }
    return c;
}

// Median milliseconds from the course's arrival to the page's drawn picture. Each run starts where
// a load leaves the page (its placeholder shown) and hands the record over as getCourseDetails does;
// the page redraws on the next turn of the event loop.
double firstPaint(CourseDetails& page, CourseController& controller,
                  const models::course_details::CourseDetails& record, bool open, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        // Puts the page back to its loading state and lets it react before the clock starts, so
        // that clearing the previous run's content is not timed.
        controller.courseDetailsLoading = true;
        controller.courseDetails = models::course_details::CourseDetails();
        QCoreApplication::processEvents();
        // processEvents leaves deferred deletions pending when no event loop is running, so they
        // are sent by hand. Otherwise widgets dropped in earlier runs would pile up and distort
        // later ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QElapsedTimer clock;
        clock.start();
        controller.courseDetails = record;
        // One opacity for each term and, below, for each service, in the order of the record: 1.0
        // for an open list and 0.0 for a closed one. The sizes must follow the record just
        // assigned.
        controller.subCoursesOpacity = QList<double>(record.subCourses.size(), open ? 1.0 : 0.0);
        controller.servicesOpacity = QList<double>(record.services.size(), open ? 1.0 : 0.0);
        // Cleared last, so that the record and both opacity lists are already in place when the
        // page learns that loading has ended.
        controller.courseDetailsLoading = false;
        QCoreApplication::processEvents();
        // grab lays out and paints the page into a pixmap before it returns, so the drawing falls
        // inside the measured time instead of waiting for the window system. The pixmap is freed
        // at the end of the loop body, after the clock was read.
        const QPixmap frame = page.grab();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        Q_UNUSED(frame);
    }
    std::sort(times.begin(), times.end());
    // With 15 runs this is index 7, the middle one, so a slow first run hardly matters. An even
    // count would give the upper of the two middle values, and runs must be at least 1.
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Drops Qt's own messages, so that they neither clutter the output nor add to the timings. The
    // results are printed through stdio and are not affected.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    testing::TestHost host;
    host.window()->resize(600, 900);
    engine::attachHost(&host);
    // Set before the page is built, because widgets such as WidgetButton read it in their
    // constructors to choose their sizes.
    isLargeScreen = true;
    // The page shows a course only after its own load came through: one small load first.
    testing::ScriptedServer server;
    // The path carries the same id as options.courseId below. The reply's lists are empty, and
    // firstPaint replaces the course before anything is measured.
    server.on(QStringLiteral("course/1"),
              testing::ScriptedReply::json(200,
                                           "{\"success\":true,\"message\":\"\",\"data\":{\"id\":1,\"name\":"
                                           "{\"en\":\"Statics\",\"ar\":\"الاستاتيكا\"},\"sub_courses\":[],"
                                           "\"services\":[],\"add_ons\":[],\"media\":[]}}"));
    apiBaseUrl = server.baseUrl().toString();
    // Language, settings and credentials are kept in memory, so a run neither reads nor changes
    // what is stored on the machine.
    setLanguageStore(std::make_shared<testing::MemoryKeyValueStore>());
    locator.registerLazySingleton<LogService>([] { return std::make_shared<LogService>(); });
    // Fetches the LogService at once, so that service has to be registered first.
    locator.registerSingleton<LocalStorageService>(std::make_shared<LocalStorageService>(
        std::make_shared<testing::MemoryKeyValueStore>(), std::make_shared<testing::MemoryCredentialStore>(),
        locator.get<LogService>()));
    engine::registry().put(std::make_shared<ConnectionManagerController>(std::make_shared<Connected>()),
                           true);
    engine::registry().put(std::make_shared<HomeController>(), true);
    // The pointer is kept so that firstPaint can write to the registered controller directly.
    auto controller = engine::registry().put(std::make_shared<CourseController>(), true);

    CourseDetails::Options options;
    options.courseId = 1;
    CourseDetails page(options);
    page.resize(600, 900);
    page.show();
    QElapsedTimer waited;
    waited.start();
    // The application's exec is never called, so events are pumped here to let the request and its
    // reply through. The wait gives up after 20 seconds, and the check after it then ends the run
    // with exit code 1.
    while (!page.loadState().isLoaded() && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!page.loadState().isLoaded()) {
        std::fprintf(stderr, "the course page did not load\n");
        return 1;
    }
    constexpr int Runs = 15;
    // The three measurements reuse one page and one controller, so they differ only in the record
    // and in whether the lists are open.
    const double empty = firstPaint(page, *controller, course(false), false, Runs);
    const double full = firstPaint(page, *controller, course(true), false, Runs);
    const double open = firstPaint(page, *controller, course(true), true, Runs);
    // The target is only printed: a slower result still ends with exit code 0. The ratio falls
    // back to 0 if the empty time is 0, to avoid a division by zero.
    std::printf("course first paint, 10 terms x 20 lectures + 3 services + 2 add-ons: %.2f ms "
                "(empty course %.2f ms, ratio %.2f; target under 50 ms); every list open: %.2f ms\n",
                full, empty, empty > 0 ? full / empty : 0.0, open);
    return 0;
}
