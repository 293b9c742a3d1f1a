// The teacher's full lists against a scripted server: pages asked for as the list is scrolled to
// its end and only while the server holds more, the cards shown kept as a page arrives, a pull to
// refresh that starts again at page 0, the bar while page 0 loads, the switch icon and the new-item
// button of each mode, and the list opened from a home section title through the program's wiring.
#include "../network/network_fixture.h"

#include "Controller/keep_registered.h"
#include "Controller/teacherController/home_teacher_controller.h"
#include "pages/teacher/see_all_teacher.h"
#include "router/app_wiring.h"
#include "widgets/cards/course_teacher.h"
#include "widgets/cus_appbar.h"
#include "widgets/global_appbar.h"
#include "widgets/kit_support.h"
#include "widgets/pull_to_refresh.h"
#include "widgets/title_widget.h"

#include <QAbstractButton>
#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

using testing::ScriptedReply;
using namespace std::chrono_literals;

namespace {

// Wraps a payload in the success, message and data object that each scripted page here is sent in.
// Compact output keeps the body on one line.
QByteArray envelope(const QJsonObject& data) {
    return QJsonDocument(QJsonObject{{"success", true}, {"message", ""}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

// One row of the courses list. Name and category are objects with an en and an ar text, so the row
// can be shown in either language. The id is also used as the subscriber count, which keeps the
// rows distinct.
QJsonObject course(int id) {
    return {{"id", id},
            {"name", QJsonObject{{"en", QStringLiteral("Course %1").arg(id)},
                                 {"ar", QStringLiteral("كورس %1").arg(id)}}},
            {"second_category_name", QJsonObject{{"en", "Kuwait University"}, {"ar", "جامعة الكويت"}}},
            {"is_approved", 1},
            {"subscribers_count", id},
            {"active", true},
            {"price", "10.000"},
            {"price_after_discount", "0"},
            {"discount_percentage", "0"}};
}

// One row of the active-classes list. Unlike a course row, its name and category are plain
// strings, so the two builders are not interchangeable: the card model for each mode is fed its
// own shape.
QJsonObject activeClass(int id) {
    return {{"id", id},
            {"name", QStringLiteral("Class %1").arg(id)},
            {"course_name", "Statics"},
            {"second_category_name", "Kuwait University"},
            {"price", "15.000"},
            {"date", "2026-12-20 18:00:00"},
            {"current_students_number", 5}};
}

// One mode of the list: where its pages come from and how a page of it is written.
struct Mode {
    // Chooses the row builder and the JSON keys in page(), and is passed on by the tests as the
    // mode to open the list in.
    bool active;
    // Serves both to script the server's replies and to look up the requests it recorded, so the
    // two cannot drift apart.
    QString path;

    // Builds a reply with the ids first to first + count - 1: page(51, 10, 60) holds ids 51 to 60
    // and says 60 exist. A count of 0 gives an empty array. The total is sent as given and is not
    // checked against the rows, so the caller has to keep a sequence of pages consistent.
    ScriptedReply page(int first, int count, int total) const {
        QJsonArray rows;
        for (int id = first; id < first + count; ++id)
            rows.append(active ? activeClass(id) : course(id));
        // The modes differ in both keys, the one holding the rows and the one holding the total,
        // so both have to change together.
        const QJsonObject data = active ? QJsonObject{{"active_classes", rows}, {"total", total}}
                                        : QJsonObject{{"courses", rows}, {"total_courses", total}};
        return ScriptedReply::json(200, envelope(data));
    }
};

const Mode courses{false, QStringLiteral("teacher/courses")};
const Mode classes{true, QStringLiteral("teacher/active_classes")};

class ListFixture : public testing::NetworkFixture {
public:
    explicit ListFixture(bool withController = true) {
        sessionToken = QStringLiteral("T-2");
        signIn(sessionToken.value());
        std::vector<engine::RouteEntry> routes;
        for (const char* name :
             {"/NewCourse", "/NewActiveCourse", "/HomePageTeacher", "/ActiveClassDetails"}) {
            // The name is copied into a QString that the builder captures by value, because the
            // builder runs long after this loop variable is gone.
            const QString route = QString::fromLatin1(name);
            routes.push_back({route, [route] { return new testing::StandIn(route); }, {}});
        }
        engine::navigator().setRoutes(std::move(routes));
        installAppWiring();
        // Title and mode are globals that outlive a page, and all the tests run in one process.
        // Clearing them here keeps one test's title or mode from showing up in the next.
        seeAllTitle = QString();
        seeAllIsActive = false;
        models::setCurrentLanguageCode(QStringLiteral("en"));
        if (withController) {
            // Without a controller, home stays null, and settled() must not be called on such a
            // fixture.
            home = registerOrKeep<HomeTeacherController>();
            home->isLoading = false; // the teacher home is in
        }
    }
    // The language code is global as well. Restoring it in the destructor covers a failed check
    // too, since that returns early from the test and still destroys the local fixture.
    ~ListFixture() { models::setCurrentLanguageCode(QStringLiteral("ar")); }

    // Two separate settings carry the language: the locale for translated texts and the code the
    // models use. Call this after the fixture is built, because the constructor sets the code to
    // en.
    static void arabic() {
        Translation::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::Kuwait));
        models::setCurrentLanguageCode(QStringLiteral("ar"));
    }

    // Gives null while any other kind of page is on top, which is what the waits below rely on.
    static SeeAllTeacher* current() {
        return qobject_cast<SeeAllTeacher*>(engine::navigator().currentPage());
    }

    // Opens the list as the home's section titles do.
    SeeAllTeacher* open(const QString& title, bool active) {
        // Awaiting this here would hold the test until the list was closed, so it is left to run
        // on its own.
        engine::detach(nullptr, kitPages().pushSeeAllTeacher(title, active)); // ends when the page closes
        // The wait is satisfied by any list on top, including one opened earlier, so this suits
        // the first list of a test only. A second one needs a check that the page has changed.
        if (!QTest::qWaitFor([] { return current() != nullptr; }))
            return nullptr;
        return current();
    }

    // Lists the offset of each request in the order received. The value counts pages, not rows:
    // with 25 rows a page, row 26 is asked for with offset 1. A request without the parameter
    // would also read as 0.
    QList<int> offsets(const QString& path) const {
        QList<int> out;
        for (const testing::RecordedRequest& r : server.requestsTo(path))
            out.append(r.queryValue(QStringLiteral("offset")).toInt());
        return out;
    }

    // Collects the children that are not hidden anywhere between themselves and the page.
    // Visibility is judged relative to the page, so cards scrolled out of view still count.
    // Leaving the name out matches every object name.
    template <class T> static QList<T*> shown(QWidget* page, const QString& name = {}) {
        QList<T*> out;
        for (T* w : page->findChildren<T*>(name))
            if (w->isVisibleTo(page))
                out.append(w);
        return out;
    }
    template <class T> static int count(QWidget* page) { return int(shown<T>(page).size()); }
    static int cards(QWidget* page) { return int(shown<CourseTeacher>(page).size()); }
    // Placeholders have no type of their own to search for, so they are found by object name.
    static int placeholders(QWidget* page) {
        return int(shown<QWidget>(page, QStringLiteral("seeAllTeacherPlaceholder")).size());
    }

    // Scrolls to the end as the user does, then pulls past it.
    static void reachEnd(SeeAllTeacher* page) {
        // Moving the bar changes nothing when it is already at its maximum, so a wheel notch
        // downwards follows, which reaches the list in that case too.
        QScrollBar* bar = page->list()->verticalScrollBar();
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        wheel(page, -120);
    }
    // Delivers one wheel turn to the middle of the viewport, handled before the call returns. A
    // negative delta scrolls down and a positive one up; 120 is one notch of an ordinary wheel.
    static void wheel(SeeAllTeacher* page, int delta) {
        QWidget* viewport = page->list()->viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        QWheelEvent turn(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &turn);
    }

    // Reaches the end until `count` requests went to `path`.
    bool askUntil(SeeAllTeacher* page, const QString& path, int count) {
        return QTest::qWaitFor(
            [&] {
                // The end is reached anew on each poll, since one attempt may fall while a page is
                // still loading. Checking the count first stops the scrolling as soon as the
                // request is in, so the helper does not itself provoke one request too many.
                if (server.requestsTo(path).size() < count)
                    reachEnd(page);
                return server.requestsTo(path).size() >= count;
            },
            5000);
    }

    // Several ends reached, with turns of the loop between them.
    static void reachEndAgain(SeeAllTeacher* page) {
        // Used before checking that nothing was asked. The five pauses of 20 ms give an unwanted
        // request about 100 ms to reach the server and be recorded.
        for (int i = 0; i < 5; ++i) {
            reachEnd(page);
            QTest::qWait(20);
        }
    }

    // Both flags have to be down: one covers loading page 0, the other the pages after it.
    bool settled() const { return !home->isLoading.value() && !home->isLoadingMore.value(); }

    std::shared_ptr<HomeTeacherController> home;
};

// Returns class and object name of each visible button or label that has no accessible name, so a
// failure can be traced to its widget. A name of blanks counts as missing, and other widget types
// are not looked at.
QStringList unnamed(QWidget* root) {
    QStringList missing;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(root))
            continue;
        if (widget->accessibleName().trimmed().isEmpty() &&
            (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLabel*>(widget)))
            missing << QString::fromLatin1(widget->metaObject()->className()) + u':' + widget->objectName();
    }
    return missing;
}

} // namespace

// Lets a Mode travel in a test data column. The macro has to stand outside any namespace and ahead
// of the first use in addColumn and QFETCH.
Q_DECLARE_METATYPE(Mode)

class SeeAllTeacherList : public QObject {
    Q_OBJECT

    static void bothModes() {
        // Kept out of the slots, as Qt Test would otherwise run it as a test of its own.
        QTest::addColumn<Mode>("mode");
        QTest::newRow("courses") << courses;
        QTest::newRow("active classes") << classes;
    }

private slots:
    void sixtyRowsComeInThreePages_data() { bothModes(); }
    void sixtyRowsComeInThreePages() {
        QFETCH(Mode, mode);
        ListFixture f;
        // The replies are handed out in order and add up to the total: 25 + 25 + 10 = 60.
        f.server.on(mode.path,
                    QList<ScriptedReply>{mode.page(1, 25, 60), mode.page(26, 25, 60), mode.page(51, 10, 60)});
        SeeAllTeacher* page = f.open(QStringLiteral("Mine"), mode.active);
        QVERIFY(page);
        QTRY_COMPARE(ListFixture::cards(page), 25);
        QTRY_VERIFY(f.settled());
        QVERIFY(f.askUntil(page, mode.path, 2));
        QTRY_COMPARE(ListFixture::cards(page), 50);
        QTRY_VERIFY(f.settled());

        // The next page adds its cards under those shown, and the list stays where it was.
        QList<QPointer<CourseTeacher>> before;
        // A QPointer turns null when its card is deleted, so a list that rebuilt its cards would
        // be caught even if it ended up showing the same rows.
        for (CourseTeacher* card : ListFixture::shown<CourseTeacher>(page))
            before.append(card);
        QVERIFY(f.askUntil(page, mode.path, 3));
        // Taken before waiting for the 60 cards. The new cards make the scroll range longer, and
        // the value itself has to stay as it was.
        const int offset = page->list()->verticalScrollBar()->value();
        QVERIFY(offset > 0);
        QTRY_COMPARE(ListFixture::cards(page), 60);
        QTRY_VERIFY(f.settled());
        // Lets pending layout work run, so that a late jump of the scroll position would be seen
        // by the next check.
        QCoreApplication::processEvents();
        QCOMPARE(page->list()->verticalScrollBar()->value(), offset);
        for (const QPointer<CourseTeacher>& card : before)
            QVERIFY(card && card->isVisibleTo(page));

        // 60 of 60: the end asks for nothing more.
        ListFixture::reachEndAgain(page);
        // Exactly three requests: neither a fourth page nor a page asked for twice would pass.
        QCOMPARE(f.offsets(mode.path), (QList<int>{0, 1, 2}));
        QCOMPARE(f.server.requestsTo(mode.path).last().queryValue(QStringLiteral("limit")),
                 QStringLiteral("25"));
        const QList<CourseTeacher*> shown = ListFixture::shown<CourseTeacher>(page);
        for (CourseTeacher* card : shown) {
            // Each card has to be set up for this list rather than for the home or for the current
            // courses, whichever page brought it.
            QCOMPARE(card->options().isActiveClass, mode.active);
            QVERIFY(card->options().showSettings);
            QVERIFY(!card->options().fromHome && !card->options().currentCourse);
        }
        // Only the model of the card's own mode is read. Id 60 in last place shows that the last
        // page went to the bottom.
        QCOMPARE(mode.active ? shown.last()->activeClass()->id : shown.last()->course()->id,
                 std::optional<qint64>(60));
        QVERIFY(unnamed(page).isEmpty());
        QVERIFY(f.server.unexpected().isEmpty());
    }

    void anEmptyListAsksForNothingMore_data() { bothModes(); }
    void anEmptyListAsksForNothingMore() {
        QFETCH(Mode, mode);
        ListFixture f;
        f.server.on(mode.path, mode.page(1, 0, 0));
        SeeAllTeacher* page = f.open(QStringLiteral("Mine"), mode.active);
        // The fixture starts with loading switched off, so settled() can already hold before the
        // list has asked for anything. Seeing the request first gives the next wait its meaning.
        QVERIFY(f.server.waitForRequests(1));
        QTRY_VERIFY(f.settled());
        // Reaching the end of a list that is still hidden would prove nothing, so its appearance
        // is awaited first.
        QTRY_VERIFY(page->list()->isVisibleTo(page));
        ListFixture::reachEndAgain(page);
        QCOMPARE(ListFixture::cards(page), 0);
        QCOMPARE(f.offsets(mode.path), QList<int>{0});
        QVERIFY(f.server.unexpected().isEmpty());
    }

    void aPullToRefreshStartsAgainAtPageZero_data() {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("courses, pulled at the top") << courses << false;
        QTest::newRow("courses, the Refresh key") << courses << true;
        QTest::newRow("active classes, pulled at the top") << classes << false;
    }
    void aPullToRefreshStartsAgainAtPageZero() {
        QFETCH(Mode, mode);
        QFETCH(bool, byKey);
        ListFixture f;
        // Three pages, then the refreshed page 0 and its page 1. The fourth reply is held for 300
        // ms so that the placeholders stay up long enough to be checked.
        f.server.on(mode.path,
                    QList<ScriptedReply>{mode.page(1, 25, 60), mode.page(26, 25, 60), mode.page(51, 10, 60),
                                         mode.page(1, 25, 60).delayedBy(300ms), mode.page(26, 25, 60)});
        SeeAllTeacher* page = f.open(QStringLiteral("Mine"), mode.active);
        QTRY_COMPARE(ListFixture::cards(page), 25);
        QVERIFY(f.askUntil(page, mode.path, 2));
        QTRY_COMPARE(ListFixture::cards(page), 50);
        QVERIFY(f.askUntil(page, mode.path, 3));
        QTRY_COMPARE(ListFixture::cards(page), 60);
        QTRY_VERIFY(f.settled());

        if (byKey) {
            // A key sequence reaches its shortcut only in the active window, so the window is
            // activated and the page given focus first.
            QWidget* window = page->window();
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            page->setFocus();
            QTest::keySequence(page, QKeySequence(QKeySequence::Refresh));
        } else {
            // A pull counts only at the top. Each notch adds 120 until the threshold is met: a
            // threshold of 300, for example, would take three notches, 360 in all.
            page->list()->verticalScrollBar()->setValue(0);
            for (int pulled = 0; pulled < ListPull::threshold; pulled += 120)
                ListFixture::wheel(page, 120);
        }
        QVERIFY(f.server.waitForRequests(4));
        // While the refreshed page is on its way the old 60 cards are gone and eight placeholders
        // stand in their place.
        QTRY_COMPARE(ListFixture::placeholders(page), 8);
        QCOMPARE(ListFixture::cards(page), 0);
        QTRY_COMPARE(ListFixture::cards(page), 25);
        QTRY_VERIFY(f.settled());
        QCOMPARE(page->list()->verticalScrollBar()->value(), 0);
        // The restart asks for page 0 itself and does not carry on with page 3.
        QCOMPARE(f.offsets(mode.path), (QList<int>{0, 1, 2, 0}));

        // Paging has to go on from the restart: the fifth request asks for page 1, although three
        // pages had been loaded before the refresh.
        QVERIFY(f.askUntil(page, mode.path, 5));
        QTRY_COMPARE(ListFixture::cards(page), 50);
        QCOMPARE(f.offsets(mode.path), (QList<int>{0, 1, 2, 0, 1}));
    }

    void whileThePageLoadsTheBarNamesTheMode_data() {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<bool>("inArabic");
        QTest::addColumn<QString>("name");
        QTest::newRow("courses") << courses << false << "My Courses";
        QTest::newRow("active classes") << classes << false << "Active Class";
        QTest::newRow("courses, Arabic") << courses << true << "كورساتي";
        QTest::newRow("active classes, Arabic") << classes << true << "حصص";
    }
    void whileThePageLoadsTheBarNamesTheMode() {
        QFETCH(Mode, mode);
        QFETCH(bool, inArabic);
        QFETCH(QString, name);
        ListFixture f;
        if (inArabic)
            ListFixture::arabic();
        // The delay keeps the loading state up long enough for the first group of checks.
        f.server.on(mode.path, mode.page(1, 3, 3).delayedBy(300ms));
        // Differs from each mode's own name, so the text tells which of the two bars is showing.
        const QString title = QStringLiteral("Everything I teach");
        SeeAllTeacher* page = f.open(title, mode.active);
        QVERIFY(f.server.waitForRequests(1));
        QTRY_COMPARE(ListFixture::count<GlobalAppbar>(page), 1);
        // During loading the bar carries the mode's name and not the title given; the title comes
        // with the other bar once the page is in.
        QCOMPARE(ListFixture::shown<GlobalAppbar>(page).first()->titleLabel()->accessibleName(), name);
        QVERIFY(ListFixture::shown<CusAppbar>(page).isEmpty());
        QCOMPARE(ListFixture::placeholders(page), 8);
        QVERIFY(unnamed(page).isEmpty());

        QTRY_COMPARE(ListFixture::count<CusAppbar>(page), 1);
        QVERIFY(ListFixture::shown<GlobalAppbar>(page).isEmpty());
        QCOMPARE(ListFixture::shown<CusAppbar>(page).first()->titleLabel()->text(), title);
        QCOMPARE(seeAllTitle.value(), title);
        QCOMPARE(page->layoutDirection(), inArabic ? Qt::RightToLeft : Qt::LeftToRight);
        QTRY_COMPARE(ListFixture::cards(page), 3);
        QCOMPARE(ListFixture::placeholders(page), 0);
        // Back from the list goes to the teacher home.
        ListFixture::shown<CusAppbar>(page).first()->backButton()->click();
        QTRY_COMPARE(f.route(), QStringLiteral("/HomePageTeacher"));
    }

    void theSwitchIconOpensTheCurrentCoursesInCourseModeOnly_data() { bothModes(); }
    void theSwitchIconOpensTheCurrentCoursesInCourseModeOnly() {
        QFETCH(Mode, mode);
        ListFixture f;
        QList<QSize> opened;
        // Stands in for the current-courses page, which does not exist yet.
        kitPages().openCurrentCourses = [&opened](QSize size) { opened.append(size); };
        f.server.on(mode.path, mode.page(1, 2, 2));
        SeeAllTeacher* page = f.open(QStringLiteral("Mine"), mode.active);
        QTRY_COMPARE(ListFixture::cards(page), 2);
        const auto switches =
            ListFixture::shown<QAbstractButton>(page, QStringLiteral("seeAllTeacherSwitch"));
        // Active classes have no switch at all, so that mode ends here and the click below is for
        // courses alone.
        QCOMPARE(int(switches.size()), mode.active ? 0 : 1);
        if (mode.active)
            return;
        QCOMPARE(switches.first()->accessibleName(), QStringLiteral("Current Courses"));
        switches.first()->click();
        // One click calls the hook once, with the full kit size converted to pixels.
        QCOMPARE(opened, (QList<QSize>{QSize(px(kitW()), px(kitH()))}));
    }

    void theFloatingButtonStartsANewItem_data() {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("label");
        QTest::newRow("courses") << courses << "/NewCourse"
                                 << "New Courses";
        QTest::newRow("active classes") << classes << "/NewActiveCourse"
                                        << "New active class";
    }
    void theFloatingButtonStartsANewItem() {
        QFETCH(Mode, mode);
        QFETCH(QString, route);
        QFETCH(QString, label);
        ListFixture f;
        f.server.on(mode.path, mode.page(1, 2, 2));
        SeeAllTeacher* page = f.open(QStringLiteral("Mine"), mode.active);
        QTRY_COMPARE(ListFixture::cards(page), 2);
        QAbstractButton* button = page->newButton();
        QVERIFY(button->isVisibleTo(page));
        QCOMPARE(button->accessibleName(), label);
        // Only the end of the text is compared, which leaves room for something ahead of the
        // label.
        QVERIFY(button->text().endsWith(label));
        // Over the bottom corner, clear of the bar.
        QVERIFY(button->geometry().bottom() < page->height() && button->y() > page->height() / 2);
        button->click();
        QTRY_COMPARE(f.route(), route);
        // The new-item page is given a single argument, true, in both modes.
        QCOMPARE(engine::navigator().arguments().toList(), QVariantList{true});
    }

    void aHomeSectionTitleOpensItsList_data() {
        QTest::addColumn<Mode>("mode");
        // The key is the untranslated section title handed to the widget; the title column is what
        // the list has to show in the chosen language.
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("inArabic");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QString>("title");
        QTest::newRow("courses") << courses << "My Courses" << false << true << "My Courses";
        QTest::newRow("active classes, Arabic") << classes << "Active Class" << true << true << "حصص";
        QTest::newRow("courses, Arabic") << courses << "My Courses" << true << true << "كورساتي";
        QTest::newRow("no controller yet: the binding registers it")
            << classes << "Active Class" << false << false << "Active Class";
    }
    void aHomeSectionTitleOpensItsList() {
        QFETCH(Mode, mode);
        QFETCH(QString, key);
        QFETCH(bool, inArabic);
        QFETCH(bool, registered);
        QFETCH(QString, title);
        // With registered false there is no controller until the list is opened, so this test
        // waits for cards and never calls settled().
        ListFixture f(registered);
        if (inArabic)
            ListFixture::arabic();
        f.server.on(mode.path, mode.page(1, 2, 2));
        TitleWidget::Options options;
        options.teacher = true;
        options.isCourse = !mode.active;
        options.isCourseActive = mode.active;
        options.empty = false;
        // The title stands as a window of its own without a parent. Being declared after the
        // fixture, it is destroyed before it.
        auto section = std::make_unique<TitleWidget>(key, options);
        section->show();
        section->button()->click();
        QTRY_VERIFY(ListFixture::current());
        SeeAllTeacher* page = ListFixture::current();
        QCOMPARE(f.route(), QStringLiteral("/SeeAllTeacher"));
        QCOMPARE(seeAllTitle.value(), title);
        QCOMPARE(seeAllIsActive.value(), mode.active);
        // Holds in every row, whether the fixture registered the controller or opening the list
        // did.
        QVERIFY(engine::registry().isRegistered<HomeTeacherController>());
        QTRY_COMPARE(ListFixture::cards(page), 2);
        // A single request for page 0, so registering the controller and opening the list do not
        // both load it.
        QCOMPARE(f.offsets(mode.path), QList<int>{0});
        QTRY_COMPARE(ListFixture::count<CusAppbar>(page), 1);
        QCOMPARE(ListFixture::shown<CusAppbar>(page).first()->titleLabel()->text(), title);
        QVERIFY(f.server.unexpected().isEmpty());
    }

    // A list built without title and mode reads them from the globals that the list before it left
    // behind.
    void aListWithoutFieldsKeepsTheLastTitleAndMode() {
        ListFixture f;
        f.server.on(classes.path, classes.page(1, 2, 2));
        SeeAllTeacher* first = f.open(QStringLiteral("Paid classes"), true);
        QTRY_COMPARE(ListFixture::cards(first), 2);
        // As the route by name builds it.
        engine::detach(nullptr, engine::navigator().pushPage(QStringLiteral("/SeeAllTeacher/again"), [] {
            return new SeeAllTeacher(std::nullopt, std::nullopt);
        }));
        // The first list is still there beneath, so it is not enough that some list is on top: it
        // has to be another one.
        QTRY_VERIFY(ListFixture::current() && ListFixture::current() != first);
        SeeAllTeacher* again = ListFixture::current();
        QTRY_VERIFY(f.server.requestsTo(classes.path).size() == 2);
        QTRY_COMPARE(ListFixture::cards(again), 2);
        QCOMPARE(seeAllTitle.value(), QStringLiteral("Paid classes"));
        QVERIFY(seeAllIsActive.value());
        // The fixture resets the mode to courses, so a list that lost the mode would have asked on
        // this path.
        QVERIFY(f.server.requestsTo(courses.path).isEmpty());
    }
};

// The class is declared in a source file, so the moc output included below is needed for its slots
// to be found and run.
QTEST_MAIN(SeeAllTeacherList)
#include "tst_see_all_teacher.moc"
