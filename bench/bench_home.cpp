// The student home's first paint once its data has arrived: 25 courses, 10 packages, 10 teachers
// and 10 stories, against the same page drawn from an empty record in the same run. Target: under
// 50 ms for the full record.
#include "core/fake_stores.h"
#include "support/test_host.h"

#include "Controller/home_controller.h"
#include "Controller/my_drawer_controller.h"
#include "constants/app_state.h"
#include "engine/host/host.h"
#include "engine/registry/registry.h"
#include "pages/student/home/home_page.h"
#include "services/local_storage_service.h"
#include "services/log_service.h"
#include "services/service_locator.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

models::home::Home fullRecord() {
    models::home::Home home;
    models::Name name;
    name.en = QStringLiteral("Engineering Mathematics");
    name.ar = QStringLiteral("رياضيات هندسية");
    for (int i = 1; i <= 25; ++i) {
        models::home::Course course;
        course.id = i;
        course.name = name;
        course.secondCategoryName = name;
        course.price = QStringLiteral("25.000");
        home.courses.append(course);
    }
    for (int i = 1; i <= 10; ++i) {
        models::home::Package package;
        package.id = i;
        package.name = name;
        package.secondCategoryName = name;
        home.packages.append(package);
        models::teachers::Teachers teacher;
        teacher.id = i;
        teacher.firstName = QStringLiteral("Ahmad");
        teacher.lastName = QStringLiteral("Haddad");
        teacher.secondCategoryName = name;
        home.teachers.append(teacher);
        models::home::Storys story;
        story.id = i;
        story.name = QStringLiteral("Story");
        story.url = QStringLiteral("https://example.invalid/story-%1").arg(i);
        home.stories.append(story);
    }
    return home;
}

// Median milliseconds from the home reply's arrival to the page's drawn picture. Each run starts
// where a load leaves the page (placeholders shown, the record held before) and hands over the
// reply as HomeController::getHome does: the record, then the loads' ends. The page
// redraws on the next turn of the event loop.
double firstPaint(HomePage& page, HomeController& home, const models::home::Home& record, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        // Where a load leaves the page: its placeholders, over the empty record held before.
        home.homeData = models::home::Home();
        home.homeLoading = true;
        home.storiesLoading = true;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QElapsedTimer clock;
        clock.start();
        home.homeData = record;
        home.homeLoading = false;
        home.storiesLoading = false;
        QCoreApplication::processEvents();
        const QPixmap frame = page.grab();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        Q_UNUSED(frame);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    testing::TestHost host;
    host.window()->resize(600, 900);
    engine::attachHost(&host);
    isLargeScreen = true;
    locator.registerLazySingleton<LogService>([] { return std::make_shared<LogService>(); });
    locator.registerSingleton<LocalStorageService>(std::make_shared<LocalStorageService>(
        std::make_shared<testing::MemoryKeyValueStore>(), std::make_shared<testing::MemoryCredentialStore>(),
        locator.get<LogService>()));
    auto home = engine::registry().put(std::make_shared<HomeController>(), true);
    engine::registry().put(std::make_shared<MyDrawerController>(), true);
    home->homeLoading = false;
    home->storiesLoading = false;

    HomePage page;
    page.resize(600, 900);
    constexpr int Runs = 15;
    const double empty = firstPaint(page, *home, models::home::Home(), Runs);
    const double full = firstPaint(page, *home, fullRecord(), Runs);
    std::printf("home first paint, 25 courses + 10 packages + 10 teachers + 10 stories: %.2f ms "
                "(empty record %.2f ms, ratio %.2f; target under 50 ms)\n",
                full, empty, empty > 0 ? full / empty : 0.0);
    return 0;
}
