// The keyboard on every page a student meets: the back keys do what the page's back arrow does, a
// text field keeps Backspace, and Tab walks the controls in reading order.
#include "network/network_fixture.h"

#include "active_classes/class_records.h"

#include "Controller/home_controller.h"
#include "Controller/keep_registered.h"
#include "Controller/my_drawer_controller.h"
#include "Controller/profile_controller.h"
#include "Controller/search_controller.h"
#include "Controller/sign_in_controller.h"
#include "Controller/teacherController/home_teacher_controller.h"
#include "binding/sign_in_binding.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/back_keys.h"
#include "models/name_model.h"
#include "pages/Auth/auth_routes.h"
#include "pages/Initial/initial_settings.h"
#include "pages/student/stories/story_page.h"
#include "pages/student/teacher/teacher_details.h"
#include "pages/teacher/story_page_teacher.h"
#include "router/app_pages.h"
#include "router/app_wiring.h"
#include "services/auth_service.h"
#include "utils/translation.h"
#include "widgets/cards/course_teacher.h"
#include "widgets/kit_pages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>

using testing::ScriptedReply;
using testing::StandIn;

namespace {

// The data goes in as it stands, without quoting or escaping, so it must be JSON itself:
// ok("null") gives an envelope whose data is null.
QByteArray ok(const QByteArray& data) {
    return "{\"success\":true,\"message\":\"\",\"data\":" + data + "}";
}

// University → KU (two third levels) and GUST.
const QByteArray tree =
    ok("[{\"id\":1,\"name\":{\"en\":\"University\",\"ar\":\"جامعة\"},\"media\":[],\"second_categories\":["
       "{\"id\":11,\"name\":{\"en\":\"KU\",\"ar\":\"ك\"},\"media\":[],\"third_categories\":["
       "{\"id\":111,\"name\":{\"en\":\"Eng\",\"ar\":\"ه\"},\"media\":[]},"
       "{\"id\":112,\"name\":{\"en\":\"Sci\",\"ar\":\"ع\"},\"media\":[]}]},"
       "{\"id\":12,\"name\":{\"en\":\"GUST\",\"ar\":\"خ\"},\"media\":[],\"third_categories\":["
       "{\"id\":121,\"name\":{\"en\":\"Bus\",\"ar\":\"إ\"},\"media\":[]}]}]},"
       "{\"id\":2,\"name\":{\"en\":\"School\",\"ar\":\"مدرسة\"},\"media\":[],\"second_categories\":[]}]");

// The program's route table over a stand-in root page, with the controllers the splash leaves.
class KeysFixture : public testing::NetworkFixture {
public:
    KeysFixture() {
        // Both services are registered as factories that run on first use, and before the
        // controllers below are created, so a controller that asks for one can find it.
        locator.registerLazySingleton<NetworkService>([] { return std::make_shared<NetworkService>(); });
        locator.registerLazySingleton<AuthService>([] { return std::make_shared<AuthService>(); });
        engine::navigator().setRoutes(AppPages::routes());
        // The root page counts as depth 1, so a page opened over it is at depth 2, as in "/Login
        // depth 2".
        engine::navigator().setHome([] { return new StandIn(QStringLiteral("/")); });
        installAppWiring();
        {
            // The braces end the binding scope once the controllers are in, so what is registered
            // later, while pages open, does not fall under it.
            engine::Registry::BindingScope scope(engine::registry(), 0);
            home = engine::registry().put(std::make_shared<HomeController>());
            engine::registry().put(std::make_shared<MyDrawerController>());
            engine::registry().put(std::make_shared<ProfileController>());
            engine::registry().lazyPut<SearchController>(true); // as the start registers it
            SignInBinding().dependencies();
        }
        // The ids name University, KU and Eng in the tree above. They are globals, so each fixture
        // sets them again and no choice leaks from one test into the next.
        sectionData = models::SelectedSections{models::Name{}, 1};
        unvData = models::SelectedSections{models::Name{}, 11};
        subjectData = models::SelectedSections{models::Name{}, 111};
        server.on(QStringLiteral("sections"), ScriptedReply::json(200, tree));
        // The constructor ends up in English, so a test that wants another language has to set it
        // after building the fixture and before opening a page.
        models::setCurrentLanguageCode(QStringLiteral("en"));
        // The keyboard goes to the active window.
        host->window()->activateWindow();
        (void)QTest::qWaitForWindowActive(host->window());
    }
    // Kept so that open() can give the controller a home record before it shows a story.
    std::shared_ptr<HomeController> home;
};

// What a press left behind: the page shown, how deep the stack is, and the wizard's step.
QString state() {
    // The result is one string, so two runs can be compared at once: the login page over the root
    // gives "/Login depth 2", and a wizard at its second step ends in " step 1".
    auto& navigator = engine::navigator();
    QString out = navigator.currentRoute() + QStringLiteral(" depth %1").arg(navigator.depth());
    if (navigator.isOverlayOpen())
        out += QStringLiteral(" overlay");
    // The wizard's steps share one route and one page. Without the step in the string, going from
    // one to another would look as if nothing had happened.
    if (auto* wizard = qobject_cast<InitialSettings*>(navigator.currentPage()))
        out += QStringLiteral(" step %1").arg(wizard->pageIndex.value());
    return out;
}

// Gives null both when the page has no arrow and when the arrow is hidden within the page. open()
// polls it to learn that a page is ready.
QAbstractButton* backArrow(QWidget* page) {
    QAbstractButton* arrow = engine::backControlOf(page);
    return arrow && arrow->isVisibleTo(page) ? arrow : nullptr;
}

// A picture story, from a host where nothing answers.
models::home::Storys pictureStory() {
    models::home::Storys story;
    story.id = 1;
    story.name = QStringLiteral("Story 1");
    story.url = QStringLiteral("http://127.0.0.1:9/story-1");
    story.isVideo = story.isLive = story.isVimeo = story.isPurchased = 0;
    return story;
}

// Opens the page of `name` over the root and waits until it shows its controls.
QWidget* open(KeysFixture& f, const QString& name) {
    // A name is either a label with a branch of its own or a plain route name, which falls through
    // to the last branch. Replies a branch needs are scripted before its push, because the page
    // may ask as soon as it is built. A wait that runs out gives null, which the callers check.
    auto& navigator = engine::navigator();
    if (name.startsWith(u"wizard")) {
        // The last character is the step, so "wizard step 2" gives 2; this works for one digit
        // only.
        const int step = name.right(1).toInt();
        engine::detach(nullptr, navigator.pushNamed(RouteName::initialSettings, step));
        // The current page is read right after the push without waiting, so the push must have put
        // the page on the stack before it returned.
        auto* wizard = qobject_cast<InitialSettings*>(navigator.currentPage());
        if (!QTest::qWaitFor([&] { return wizard->findChildren<QPushButton*>().size() > 3; }))
            return nullptr;
        // Returns before the wait for a back arrow at the end, so step 0 can be opened whether or
        // not it shows one.
        return wizard;
    }
    if (name == u"teacher") {
        // With null for data, the page has to show its arrow from the name and id it is given.
        f.server.on(QStringLiteral("teachers/7"), ScriptedReply::json(200, ok("null")));
        engine::detach(nullptr, navigator.push<TeacherDetails>([] {
            return new TeacherDetails(QStringLiteral("Ahmad"), QString(), 7);
        }));
    } else if (name == u"story") {
        // The same story goes into the home record and into the page, so the two agree. The record
        // is set first, so that it is there when the page is built.
        const models::home::Storys story = pictureStory();
        models::home::Home record;
        record.stories = {story};
        f.home->homeData = record;
        engine::detach(nullptr, navigator.push<StoryPage>([story] { return new StoryPage(story, 0); }));
    } else if (name == u"teacher story") {
        const models::home::Storys story = pictureStory();
        models::home_teacher::HomeTeacher record;
        record.stories = QList<models::home::Storys>{story};
        // The fixture itself does not put this controller in, so it is registered here unless
        // something else has already done so.
        registerOrKeep<HomeTeacherController>()->homeData = record;
        engine::detach(nullptr,
                       navigator.push<StoryPageTeacher>([story] { return new StoryPageTeacher(story); }));
    } else if (name == u"teacher list") {
        f.server.on(QStringLiteral("teacher/courses"),
                    ScriptedReply::json(200, ok("{\"courses\":[{\"id\":31,\"name\":{\"en\":\"Statics\","
                                                "\"ar\":\"س\"},\"is_approved\":1,\"price\":\"10\"}],"
                                                "\"total_courses\":1}")));
        engine::detach(nullptr, kitPages().pushSeeAllTeacher(QStringLiteral("My Courses"), false));
        // The scripted list holds one course, so finding a single card is enough to know that the
        // reply has arrived and been shown.
        if (!QTest::qWaitFor([&] { return navigator.currentPage()->findChild<CourseTeacher*>() != nullptr; }))
            return nullptr;
    } else if (name.startsWith(u"class ") || name == u"subscribers") {
        // The paid classes: the form, a class's details, its members; a course's subscribers.
        f.server.on(QStringLiteral("teacher/active_classes/lists"),
                    ScriptedReply::json(200, envelope(lists())));
        f.server.on(QStringLiteral("teacher/active_class"), ScriptedReply::json(200, envelope(details())));
        f.server.on(QStringLiteral("teacher/courses/subscribers"),
                    ScriptedReply::json(200, ok("{\"name\":\"Statics\",\"subscribers_count\":0,"
                                                "\"subscribers\":[]}")));
        // "class details" and "class members" both end in the last branch, which opens the
        // details. The members page is then pushed on top of them further down, once the details
        // have loaded.
        if (name == u"class form")
            engine::detach(nullptr, navigator.pushNamed(RouteName::newActiveCourse, QVariantList{false, 7}));
        else if (name == u"class new form")
            engine::detach(nullptr, navigator.pushNamed(RouteName::newActiveCourse, QVariantList{true}));
        else if (name == u"subscribers")
            kitPages().openTeacherSubscribers(QStringLiteral("Course"), 101, QStringLiteral("Statics"));
        else
            engine::detach(nullptr,
                           navigator.pushNamed(RouteName::activeClassDetails, QVariantList{7, false}));
        // Names the widget that shows the page has its data: the save button for both forms, the
        // header for subscribers, and the members part for the class details.
        const char* loaded = name.endsWith(u"form")   ? "saveButton"
                             : name == u"subscribers" ? "subscribersHeader"
                                                      : "activeClassMembers";
        if (!QTest::qWaitFor([&] {
                // The widget is looked up again on each poll, since it may be created late or
                // replaced. Being found is not enough, as findChild returns hidden widgets too.
                QWidget* shown = navigator.currentPage()->findChild<QWidget*>(QString::fromLatin1(loaded));
                return shown && shown->isVisibleTo(navigator.currentPage());
            }))
            return nullptr;
        if (name == u"class members")
            engine::detach(nullptr, navigator.pushNamed(RouteName::activeClassMembers, QVariantList{0, -1}));
    } else if (name == u"billing" || name == u"course billing") {
        // The teacher's billing on its courses, and a course's billing opened from its first row.
        for (const char* list : {"active_classes", "courses", "pay_links", "subscribers"})
            f.server.on(
                QStringLiteral("teacher/billings/") + QLatin1String(list),
                ScriptedReply::json(200, ok("{\"" + QByteArray(list) +
                                            "\":[{\"id\":3,\"name\":\"Statics\",\"total\":\"30\","
                                            "\"paid\":\"15\",\"amount\":\"5\",\"withdrawn\":0,"
                                            "\"date\":\"2026-03-01T10:00:00.000000Z\"}],\"total\":1}")));
        // The four lists were scripted with the same single row, each under its own key, for
        // example "courses":[{...}],"total":1.
        engine::detach(nullptr, navigator.pushNamed(RouteName::billingTeacher, QVariantList{1}));
        // Asks for the current page on each poll, so the same helper serves the billing page and,
        // after the click below, the page opened from it.
        const auto shown = [&](const char* child) {
            return QTest::qWaitFor([&] {
                QWidget* w = navigator.currentPage()->findChild<QWidget*>(QString::fromLatin1(child));
                return w && w->isVisibleTo(navigator.currentPage());
            });
        };
        if (!shown("billingCoursesCards"))
            return nullptr;
        // The course's billing is reached by clicking the first button among the cards, so the
        // page gets its arguments from the row and not from this test.
        if (name == u"course billing") {
            auto* row = navigator.currentPage()
                            ->findChild<QWidget*>(QStringLiteral("billingCoursesCards"))
                            ->findChild<QAbstractButton*>();
            if (!row)
                return nullptr;
            row->click();
            if (!shown("courseBillingTabs"))
                return nullptr;
        }
    } else if (name == u"see all") {
        // Nothing is scripted for this page here; the wait for its back arrow at the end is what
        // tells that it is open.
        engine::detach(nullptr, navigator.pushNamed(RouteName::seeAll,
                                                    QVariantList{QStringLiteral("Courses"), true, false}));
    } else if (name == RouteName::favorites) {
        // This and the following route branches push the plain route name like the last one. They
        // differ in scripting a reply first and in waiting for a widget of the loaded page, so
        // that a test does not start on a half-built page.
        f.server.on(QStringLiteral("favorites"),
                    ScriptedReply::json(
                        200, ok("{\"courses\":[],\"teachers\":[],\"lectures\":[],\"sub_courses\":[]}")));
        engine::detach(nullptr, navigator.pushNamed(name));
        if (!QTest::qWaitFor([&] {
                return navigator.currentPage()->findChild<QWidget*>(QStringLiteral("favoritesTabs"));
            }))
            return nullptr;
    } else if (name == RouteName::helpCenter) {
        f.server.on(
            QStringLiteral("faqs"),
            ScriptedReply::json(200, ok("[{\"id\":1,\"question\":{\"en\":\"Q?\",\"ar\":\"س؟\"},\"answer\":"
                                        "{\"en\":\"A\",\"ar\":\"ج\"},\"has_media\":false,\"media\":[]}]")));
        engine::detach(nullptr, navigator.pushNamed(name));
        if (!QTest::qWaitFor([&] {
                return navigator.currentPage()->findChild<QWidget*>(QStringLiteral("helpCenterList"));
            }))
            return nullptr;
    } else if (name == RouteName::notificationCenter) {
        f.server.on(QStringLiteral("teacher/notifications/lists"),
                    ScriptedReply::json(200, ok("{\"courses\":[],\"sub_courses\":[],\"classes\":[],"
                                                "\"students\":[]}")));
        engine::detach(nullptr, navigator.pushNamed(name));
        if (!QTest::qWaitFor(
                [&] { return navigator.currentPage()->findChild<QWidget*>(QStringLiteral("sendButton")); }))
            return nullptr;
    } else if (name == RouteName::contactUs) {
        f.server.on(
            QStringLiteral("contact_us"),
            ScriptedReply::json(200, ok("{\"email\":\"a@vask.example\",\"website\":\"vask.example\","
                                        "\"phone1\":\"1\",\"phone2\":\"2\",\"phone3\":\"3\",\"locations\":"
                                        "[{\"id\":1,\"name\":\"HQ\",\"lat\":\"29.3\",\"long\":\"47.9\"}]}")));
        engine::detach(nullptr, navigator.pushNamed(name));
        if (!QTest::qWaitFor([&] {
                return navigator.currentPage()->findChild<QWidget*>(QStringLiteral("contactUsList"));
            }))
            return nullptr;
    } else {
        // Routes that need neither arguments nor a reply of their own.
        engine::detach(nullptr, navigator.pushNamed(name));
    }
    // Read again here because some branches push two pages; the one on top is what the test works
    // on.
    QWidget* page = navigator.currentPage();
    // The back-key test clicks the arrow without checking it for null, so a page is handed out
    // only once its arrow is there.
    if (!page || !QTest::qWaitFor([&] { return backArrow(page) != nullptr; }))
        return nullptr;
    // Runs the events still waiting after the page was built, such as layout and focus changes,
    // before a test measures or presses anything.
    QCoreApplication::processEvents();
    return page;
}

// Sends the key where a real keyboard would: to the focused widget, or to the page itself if
// nothing has the focus or the focus is in another window. A key string other than "Escape" and
// "Backspace" is pressed as Alt+Left, so a new key needs a branch of its own.
void press(QWidget* page, const QString& key) {
    QWidget* to = QApplication::focusWidget();
    if (!to || to->window() != page->window())
        to = page;
    if (key == u"Escape")
        QTest::keyClick(to, Qt::Key_Escape);
    else if (key == u"Backspace")
        QTest::keyClick(to, Qt::Key_Backspace);
    else
        QTest::keyClick(to, Qt::Key_Left, Qt::AltModifier);
}

// Each entry must be a name that open() understands and must lead to a page with a visible back
// arrow. The wizard's step 0 is left out for the back keys; the Tab test adds it for itself.
const QStringList pages{QStringLiteral("wizard step 1"),
                        QStringLiteral("wizard step 2"),
                        QString(RouteName::login),
                        QString(RouteName::signup),
                        QString(RouteName::verification),
                        QString(RouteName::signUpForm),
                        QStringLiteral("see all"),
                        QStringLiteral("teacher"),
                        QString(RouteName::search),
                        QString(RouteName::searchAdv),
                        QString(RouteName::notificationsHistory),
                        QStringLiteral("story"),
                        QStringLiteral("teacher list"),
                        QStringLiteral("teacher story"),
                        QString(RouteName::setting),
                        QStringLiteral("class form"),
                        QStringLiteral("class new form"),
                        QStringLiteral("class details"),
                        QStringLiteral("class members"),
                        QStringLiteral("subscribers"),
                        QString(RouteName::contactUs),
                        QString(RouteName::favorites),
                        QString(RouteName::helpCenter),
                        QString(RouteName::qrScan),
                        QString(RouteName::profile),
                        QString(RouteName::basicInformation),
                        QString(RouteName::alternateData),
                        QString(RouteName::dateOfBirth),
                        QString(RouteName::interests),
                        QString(RouteName::notificationCenter),
                        QStringLiteral("billing"),
                        QStringLiteral("course billing")};

} // namespace

// Tests build a KeysFixture, open a page through open() and then act on it with synthetic keys.
// Where a key may move to another page, the outcome is judged by the string from state(), which
// holds the route, the depth, an open overlay and the wizard's step.
class TestKeyboardPages : public QObject {
    Q_OBJECT

private slots:
    // Combo box popups appear at once, so no test depends on how far an animation has come.
    void initTestCase() { QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false); }

    // Each back key against the arrow: first the arrow is clicked in one run, then the key pressed
    // in another; both end in the same place, and the arrow went somewhere.
    void backKeysDoWhatTheBackArrowDoes_data() {
        // The table pairs the 32 pages with three keys, which makes 96 rows named like "story
        // Escape". The key strings must match those press() compares with.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("key");
        for (const QString& page : pages)
            for (const char* key : {"Escape", "Backspace", "Alt+Left"})
                QTest::newRow(qPrintable(page + u' ' + QLatin1String(key)))
                    << page << QString::fromLatin1(key);
    }
    void backKeysDoWhatTheBackArrowDoes() {
        QFETCH(QString, page);
        QFETCH(QString, key);
        QString before;
        QString afterArrow;
        {
            // The inner block destroys the first fixture before the second is built. The two runs
            // would otherwise share one navigator and one registry.
            KeysFixture f;
            QWidget* shown = open(f, page);
            QVERIFY(shown);
            before = state();
            backArrow(shown)->click();
            // Makes sure the arrow did something. If the state stayed the same, a key that does
            // nothing would match it as well.
            QTRY_VERIFY(state() != before);
            QCoreApplication::processEvents();
            afterArrow = state();
        }
        KeysFixture f;
        QWidget* shown = open(f, page);
        QVERIFY(shown);
        // Both runs must start from the same place, or comparing where they end would say nothing
        // about the key.
        QCOMPARE(state(), before);
        // The focus on the page but in no text field, as after a click on its background.
        if (QWidget* focus = QApplication::focusWidget();
            focus && focus->testAttribute(Qt::WA_InputMethodEnabled))
            focus->clearFocus();
        // With the field's focus cleared, press() finds no focus widget and sends the key to the
        // page. Left in a text field, Backspace would edit the text and not go back.
        press(shown, key);
        // Polls, since a key may take effect only after further events have run.
        QTRY_COMPARE(state(), afterArrow);
    }

    // Tab from the page's first control reaches every control the page shows, each once, in
    // reading order: a row before the rows below it, and along a row from its start (the right in
    // Arabic). The wizard's tiles are among them, between the language and the sign-in button.
    void tabWalksTheControlsInReadingOrder_data() {
        // Step 0 of the wizard and the 32 other pages, in two languages, give 66 rows.
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("arabic");
        for (const bool arabic : {false, true})
            for (const QString& page : QStringList{QStringLiteral("wizard step 0")} + pages)
                QTest::newRow(
                    qPrintable(page + (arabic ? QLatin1String(", Arabic") : QLatin1String(", English"))))
                    << page << arabic;
    }
    void tabWalksTheControlsInReadingOrder() {
        QFETCH(QString, page);
        QFETCH(bool, arabic);
        KeysFixture f;
        // A failed check returns from the test early, so the language is put back by a guard. It
        // is declared after the fixture and therefore runs before the fixture is destroyed.
        const auto english = qScopeGuard([] {
            Translation::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
            models::setCurrentLanguageCode(QStringLiteral("en"));
        });
        // Comes after the fixture, whose constructor sets English, and before the page is opened,
        // so that the page is built in Arabic from the start.
        if (arabic) {
            Translation::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::Kuwait));
            models::setCurrentLanguageCode(QStringLiteral("ar"));
        }
        QWidget* shown = open(f, page);
        QVERIFY(shown);
        QCoreApplication::processEvents();

        // What a student can reach: shown, enabled, taking Tab. A list itself takes the focus too,
        // for its scroll keys; it is no control of its own to read.
        const auto isList = [](QWidget* w) { return qobject_cast<QAbstractScrollArea*>(w) != nullptr; };
        // A widget with a focus proxy hands its focus on and would not itself turn up as the focus
        // widget, so it is left out. So is one without width, which takes Tab but cannot be seen.
        QList<QWidget*> controls;
        for (QWidget* w : shown->findChildren<QWidget*>())
            if (w->isVisibleTo(shown) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
                !w->focusProxy() && w->width() > 0 && !isList(w))
                controls.append(w);
        // An empty list would pass the later loops without checking anything, and first() needs an
        // element.
        QVERIFY(!controls.isEmpty());

        // Reading order: the outermost list of the page is read where it stands, and what it holds
        // where it stands in it, scrolled or not; along a row from the start its parent reads from.
        const auto outerList = [&](QWidget* w) -> QAbstractScrollArea* {
            // Climbs from the control to the page and overwrites the result at each list it meets,
            // so the last one found, the outermost, is returned. A control outside of lists gives
            // null.
            QAbstractScrollArea* outer = nullptr;
            for (QWidget* p = w->parentWidget(); p && p != shown; p = p->parentWidget())
                if (auto* list = qobject_cast<QAbstractScrollArea*>(p))
                    outer = list;
            return outer;
        };
        const auto before = [&](QWidget* a, QWidget* b) { // a is read before b
            QAbstractScrollArea* la = outerList(a);
            QAbstractScrollArea* lb = outerList(b);
            QWidget* wa = a;
            QWidget* wb = b;
            QWidget* frame = shown;
            // Two controls in the same list are compared by their place in its content, not on the
            // screen, so scrolling does not change the order. A QScrollArea has a content widget
            // for this; other scroll areas fall back to their viewport.
            if (la && la == lb) {
                auto* area = qobject_cast<QScrollArea*>(la);
                frame = area && area->widget() ? area->widget() : la->viewport();
            } else {
                // If the two do not share a list, a control inside one is represented by the whole
                // list. A button below the list then comes after all of its content, however long
                // that is.
                wa = la ? la : a;
                wb = lb ? lb : b;
            }
            const QRect ra(wa->mapTo(frame, QPoint(0, 0)), wa->size());
            const QRect rb(wb->mapTo(frame, QPoint(0, 0)), wb->size());
            // A control is not before itself; the search for the first control below makes this
            // comparison.
            if (wa == wb)
                return false;
            // Two controls share a row when their heights overlap. With one at top 10 and height
            // 20, its bottom is 29: another of that height at top 25 is in the same row, while one
            // at top 29 is not, as the comparison is strict.
            const bool sameRow = ra.top() < rb.bottom() && rb.top() < ra.bottom();
            if (!sameRow)
                return ra.top() < rb.top();
            // The direction comes from the closest widget that holds both, so a part laid out left
            // to right inside an Arabic page is still read from its left.
            QWidget* common = wa->parentWidget();
            while (common && !common->isAncestorOf(wb))
                common = common->parentWidget();
            const bool rtl = (common ? common : shown)->layoutDirection() == Qt::RightToLeft;
            // From right to left the right edges decide: a control ending at 300 is read before
            // one ending at 200.
            return rtl ? ra.right() > rb.right() : ra.left() < rb.left();
        };
        // findChildren follows the order of the object tree, not the place on the page, so the
        // starting control has to be searched for.
        QWidget* first = controls.first();
        for (QWidget* w : controls)
            if (before(w, first))
                first = w;
        first->setFocus(Qt::TabFocusReason);
        QList<QWidget*> walk{first};
        // The walk normally ends when Tab comes back to the first control. The limit stops it if
        // that does not happen; it is larger than the number of controls because lists are stops
        // too.
        for (int i = 0; i < 4 * controls.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* next = QApplication::focusWidget();
            if (!next || next == first)
                break;
            // A stop that comes back before the first one does means that Tab is caught in a
            // smaller ring, leaving out some controls.
            QVERIFY2(!walk.contains(next),
                     qPrintable(next->accessibleName() + QStringLiteral(" came twice")));
            walk.append(next);
        }
        QStringList names;
        // The names serve only the failure messages; a widget without an accessible name is listed
        // by its class.
        for (QWidget* w : walk)
            names << (w->accessibleName().isEmpty() ? w->metaObject()->className() : w->accessibleName());
        // The walk may hold more than the controls, but not fewer: lists are allowed as stops up
        // to this point.
        for (QWidget* w : controls)
            QVERIFY2(walk.contains(w),
                     qPrintable(w->accessibleName() + QStringLiteral(" is never reached; the walk: ") +
                                names.join(QStringLiteral(", "))));
        // A list is a legitimate stop but has no place in the reading order. The names are built
        // again afterwards so that their indices match the shortened walk.
        walk.removeIf(isList);
        names.clear();
        for (QWidget* w : walk)
            names << (w->accessibleName().isEmpty() ? w->metaObject()->className() : w->accessibleName());
        // Checks neighbours only, and only that the later one is not read before the earlier one,
        // so two controls of which neither comes first are accepted in either order.
        for (qsizetype i = 1; i < walk.size(); ++i)
            QVERIFY2(!before(walk[i], walk[i - 1]),
                     qPrintable(names[i] + QStringLiteral(" comes after ") + names[i - 1] +
                                QStringLiteral("; the walk: ") + names.join(QStringLiteral(", "))));
        if (page.startsWith(u"wizard")) {
            auto* wizard = qobject_cast<InitialSettings*>(shown);
            QVERIFY(wizard);
            // Tiles are recognised by their direct parent, so wrapping them in another widget
            // would bring this count to 0.
            int tiles = 0;
            for (QWidget* w : walk)
                tiles += w->parentWidget() && w->parentWidget()->objectName() == u"wizardSteps" ? 1 : 0;
            QVERIFY2(tiles > 0, qPrintable(names.join(QStringLiteral(", "))));
            // The tile with the keyboard's focus looks it.
            QWidget* tile = nullptr;
            for (QWidget* w : walk)
                if (!tile && w->parentWidget() && w->parentWidget()->objectName() == u"wizardSteps")
                    tile = w;
            QVERIFY(tile);
            // The focus first goes to the start of the walk, so the plain picture shows the tile
            // without it. The second picture, taken with the focus on the tile, has to differ from
            // it.
            walk.first()->setFocus(Qt::TabFocusReason);
            const QImage plain = tile->grab().toImage();
            tile->setFocus(Qt::TabFocusReason);
            QVERIFY(tile->hasFocus());
            QVERIFY(tile->grab().toImage() != plain);
        }
    }

    // Backspace in a text field deletes what was typed and the page stays.
    // Enter and Return press the focused control as Space does; a check box keeps Space alone.
    void enterPressesTheFocusedControl_data() {
        // The last column is a state() string. The login page is at depth 2, so a control that
        // opens a page on top leads to depth 3.
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("after");
        QTest::newRow("Return on Register")
            << QStringLiteral("Register") << int(Qt::Key_Return) << QStringLiteral("/Signup depth 3");
        QTest::newRow("Enter on Register")
            << QStringLiteral("Register") << int(Qt::Key_Enter) << QStringLiteral("/Signup depth 3");
        QTest::newRow("Return on the one-time code link")
            << QStringLiteral("Or Login with OTP") << int(Qt::Key_Return)
            << QStringLiteral("/Signup depth 3");
        // A check box reacts to Space alone, so Return must leave the state as open() left it: the
        // login page at depth 2.
        QTest::newRow("Return on Save Password")
            << QStringLiteral("Save Password") << int(Qt::Key_Return) << QStringLiteral("/Login depth 2");
    }
    void enterPressesTheFocusedControl() {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(QString, after);
        KeysFixture f;
        QWidget* shown = open(f, QString(RouteName::login));
        QVERIFY(shown);
        QWidget* target = nullptr;
        // The control is found by its accessible name as shown in English, the language the
        // fixture sets.
        for (QWidget* w : shown->findChildren<QWidget*>())
            if (w->accessibleName() == control && w->isVisibleTo(shown))
                target = w;
        QVERIFY(target);
        // Reached by Tab, as a keyboard user reaches it.
        QVERIFY(target->focusPolicy() & Qt::TabFocus);
        target->setFocus();
        // Waits until the focus has really arrived before the key is sent.
        QTRY_COMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key(key));
        QTRY_COMPARE(state(), after);
    }

    // A tile chosen from the keyboard leaves the focus on the next step's tiles.
    void aWizardStepChosenByKeyFocusesTheNextTiles() {
        KeysFixture f;
        QWidget* shown = open(f, QStringLiteral("wizard step 0"));
        QVERIFY(shown);
        auto* wizard = qobject_cast<InitialSettings*>(shown);
        auto* steps = shown->findChild<QWidget*>(QStringLiteral("wizardSteps"));
        QVERIFY(wizard && steps);
        // Looks among the tiles at each call and keeps no pointer, because the next step shows
        // other tiles. Only visible ones count.
        const auto tileNamed = [&](const QString& name) -> QAbstractButton* {
            for (QAbstractButton* button : steps->findChildren<QAbstractButton*>())
                if (button->accessibleName() == name && button->isVisibleTo(shown))
                    return button;
            return nullptr;
        };
        QAbstractButton* tile = nullptr;
        // The assignment sits inside the polled condition, so the search is repeated until the
        // sections reply has produced the tile.
        QTRY_VERIFY((tile = tileNamed(QStringLiteral("University"))) != nullptr);
        tile->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), tile);
        QTest::keyClick(tile, Qt::Key_Space);
        // Choosing University moves the wizard from step 0 to step 1 within the same page. KU, the
        // first of University's second levels, must then hold the focus without another key.
        QTRY_COMPARE(wizard->pageIndex.value(), 1);
        QTRY_VERIFY(tileNamed(QStringLiteral("KU")));
        QTRY_COMPARE(QApplication::focusWidget(), tileNamed(QStringLiteral("KU")));
    }

    // Enter in the number goes on to the password, and in the password it signs in.
    void enterInThePasswordSignsIn() {
        KeysFixture f;
        // The scripted answer refuses the sign-in, so the test ends with the request and opens no
        // further page.
        f.server.on(
            QStringLiteral("login"),
            ScriptedReply::json(200, "{\"success\":false,\"message\":\"Wrong password\",\"data\":null}"));
        QWidget* shown = open(f, QString(RouteName::login));
        QVERIFY(shown);
        auto* phone = shown->findChild<QLineEdit*>(QStringLiteral("phoneField"));
        auto* password = shown->findChild<QLineEdit*>(QStringLiteral("passwordField"));
        QVERIFY(phone && password);
        phone->setFocus();
        QTest::keyClicks(phone, QStringLiteral("55512345"));
        QTest::keyClick(phone, Qt::Key_Return);
        // The keys below are sent to the password field directly and would arrive there in any
        // case, so this line is what checks that Enter moved the focus.
        QTRY_COMPARE(QApplication::focusWidget(), password);
        QTest::keyClicks(password, QStringLiteral("secret12"));
        QTest::keyClick(password, Qt::Key_Return);
        // Enter is pressed twice but one request is expected, as the first press only goes on to
        // the password.
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("login")).size(), 1);
    }

    // The pages listed must contain a QLineEdit; the test types into the first one it finds.
    void backspaceInATextFieldStaysOnThePage_data() {
        QTest::addColumn<QString>("page");
        QTest::newRow("sign-in") << QString(RouteName::login);
        QTest::newRow("phone") << QString(RouteName::signup);
        QTest::newRow("registration") << QString(RouteName::signUpForm);
        QTest::newRow("search") << QString(RouteName::search);
    }
    void backspaceInATextFieldStaysOnThePage() {
        QFETCH(QString, page);
        KeysFixture f;
        QWidget* shown = open(f, page);
        QVERIFY(shown);
        auto* field = shown->findChild<QLineEdit*>();
        QVERIFY(field);
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("12"));
        // Taken after typing, so that whatever the typed text itself brings up is not blamed on
        // Backspace.
        const QString before = state();
        QTest::keyClick(field, Qt::Key_Backspace);
        // Runs what the key may have queued, so a page change that was only posted would show in
        // the comparison.
        QCoreApplication::processEvents();
        QCOMPARE(state(), before);
        // "12" without its last character is "1". This also requires the field to have been empty
        // at the start and to take the digits unchanged.
        QCOMPARE(field->text(), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestKeyboardPages)
#include "tst_keyboard_pages.moc"
