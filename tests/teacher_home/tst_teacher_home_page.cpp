// The teacher home page against a scripted server: which sections show for which record, the
// placeholders of the first load, the refresh, the chart built anew after each load (and alone
// after a chart year), the exit sheet on a back key and the drawer from the logo.
#include "../network/network_fixture.h"

#include "Controller/keep_registered.h"
#include "Controller/my_drawer_controller.h"
#include "Controller/teacherController/course_teacher_controller.h"
#include "Controller/teacherController/home_teacher_controller.h"
#include "constants/route_names.h"
#include "engine/overlay/side_drawer.h"
#include "pages/teacher/chart_widget.h"
#include "pages/teacher/home_page_teacher.h"
#include "pages/teacher/teacher_routes.h"
#include "pages/teacher/title_widget_loader.h"
#include "router/app_wiring.h"
#include "widgets/app_image.h"
#include "widgets/are_you_sure_exit_bottom_sheet.h"
#include "widgets/cards/course_teacher.h"
#include "widgets/kit_support.h"
#include "widgets/my_appbar.h"
#include "widgets/title_widget.h"

#include <QAbstractButton>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

using testing::ScriptedReply;
using namespace std::chrono_literals;

namespace {

QJsonObject course(int id) {
    return {{"id", id},
            {"name", QJsonObject{{"en", QStringLiteral("Course %1").arg(id)},
                                 {"ar", QStringLiteral("كورس %1").arg(id)}}},
            {"active", true},
            {"is_approved", 1},
            {"price", "10.5"}};
}

QJsonObject activeClass(int id) {
    return {{"id", id},
            {"name", QStringLiteral("Class %1").arg(id)},
            {"course_name", "Statics"},
            {"price", "20"}};
}

// A home record: `classes`/`courses` rows of each (-1: the list is missing), a year's chart, one
// story, and `semesters` as "active_semesters" (-1: missing).
QByteArray homeOf(int classes, int courses, int semesters = 1, int chartBase = 0) {
    QJsonObject data;
    QJsonArray chart;
    for (int month = 0; month < 12; ++month)
        chart.append(chartBase + month * 10);
    data.insert("chart", chart);
    data.insert("stories",
                QJsonArray{QJsonObject{
                    {"id", 1}, {"url", "https://stories.example/1.png"}, {"is_video", 0}, {"name", "News"}}});
    if (semesters >= 0)
        data.insert("active_semesters", semesters);
    if (classes >= 0) {
        QJsonArray rows;
        for (int i = 0; i < classes; ++i)
            rows.append(activeClass(500 + i));
        data.insert("active_classes", rows);
    }
    if (courses >= 0) {
        QJsonArray rows;
        for (int i = 0; i < courses; ++i)
            rows.append(course(30 + i));
        data.insert("courses", rows);
    }
    return QJsonDocument(QJsonObject{{"success", true}, {"message", ""}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

QByteArray profileShort() {
    return QJsonDocument(
               QJsonObject{
                   {"success", true},
                   {"message", ""},
                   {"data", QJsonObject{{"id", 2}, {"first_name", "Ahmad"}, {"last_name", "Haddad"}}}})
        .toJson(QJsonDocument::Compact);
}

struct TeacherHome {
    testing::NetworkFixture f;
    std::shared_ptr<HomeTeacherController> controller;

    TeacherHome() {
        sessionToken = QStringLiteral("T-2");
        f.signIn(sessionToken.value());
        std::vector<engine::RouteEntry> routes = teacherRoutes();
        for (const char* name : {"/NewCourse", "/NewActiveCourse", "/Splash"}) {
            const QString route = QString::fromLatin1(name);
            routes.push_back({route, [route] { return new testing::StandIn(route); }, {}});
        }
        engine::navigator().setRoutes(std::move(routes));
        installAppWiring();
        registerOrKeep<MyDrawerController>();
        controller = registerOrKeep<HomeTeacherController>();
        f.server.on(QStringLiteral("user/my_profile_short"), ScriptedReply::json(200, profileShort()));
    }

    HomePageTeacher* open() {
        engine::detach(nullptr, engine::navigator().clearAndOpen(RouteName::homePageTeacher));
        (void)QTest::qWaitFor(
            [] { return qobject_cast<HomePageTeacher*>(engine::navigator().currentPage()); }, 10000);
        return qobject_cast<HomePageTeacher*>(engine::navigator().currentPage());
    }

    // Opens the page and waits for its first home load to be shown.
    HomePageTeacher* loaded() {
        HomePageTeacher* page = open();
        if (page)
            waitShown(page);
        return page;
    }

    // The sections are built again on a later turn than the flags fall: until the placeholders
    // are gone and the chart (or "No Activities") shows.
    void waitShown(HomePageTeacher* page) {
        QTRY_VERIFY_WITH_TIMEOUT(!controller->isLoading.value() && !controller->isLoadingChart.value(),
                                 10000);
        QTRY_VERIFY(page->noActivities()->isVisible() ||
                    (page->findChildren<TitleWidgetLoader*>().isEmpty() && shownOf<ChartWidget>(page) == 1 &&
                     shownOf<TitleWidget>(page, "activeClassTitle") == 1));
    }

    template <class T> static int shownOf(QWidget* page, const char* name = nullptr) {
        int shown = 0;
        for (T* w : page->findChildren<T*>(name ? QString::fromLatin1(name) : QString()))
            shown += w->isVisibleTo(page) ? 1 : 0;
        return shown;
    }

    QString route() const { return engine::navigator().currentRoute(); }
};

template <class T> QList<T*> shownIn(QWidget* root, const QString& name = {}) {
    QList<T*> shown;
    for (T* w : root->findChildren<T*>(name))
        if (w->isVisibleTo(root))
            shown.append(w);
    return shown;
}

int cardsIn(QWidget* page, const char* strip) {
    QWidget* row = page->findChild<QWidget*>(QString::fromLatin1(strip));
    return row ? int(shownIn<CourseTeacher>(row).size()) : -1;
}

} // namespace

class TeacherHomePage : public QObject {
    Q_OBJECT

private slots:
    // What each section shows for the record that came, and where an empty section's button leads.
    void theSectionsFollowTheRecord_data() {
        QTest::addColumn<int>("classes");
        QTest::addColumn<int>("courses");
        QTest::addColumn<QString>("classButton");
        QTest::addColumn<QString>("courseButton"); // empty: no "My Courses" title
        QTest::addColumn<QString>("opens");        // the route the empty section's button opens

        QTest::newRow("classes and courses") << 2 << 3 << "See All"
                                             << "See All"
                                             << "";
        QTest::newRow("no class yet") << 0 << 2 << "+ New active class"
                                      << "See All"
                                      << "/NewActiveCourse";
        QTest::newRow("no course yet") << 1 << 0 << "See All"
                                       << "+New course"
                                       << "/NewCourse";
        QTest::newRow("no course list") << 1 << -1 << "See All"
                                        << ""
                                        << "";
        QTest::newRow("no class list") << -1 << 1 << "+ New active class"
                                       << "See All"
                                       << "/NewActiveCourse";
    }
    void theSectionsFollowTheRecord() {
        QFETCH(int, classes);
        QFETCH(int, courses);
        QFETCH(QString, classButton);
        QFETCH(QString, courseButton);
        QFETCH(QString, opens);
        TeacherHome t;
        t.f.server.on(QStringLiteral("teacher/home"), ScriptedReply::json(200, homeOf(classes, courses)));
        HomePageTeacher* page = t.loaded();
        QVERIFY(page);

        auto* classTitle = page->findChild<TitleWidget*>(QStringLiteral("activeClassTitle"));
        QVERIFY(classTitle && classTitle->isVisibleTo(page));
        QCOMPARE(classTitle->button()->text(), classButton);
        QVERIFY(classTitle->addButton()); // the round "+" of the paid classes
        QTRY_COMPARE(cardsIn(page, "activeClassStrip"), std::max(classes, 0));
        auto* courseTitle = page->findChild<TitleWidget*>(QStringLiteral("coursesTitle"));
        if (courseButton.isEmpty()) {
            QVERIFY(!courseTitle || !courseTitle->isVisibleTo(page));
        } else {
            QVERIFY(courseTitle && courseTitle->isVisibleTo(page));
            QCOMPARE(courseTitle->button()->text(), courseButton);
        }
        QCOMPARE(cardsIn(page, "courseStrip"), std::max(courses, 0));
        QVERIFY(shownIn<TitleWidgetLoader>(page).isEmpty());
        QCOMPARE(shownIn<ChartWidget>(page).size(), 1);
        QVERIFY(!page->noActivities()->isVisible());

        if (!opens.isEmpty()) {
            TitleWidget* empty = classButton.startsWith(u'+') ? classTitle : courseTitle;
            QTest::mouseClick(empty->button(), Qt::LeftButton);
            QTRY_COMPARE(t.route(), opens);
            QCOMPARE(engine::navigator().arguments(), QVariant(QVariantList{true}));
        }
        QVERIFY2(t.f.server.unexpected().isEmpty(), qPrintable(t.f.server.unexpected().join(u'\n')));
    }

    // Until the first home load has ended the page shows placeholders only, whatever the record
    // will say; "No Activities" replaces the list only once the load is in.
    void theFirstLoadShowsPlaceholdersThenNoActivitiesForAnIdleTeacher() {
        TeacherHome t;
        t.f.server.on(QStringLiteral("teacher/home"),
                      ScriptedReply::json(200, homeOf(0, 0, 0)).delayedBy(1500ms));
        HomePageTeacher* page = t.open();
        QVERIFY(page);
        QTRY_COMPARE(shownIn<TitleWidgetLoader>(page).size(), 2);
        QCOMPARE(shownIn<QWidget>(page, QStringLiteral("courseTeacherLoading")).size(), 2);
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("storySection"))->isVisibleTo(page));
        QVERIFY(shownIn<ChartWidget>(page).isEmpty());
        QVERIFY(!page->noActivities()->isVisible());
        QVERIFY(t.f.server.waitForRequests(2));

        QTRY_VERIFY_WITH_TIMEOUT(page->noActivities()->isVisible(), 10000);
        QCOMPARE(page->noActivities()->text(), QStringLiteral("No Activities"));
        QVERIFY(!page->sectionList()->isVisible());
        // Both loads went out: the profile summary at once, the home with the current year.
        QCOMPARE(t.f.server.requestsTo(QStringLiteral("user/my_profile_short")).size(), 1);
        QCOMPARE(t.f.server.requestsTo(QStringLiteral("teacher/home")).first().queryValue("year"),
                 QString::number(QDate::currentDate().year()));
    }

    // A refresh loads the home and the profile summary again; the stories stay while it runs, and
    // the chart comes back at the first third of the current year.
    void aRefreshLoadsBothAgainAndTheChartStartsOver() {
        TeacherHome t;
        t.f.server.on(QStringLiteral("teacher/home"), ScriptedReply::json(200, homeOf(1, 1)));
        HomePageTeacher* page = t.loaded();
        QVERIFY(page);
        ChartWidget* chart = page->findChild<ChartWidget*>();
        chart->forwardButton()->click();
        QCOMPARE(chart->third(), 1);

        t.f.server.on(QStringLiteral("teacher/home"),
                      ScriptedReply::json(200, homeOf(1, 1)).delayedBy(1000ms));
        page->refreshAction()->trigger();
        QTRY_VERIFY(t.controller->isLoading.value());
        QTRY_COMPARE(shownIn<TitleWidgetLoader>(page).size(), 2);
        QVERIFY(shownIn<QWidget>(page, QStringLiteral("storyRow")).size() == 1); // no story placeholder
        t.waitShown(page);
        QTRY_COMPARE(t.f.server.requestsTo(QStringLiteral("user/my_profile_short")).size(), 2);
        QCOMPARE(t.f.server.requestsTo(QStringLiteral("teacher/home")).size(), 2);
        ChartWidget* again = page->findChild<ChartWidget*>();
        QVERIFY(again);
        QCOMPARE(again->third(), 0);
        QCOMPARE(again->yearLabel()->text(), QString::number(QDate::currentDate().year()));
    }

    // Another year of the chart carries the same strips: the chart is built anew, the cards stay.
    void aChartYearRebuildsTheChartAlone() {
        TeacherHome t;
        const int now = QDate::currentDate().year();
        t.f.server.on(QStringLiteral("teacher/home"), ScriptedReply::json(200, homeOf(1, 2)));
        HomePageTeacher* page = t.loaded();
        QVERIFY(page);
        const QPointer<CourseTeacher> card = page->findChild<CourseTeacher*>();
        QVERIFY(card);
        ChartWidget* chart = page->findChild<ChartWidget*>();
        t.f.server.on(QStringLiteral("teacher/home"), ScriptedReply::json(200, homeOf(1, 2, 1, 1000)));
        for (int step = 0; step < 3; ++step)
            chart->forwardButton()->click();
        QTRY_COMPARE(t.controller->year.value(), now + 1);
        QTRY_VERIFY(page->findChild<ChartWidget*>() &&
                    page->findChild<ChartWidget*>()->yearLabel()->text() == QString::number(now + 1));
        QVERIFY(card); // not made again
        QCOMPARE(cardsIn(page, "courseStrip"), 2);
    }

    // The chart lies at the end of the home: a step to another year, whose chart is built anew,
    // leaves the home where it stood, the chart in sight, while the year loads and after.
    void aYearChangeKeepsTheHomesPlace_data() {
        QTest::addColumn<bool>("forward");
        QTest::newRow("previous year") << false;
        QTest::newRow("next year") << true;
    }
    void aYearChangeKeepsTheHomesPlace() {
        QFETCH(bool, forward);
        TeacherHome t;
        const int now = QDate::currentDate().year();
        t.f.server.on(QStringLiteral("teacher/home"), ScriptedReply::json(200, homeOf(3, 3)));
        HomePageTeacher* page = t.loaded();
        QVERIFY(page);
        auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("teacherHomeScroll"));
        // Laid out: the chart's card three units wide for two high, the home taller than the window.
        const auto laidOut = [page] {
            const QWidget* card = page->findChild<QWidget*>(QStringLiteral("chartCard"));
            return card && card->isVisible() && card->width() > 0 && card->height() == card->width() * 2 / 3;
        };
        QTRY_VERIFY(laidOut());
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        // The place is taken once the home has its full height: its pictures have come or failed.
        const auto picturesSettled = [page] {
            for (const AppImage* image : page->findChildren<AppImage*>())
                if (image->state() == AppImage::State::Loading)
                    return false;
            return true;
        };
        QTRY_VERIFY(picturesSettled());
        QCoreApplication::processEvents(); // the column's own layout
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        const int place = scroll->verticalScrollBar()->value();

        ChartWidget* chart = page->findChild<ChartWidget*>();
        t.f.server.on(QStringLiteral("teacher/home"),
                      ScriptedReply::json(200, homeOf(3, 3, 1, 1000)).delayedBy(300ms));
        if (forward) {
            chart->forwardButton()->click();
            chart->forwardButton()->click();
        }
        (forward ? chart->forwardButton() : chart->backButton())->click();
        QTRY_VERIFY(t.controller->isLoadingChart.value());
        QCoreApplication::processEvents(); // the section empties on the next turn
        QCOMPARE(scroll->verticalScrollBar()->value(), place);

        const int year = forward ? now + 1 : now - 1;
        QTRY_VERIFY(page->findChild<ChartWidget*>() &&
                    page->findChild<ChartWidget*>()->yearLabel()->text() == QString::number(year));
        QTRY_VERIFY(laidOut());
        QCoreApplication::processEvents(); // the column's own layout
        QCOMPARE(scroll->verticalScrollBar()->value(), place);
        ChartWidget* shown = page->findChild<ChartWidget*>();
        const QRect inView(shown->mapTo(scroll->viewport(), QPoint()), shown->size());
        QVERIFY(scroll->viewport()->rect().intersects(inView));
    }

    void theBackKeysOpenTheExitSheetAndThePageStays() {
        TeacherHome t;
        t.f.server.on(QStringLiteral("teacher/home"), ScriptedReply::json(200, homeOf(1, 1)));
        HomePageTeacher* page = t.loaded();
        QVERIFY(page);
        page->setFocus();
        QTest::keyClick(page, Qt::Key_Escape);
        QTRY_VERIFY(engine::navigator().isOverlayOpen());
        QVERIFY(engine::navigator().currentPage()->findChild<AreYouSureExitBottomSheet*>() ||
                qobject_cast<AreYouSureExitBottomSheet*>(engine::navigator().currentPage()));
        QCOMPARE(t.route(), QStringLiteral("/HomePageTeacher"));
    }

    void theLogoOpensTheDrawer() {
        TeacherHome t;
        t.f.server.on(QStringLiteral("teacher/home"), ScriptedReply::json(200, homeOf(1, 1)));
        HomePageTeacher* page = t.loaded();
        QVERIFY(page);
        QVERIFY(!page->drawer()->isOpen());
        QVERIFY(!page->appBar()->cart()); // no cart on the teacher's side
        QTest::mouseClick(page->appBar()->logo(), Qt::LeftButton);
        QTRY_VERIFY(page->drawer()->isOpen());
        // The course cards and pages opened from here find the course tree's controller.
        QVERIFY(engine::registry().isRegistered<CourseTeacherController>());
    }
};

QTEST_MAIN(TeacherHomePage)
#include "tst_teacher_home_page.moc"
