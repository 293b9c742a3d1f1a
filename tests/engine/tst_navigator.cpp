/*
 * Drives the navigator and the controller registry through a test host, and checks what a user
 * would see: the current route, the stack depth, the page shown, the results handed back and the
 * way input reaches pages and overlays. A test pushes a route from the table or builds a page
 * itself, then reads the state straight after the call; what may arrive later is waited for with
 * QTRY. The navigator, the registry and the event log outlive a single test, so setup fills them
 * anew and cleanup resets the first two while their host still exists. Tasks returned by pushes
 * are either detached or awaited into a shared record that the test polls.
 */
#include "engine/async/detach.h"
#include "engine/navigation/back_keys.h"
#include "engine/navigation/navigator.h"

#include "support/test_host.h"

#include "engine/host/host.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

using engine::navigator;
using engine::registry;

namespace {

// Log written by the controllers' constructors and close hooks. Tests count entries as well as
// look for them, so one creation or one close must add exactly one string.
QStringList g_events;

class CourseController : public engine::Controller {
    Q_OBJECT
public:
    CourseController() { g_events << QStringLiteral("course created"); }

protected:
    void onClose() override { g_events << QStringLiteral("course close"); }
};

class CartController : public engine::Controller {
    Q_OBJECT
public:
    CartController() { g_events << QStringLiteral("cart created"); }

protected:
    void onClose() override { g_events << QStringLiteral("cart close"); }
};

// No binding in the route table registers this type, so looking it up fails. The /Quiz route
// relies on that to produce a page that cannot be built.
class QuizController : public engine::Controller {
    Q_OBJECT
};

// A label whose text is also its accessible name: shown() reads the text, while the double click
// test identifies the widget under a point by its accessible name.
class Page : public QLabel {
    Q_OBJECT
public:
    explicit Page(const QString& text = {})
        : QLabel(text) {
        setAccessibleName(text);
    }
};

class CourseDetails : public Page {
    Q_OBJECT
public:
    // The lookup happens while the page is being built, so the route's binding has to run before
    // the page factory. The shared pointer also keeps the controller object alive for as long as
    // the page holds it, even after the registry has closed it.
    CourseDetails() { controller = registry().find<CourseController>(); }
    std::shared_ptr<CourseController> controller;
};

// Captures the text by value, because the factory is kept in the route table and runs long after
// the argument is gone. Each call builds a fresh page without a parent.
engine::PageFactory label(const QString& text) {
    return [text] { return new Page(text); };
}

// Routes for the tests. /Billing and /BillingDetails share a prefix to catch matching by prefix.
// /Cart and /Search register the same controller type but their pages do not look it up, so it
// stays uncreated until a test asks for it.
std::vector<engine::RouteEntry> table() {
    // Registers without creating: the controller comes into being when CourseDetails looks it up,
    // which is when "course created" is logged.
    auto courseBinding = [] { registry().lazyPut<CourseController>(); };
    return {
        {QStringLiteral("/home"), label(QStringLiteral("home")), {}},
        {QStringLiteral("/Billing"), label(QStringLiteral("billing")), {}},
        {QStringLiteral("/BillingDetails"), label(QStringLiteral("billing details")), {}},
        {QStringLiteral("/Cart"), label(QStringLiteral("cart")),
         [] { registry().lazyPut<CartController>(); }},
        {QStringLiteral("/Search"), label(QStringLiteral("search")),
         [] { registry().lazyPut<CartController>(); }},
        {QStringLiteral("/CourseDetails"), [] { return new CourseDetails; }, courseBinding},
        {QStringLiteral("/Quiz"),
         [] {
             // Fails before the page is constructed, so the navigator has no widget to show for
             // this route.
             registry().find<QuizController>();
             return new Page(QStringLiteral("quiz"));
         },
         {}},
    };
}

// What a coroutine of a test saw; shared so a failing test cannot leave the coroutine dangling.
struct Outcome {
    QVariant result;
    // Set after the result, so a test that has seen this flag can read the result.
    bool done = false;
};

// Both parameters are taken by value and so live in the coroutine's frame until it finishes. A
// QCoro task starts at once and runs to its first suspension, so on return the flag is still false
// while the awaited task is pending.
[[nodiscard]] QCoro::Task<> awaitInto(std::shared_ptr<Outcome> outcome, QCoro::Task<QVariant> task) {
    outcome->result = co_await task;
    outcome->done = true;
}

// Gives an empty string when there is no current page or when it is not a label, so comparing with
// an expected text fails cleanly instead of dereferencing null.
QString shown() {
    auto* page = qobject_cast<QLabel*>(navigator().currentPage());
    return page ? page->text() : QString();
}

} // namespace

// Qt Test calls init and cleanup around each test function, and around each row of a data-driven
// one, so rows do not inherit each other's stack or controllers.
class TestNavigator : public QObject {
    Q_OBJECT

private slots:
    // The host is attached and its window shown before a home page is set, since pages are placed
    // in the host's view. The home page counts as depth 1 and carries the route name "/".
    void init() {
        m_host = std::make_unique<testing::TestHost>();
        engine::attachHost(m_host.get());
        m_host->window()->show();
        navigator().setRoutes(table());
        navigator().setHome(label(QStringLiteral("splash")));
        // Cleared last, so the log starts empty for the test whatever setup has done.
        g_events.clear();
    }
    // The navigator and the registry let go of pages and controllers while the host is still
    // there; the host was attached as a raw pointer and is destroyed only afterwards. The final
    // event pass delivers what is still posted before the next test begins.
    void cleanup() {
        navigator().reset();
        registry().reset();
        m_host.reset();
        QCoreApplication::processEvents();
    }

    // An empty expected path means that no route matches. "/home/" loses its one trailing slash
    // and finds "/home", whereas "/home//" would still end in a slash and finds nothing.
    void namesMatchPathsExactlyOrWithOneTrailingSlash_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("equal") << "/home"
                               << "/home";
        QTest::newRow("one trailing slash") << "/home/"
                                            << "/home";
        QTest::newRow("two trailing slashes") << "/home//"
                                              << "";
        QTest::newRow("prefix of a longer path") << "/Billing"
                                                 << "/Billing";
        QTest::newRow("longer path is its own") << "/BillingDetails"
                                                << "/BillingDetails";
        QTest::newRow("letters compared exactly") << "/cart"
                                                  << "";
        QTest::newRow("unknown") << "/BillingTeacher"
                                 << "";
    }
    void namesMatchPathsExactlyOrWithOneTrailingSlash() {
        QFETCH(QString, name);
        QFETCH(QString, path);
        const auto* route = navigator().match(name);
        // A null route becomes an empty string, which compares equal to the empty path of the rows
        // that expect no match.
        QCOMPARE(route ? route->path : QString(), path);
    }

    void pushShowsThePageWithItsArgumentsAndBackReturns() {
        // The page is in place by the time the call returns its task, so the checks below need no
        // event loop. The task itself would complete when the page is left, and nobody here waits
        // for it.
        engine::detach(
            this, navigator().pushNamed(QStringLiteral("/Cart"), QVariantList{1, QStringLiteral("two")}));
        QCOMPARE(navigator().currentRoute(), QStringLiteral("/Cart"));
        QCOMPARE(navigator().arguments(), QVariant(QVariantList{1, QStringLiteral("two")}));
        QCOMPARE(shown(), QStringLiteral("cart"));
        QVERIFY(m_host->view()->isAncestorOf(navigator().currentPage()));

        navigator().back();
        QCOMPARE(navigator().currentRoute(), QStringLiteral("/"));
        QCOMPARE(shown(), QStringLiteral("splash"));
    }

    // The two pushes name the same route in different ways: one gives it outright, the other
    // derives it from the page class. Both must be recognised as the route already on top.
    void pushOfTheCurrentRouteNameIsIgnored_data() {
        QTest::addColumn<bool>("asPage");
        QTest::newRow("named push") << false;
        QTest::newRow("page push") << true;
    }
    void pushOfTheCurrentRouteNameIsIgnored() {
        QFETCH(bool, asPage);
        // The first push carries 5 and the repeated one 6. Arguments still equal to 5 show that
        // the second push was dropped whole, rather than updating the page in place.
        engine::detach(this, navigator().pushNamed(QStringLiteral("/CourseDetails"), 5));
        const int depth = navigator().depth();
        if (asPage)
            engine::detach(this, navigator().push<CourseDetails>([] { return new CourseDetails; }, 6));
        else
            engine::detach(this, navigator().pushNamed(QStringLiteral("/CourseDetails"), 6));
        QCOMPARE(navigator().depth(), depth);
        QCOMPARE(navigator().arguments(), QVariant(5));
    }

    // A push by type has no name to give, so the route is called "/" plus the class name, without
    // the unnamed namespace the class sits in. The third argument is a binding like those in the
    // route table.
    void pagePushRunsUnderSlashAndItsClassName() {
        engine::detach(nullptr,
                       navigator().push<CourseDetails>([] { return new CourseDetails; }, 9,
                                                       [] { registry().lazyPut<CourseController>(); }));
        QCOMPARE(navigator().currentRoute(), QStringLiteral("/CourseDetails"));
        QCOMPARE(navigator().arguments(), QVariant(9));
        // The binding ran before the page was built: the page found its controller.
        QVERIFY(qobject_cast<CourseDetails*>(navigator().currentPage())->controller);
    }

    // Two ways to fail: a name with no route, and a route whose factory fails partway. The second
    // is harder to undo, as the push has already begun when the lookup fails.
    void unknownNameOrFailingPageLeavesTheStackAsItWas_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("unknown name") << "/Nowhere";
        QTest::newRow("page looks up a missing controller") << "/Quiz";
    }
    void unknownNameOrFailingPageLeavesTheStackAsItWas() {
        QFETCH(QString, name);
        engine::detach(this, navigator().pushNamed(QStringLiteral("/Cart")));
        // Must be set up before the push that warns. Qt Test also fails the test if the message
        // does not come, so this checks that the warning mentions the name; escaping makes the
        // name match literally.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(name)));
        engine::detach(this, navigator().pushNamed(name));
        QCOMPARE(navigator().currentRoute(), QStringLiteral("/Cart"));
        // Home and /Cart: the failed push has added no entry.
        QCOMPARE(navigator().depth(), 2);
        QCOMPARE(shown(), QStringLiteral("cart"));
        QCOMPARE(registry().currentRoute() != 0, true);
    }

    // Depth including home goes 2, 3, 4 with the three pushes. Replacing swaps /Cart for /Search
    // and leaves it at 4, so going back lands on /Billing and not on /Cart.
    void replaceClearAndOpenAndBackUntil() {
        auto& nav = navigator();
        engine::detach(this, nav.pushNamed(QStringLiteral("/home")));
        engine::detach(this, nav.pushNamed(QStringLiteral("/Billing")));
        engine::detach(this, nav.pushNamed(QStringLiteral("/Cart")));
        engine::detach(this, nav.replaceNamed(QStringLiteral("/Search")));
        QCOMPARE(nav.depth(), 4);
        QCOMPARE(nav.currentRoute(), QStringLiteral("/Search"));
        nav.back();
        QCOMPARE(nav.currentRoute(), QStringLiteral("/Billing"));

        engine::detach(this, nav.pushNamed(QStringLiteral("/Cart")));
        // From home, /home, /Billing, /Cart this removes the top two and stops at the named route
        // without removing it, which leaves depth 2.
        nav.backUntil(QStringLiteral("/home"));
        QCOMPARE(nav.currentRoute(), QStringLiteral("/home"));
        QCOMPARE(nav.depth(), 2);

        // Home goes as well: the opened page becomes the sole entry, at depth 1.
        engine::detach(this, nav.clearAndOpen(QStringLiteral("/Billing"), 3));
        QCOMPARE(nav.depth(), 1);
        QCOMPARE(nav.currentRoute(), QStringLiteral("/Billing"));
        QCOMPARE(shown(), QStringLiteral("billing"));
        // The last entry cannot be popped, so going back here changes nothing.
        nav.back();
        QCOMPARE(nav.depth(), 1);
    }

    void backResultReachesTheAwaitingPusher() {
        auto outcome = std::make_shared<Outcome>();
        auto task = awaitInto(outcome, navigator().pushNamed(QStringLiteral("/Cart")));
        // The push task completes when its page is left, not when it is shown.
        QVERIFY(!outcome->done);
        navigator().back(QStringLiteral("paid"));
        // The awaiting coroutine may be resumed on a later turn of the event loop, so its
        // completion is waited for rather than checked at once.
        QTRY_VERIFY(outcome->done);
        QCOMPARE(outcome->result, QVariant(QStringLiteral("paid")));
    }

    // A controller belongs to the route under which it was registered, not to the one that first
    // looked it up, and is closed when that route goes. The log and the instance pointer tell a
    // surviving controller from one that was closed and made again.
    void controllersFollowTheRouteThatOwnsThem() {
        auto& nav = navigator();
        engine::detach(this, nav.pushNamed(QStringLiteral("/Search")));
        QVERIFY(registry().isRegistered<CartController>());
        // The binding of /Search has run, yet its label page asks for no controller.
        QVERIFY(!registry().isCreated<CartController>());

        engine::detach(this, nav.pushNamed(QStringLiteral("/CourseDetails"), 1));
        QVERIFY(g_events.contains(QStringLiteral("course created")));
        // Cart registered by /Search, first looked up under /CourseDetails: still /Search's.
        auto cart = registry().find<CartController>();

        nav.back();
        // Leaving /CourseDetails closes its own controller exactly once. The cart, first looked up
        // on that same page, must come through as the same instance.
        QCOMPARE(g_events.count(QStringLiteral("course close")), 1);
        QVERIFY(!registry().isRegistered<CourseController>());
        QCOMPARE(registry().find<CartController>(), cart);

        // A binding that runs after its controller was removed registers it anew.
        engine::detach(this, nav.pushNamed(QStringLiteral("/CourseDetails"), 2));
        QCOMPARE(g_events.count(QStringLiteral("course created")), 2);

        // This finally removes /Search, the owner of the cart controller, so the cart closes here
        // and not at the earlier back.
        nav.backUntil(QStringLiteral("/"));
        QVERIFY(g_events.contains(QStringLiteral("cart close")));
        QVERIFY(!registry().isRegistered<CartController>());
    }

    // The binding of /Cart asks for a lazy registration of a type that already has an instance. It
    // must neither replace that instance nor take over its ownership, or leaving /Cart would close
    // it.
    void anInstanceAlreadyRegisteredStaysInPlace() {
        auto cart = registry().put<CartController>();
        engine::detach(this, navigator().pushNamed(QStringLiteral("/Cart")));
        QCOMPARE(registry().find<CartController>(), cart);
        navigator().back();
        // Put under the home page: it stays for the process.
        QCOMPARE(registry().find<CartController>(), cart);
        QVERIFY(!g_events.contains(QStringLiteral("cart close")));
    }

    // The row says what is on top when the controller is first looked up. Registration happens
    // under the home page in all three rows, so the controller has to survive whatever is closed
    // later.
    void firstLookupUnderHomeDialogOrSheetOutlivesIt_data() {
        QTest::addColumn<QString>("under");
        QTest::newRow("home page") << "home";
        QTest::newRow("dialog") << "dialog";
        QTest::newRow("bottom sheet") << "sheet";
    }
    void firstLookupUnderHomeDialogOrSheetOutlivesIt() {
        QFETCH(QString, under);
        auto& nav = navigator();
        registry().lazyPut<CartController>();
        if (under == QStringLiteral("home")) {
            registry().find<CartController>();
            engine::detach(this, nav.pushNamed(QStringLiteral("/Billing")));
        } else {
            engine::detach(this, nav.pushNamed(QStringLiteral("/Billing")));
            auto content = [] {
                // Runs inside the content factory, so this first lookup takes place while the
                // overlay is being opened above /Billing.
                registry().find<CartController>();
                return new Page(QStringLiteral("content"));
            };
            if (under == QStringLiteral("dialog"))
                engine::detach(this, nav.showDialog(content));
            else
                engine::detach(this, nav.showBottomSheet(content));
            QVERIFY(nav.isOverlayOpen());
            // The first back closes the overlay alone; the one after the branch leaves /Billing.
            // Neither may take the cart controller along.
            nav.back();
            QVERIFY(!nav.isOverlayOpen());
        }
        nav.back();
        QCOMPARE(nav.currentRoute(), QStringLiteral("/"));
        QVERIFY(registry().isCreated<CartController>());
        QVERIFY(!g_events.contains(QStringLiteral("cart close")));
    }

    void sheetResultReachesTheAwaitingCaller_data() {
        QTest::addColumn<bool>("sheet");
        QTest::newRow("dialog") << false;
        QTest::newRow("bottom sheet") << true;
    }
    void sheetResultReachesTheAwaitingCaller() {
        QFETCH(bool, sheet);
        // A guarded pointer, which turns null when the button is destroyed. The end of the test
        // uses that to see that the overlay's content is really deleted.
        QPointer<QPushButton> button;
        auto content = [&button] {
            button = new QPushButton(QStringLiteral("Yes"));
            button->setAccessibleName(QStringLiteral("Yes"));
            // Going back from inside the overlay closes it and passes the value to whoever awaits
            // it, just as a page's result reaches its pusher.
            connect(button, &QPushButton::clicked, [] { navigator().back(true); });
            return button.data();
        };
        auto outcome = std::make_shared<Outcome>();
        auto task = awaitInto(outcome,
                              sheet ? navigator().showBottomSheet(content) : navigator().showDialog(content));
        QVERIFY(button && button->isVisible());
        // An overlay is not a route: the name of the page beneath stays current.
        QCOMPARE(navigator().currentRoute(), QStringLiteral("/"));
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(outcome->done);
        QCOMPARE(outcome->result, QVariant(true));
        // The click that closes the overlay comes from this very button, so its deletion is waited
        // for and not expected at once.
        QTRY_VERIFY(!button);
    }

    void dismissibleOverlayClosesOnAClickOutsideOnlyWhenAllowed_data() {
        QTest::addColumn<bool>("dismissible");
        QTest::newRow("dismissible") << true;
        QTest::newRow("not dismissible") << false;
    }
    void dismissibleOverlayClosesOnAClickOutsideOnlyWhenAllowed() {
        QFETCH(bool, dismissible);
        engine::detach(this, navigator().showDialog(label(QStringLiteral("dialog")), dismissible));
        // With an overlay open the current page is the overlay's barrier, which surrounds the
        // content. The point (2, 2), near its corner, therefore falls beside the dialog.
        QWidget* barrier = navigator().currentPage();
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(2, 2));
        // Matters for the row that is not dismissible: neither the click nor Escape may close it.
        QTest::keyClick(barrier, Qt::Key_Escape);
        QCOMPARE(navigator().isOverlayOpen(), !dismissible);
    }

    // Tab and Shift+Tab go round an open dialog's or sheet's controls, never to the page under it.
    void tabStaysInsideAnOpenOverlay_data() {
        QTest::addColumn<bool>("sheet");
        QTest::newRow("dialog") << false;
        QTest::newRow("bottom sheet") << true;
    }
    void tabStaysInsideAnOpenOverlay() {
        QFETCH(bool, sheet);
        auto* under = new QPushButton(QStringLiteral("Under"));
        // The page beneath is itself a focusable button, so focus escaping from the overlay would
        // have somewhere to go.
        engine::detach(this, navigator().push<QPushButton>([under] { return under; }));
        QPointer<QPushButton> yes;
        QPointer<QPushButton> no;
        auto content = [&] {
            auto* box = new QWidget;
            auto* row = new QHBoxLayout(box);
            yes = new QPushButton(QStringLiteral("Yes"), box);
            no = new QPushButton(QStringLiteral("No"), box);
            row->addWidget(yes);
            row->addWidget(no);
            return box;
        };
        engine::detach(this, sheet ? navigator().showBottomSheet(content) : navigator().showDialog(content));
        QVERIFY(yes && no);
        // Keyboard focus exists only in an active window; without this, focusWidget() could be
        // null and the key clicks would have no target.
        m_host->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_host->window()));
        yes->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), yes.data());
        // Starting on Yes, Tab goes to No and then wraps to Yes; Shift+Tab wraps back to No and
        // then returns to Yes. Both ends of the ring are crossed in this way.
        const QList<std::pair<int, QWidget*>> steps{
            {Qt::Key_Tab, no}, {Qt::Key_Tab, yes}, {Qt::Key_Backtab, no}, {Qt::Key_Backtab, yes}};
        for (const auto& [key, expected] : steps) {
            // Sent to whichever widget has focus now, so each step starts where the last one
            // ended.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            QCOMPARE(QApplication::focusWidget(), expected);
        }
        QVERIFY(!under->hasFocus());
    }

    // The back keys, on a page with a marked back arrow, one with a back handler, one with
    // neither, in a text field and over an overlay.
    void backKeys_data() {
        QTest::addColumn<QString>("on"); // arrow, hidden arrow, handler, plain, field, dialog, sticky dialog
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<QString>("outcome");
        const int none = Qt::NoModifier;
        // Three plain back keys on three setups make nine rows. Details that depend on a modifier,
        // a held key or a text field have rows of their own below.
        for (const int key : {int(Qt::Key_Escape), int(Qt::Key_Backspace), int(Qt::Key_Back)}) {
            const QString name = QKeySequence(key).toString();
            QTest::newRow(qPrintable(QStringLiteral("arrow, ") + name))
                << "arrow" << key << none << false << "arrow";
            QTest::newRow(qPrintable(QStringLiteral("handler, ") + name))
                << "handler" << key << none << false << "handler";
            QTest::newRow(qPrintable(QStringLiteral("dialog, ") + name))
                << "dialog" << key << none << false << "closed";
        }
        // Left counts as a back key only together with Alt; the plain Left row expects nothing to
        // happen.
        const int alt = Qt::AltModifier;
        QTest::newRow("arrow, Alt+Left") << "arrow" << int(Qt::Key_Left) << alt << false << "arrow";
        QTest::newRow("dialog, Alt+Left") << "dialog" << int(Qt::Key_Left) << alt << false << "closed";
        QTest::newRow("arrow, Left") << "arrow" << int(Qt::Key_Left) << none << false << "stays";
        QTest::newRow("arrow, Ctrl+Escape")
            << "arrow" << int(Qt::Key_Escape) << int(Qt::ControlModifier) << false << "stays";
        QTest::newRow("hidden arrow") << "hidden arrow" << int(Qt::Key_Escape) << none << false << "stays";
        QTest::newRow("no arrow, no handler") << "plain" << int(Qt::Key_Escape) << none << false << "stays";
        // In a text field Backspace belongs to the text: it edits "typed" to "type" and must not
        // press the arrow. Escape has no use in the field and still goes back.
        QTest::newRow("text field, Backspace")
            << "field" << int(Qt::Key_Backspace) << none << false << "stays";
        QTest::newRow("text field, Escape") << "field" << int(Qt::Key_Escape) << none << false << "arrow";
        // Auto-repeated presses are ignored, so holding the key does not run back through several
        // pages.
        QTest::newRow("held key") << "arrow" << int(Qt::Key_Escape) << none << true << "stays";
        QTest::newRow("dialog, held key") << "dialog" << int(Qt::Key_Escape) << none << true << "open";
        QTest::newRow("sticky dialog") << "sticky dialog" << int(Qt::Key_Escape) << none << false << "open";
    }
    void backKeys() {
        QFETCH(QString, on);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, autoRepeat);
        QFETCH(QString, outcome);
        // The value for a key that triggers nothing; the arrow's click and the back handler
        // overwrite it.
        QString happened = QStringLiteral("stays");
        engine::detach(this, navigator().pushPage(QStringLiteral("/Page"), [&]() -> QWidget* {
            auto* page = new QWidget;
            auto* layout = new QVBoxLayout(page);
            // Matches both "arrow" and "hidden arrow". The text field page gets an arrow too, so
            // its Backspace row has something that could wrongly be pressed.
            if (on.contains(u"arrow") || on == u"field") {
                auto* arrow = new QPushButton(QStringLiteral("Back"), page);
                engine::markBackControl(arrow);
                // Hidden but still marked as the back control: a back key must not trigger a
                // control the user cannot see.
                arrow->setVisible(on != u"hidden arrow");
                connect(arrow, &QPushButton::clicked, page,
                        [&happened] { happened = QStringLiteral("arrow"); });
                layout->addWidget(arrow);
            }
            if (on == u"handler")
                engine::setBackHandler(page, [&happened] { happened = QStringLiteral("handler"); });
            auto* field = new QLineEdit(QStringLiteral("typed"), page);
            field->setObjectName(QStringLiteral("field"));
            layout->addWidget(field);
            return page;
        }));
        QWidget* page = navigator().currentPage();
        QWidget* target = page;
        if (on == u"field") {
            target = page->findChild<QLineEdit*>(QStringLiteral("field"));
            target->setFocus();
        }
        // Matches "dialog" and "sticky dialog"; the comparison in the call then makes only the
        // plain one dismissible.
        if (on.contains(u"dialog")) {
            engine::detach(this, navigator().showDialog(label(QStringLiteral("dialog")), on == u"dialog"));
            target = navigator().currentPage();
        }
        // Built by hand because the auto-repeat flag has to be set. An unaccepted key event passes
        // from the target widget up through its parents.
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(), autoRepeat);
        QCoreApplication::sendEvent(target, &press);
        QCoreApplication::processEvents();
        if (on.contains(u"dialog"))
            happened = navigator().isOverlayOpen() ? QStringLiteral("open") : QStringLiteral("closed");
        QCOMPARE(happened, outcome);
        // Holds for all rows: the arrow and the handler merely record that they ran, and closing a
        // dialog does not change the route.
        QCOMPARE(navigator().currentRoute(), QStringLiteral("/Page"));
        if (on == u"field")
            QCOMPARE(static_cast<QLineEdit*>(target)->text(), key == Qt::Key_Backspace ? "type" : "typed");
    }

    // A double click whose first click opens a page or a sheet, or closes the dialog it was on: its
    // second click does not reach what is on top now. A click on the same spot later does, and so
    // do both clicks of a double click that opens nothing, or of two with a key pressed between.
    void theSecondClickOfADoubleClickStaysWithThePageItWasMeantFor_data() {
        QTest::addColumn<QString>("opens"); // page, sheet, back, nothing
        QTest::newRow("a page pushed") << "page";
        QTest::newRow("a sheet shown") << "sheet";
        QTest::newRow("the dialog closed") << "back";
        QTest::newRow("nothing opened") << "nothing";
        QTest::newRow("a sheet shown, a key pressed between") << "sheet, key";
    }
    void theSecondClickOfADoubleClickStaysWithThePageItWasMeantFor() {
        QFETCH(QString, opens);
        // Buttons as large as their pages, so that both clicks land on a button.
        const auto filled = [](const QString& name, std::function<void()> onClick) {
            auto* page = new QWidget;
            page->setAccessibleName(name);
            auto* layout = new QVBoxLayout(page);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* button = new QPushButton(name, page);
            button->setAccessibleName(name);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            button->setMinimumSize(100, 100);
            layout->addWidget(button);
            // The page is the connection's context, so the handler is disconnected when the page
            // is destroyed.
            QObject::connect(button, &QPushButton::clicked, page, std::move(onClick));
            return page;
        };
        int sendClicks = 0;
        int otherClicks = 0; // the button of the page opened, or of the page under the dialog
        const auto other = [&otherClicks] { ++otherClicks; };
        // The local counters and the row's name are captured by reference, the two helper lambdas
        // by value. The page factory below copies those helpers again, so it does not depend on
        // this lambda staying alive.
        const auto send = [&, filled, other] {
            ++sendClicks;
            if (opens == u"page")
                engine::detach(nullptr, navigator().pushPage(QStringLiteral("/Code"), [filled, other] {
                    return filled(QStringLiteral("Next"), other);
                }));
            else if (opens.startsWith(u"sheet"))
                engine::detach(nullptr,
                               navigator().showBottomSheet([] { return new Page(QStringLiteral("sheet")); }));
            else if (opens == u"back")
                navigator().back();
        };
        // In this row Send sits on a dialog and the page below it holds Under, so closing the
        // dialog exposes a different button at the same spot. In the others Send fills the page
        // itself.
        const bool onDialog = opens == u"back";
        engine::detach(this, navigator().pushPage(QStringLiteral("/Phone"), [=] {
            return onDialog ? filled(QStringLiteral("Under"), other) : filled(QStringLiteral("Send"), send);
        }));
        if (onDialog)
            engine::detach(this,
                           navigator().showDialog([=] { return filled(QStringLiteral("Send"), send); }));
        QWindow* window = m_host->window()->windowHandle();
        QVERIFY(window);
        // The buttons fill their pages and the dialog covers this point, so the centre hits Send
        // at first and whatever replaces it afterwards.
        const QPoint at = m_host->window()->rect().center();
        const auto nameAt = [&] {
            QWidget* hit = m_host->window()->childAt(at);
            return hit ? hit->accessibleName() : QString();
        };
        // Layouts may settle after the push, so clicking waits until Send really is under the
        // point.
        QTRY_COMPARE(nameAt(), QStringLiteral("Send"));
        const QPointF global = window->mapToGlobal(QPointF(at));
        // One full double click interval after the last simulated mouse event, so the first click
        // cannot pair with a click from an earlier test.
        const int start = QTest::lastMouseTimestamp + QTest::mouseDoubleClickInterval;
        // Moves Qt Test's own clock beyond all the timestamps used here, so its later clicks do
        // not pair with these.
        QTest::lastMouseTimestamp = start + 10 * QTest::mouseDoubleClickInterval; // later QTest clicks
        // Enters at window level, so the toolkit itself picks the receiver and decides from the
        // timestamps whether two clicks are a double click. QTest::mouseClick would space the
        // clicks apart and never produce one.
        const auto click = [&](int timestamp) {
            qt_handleMouseEvent(window, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                                QEvent::MouseButtonPress, {}, timestamp);
            qt_handleMouseEvent(window, QPointF(at), global, Qt::NoButton, Qt::LeftButton,
                                QEvent::MouseButtonRelease, {}, timestamp + 40);
        };
        click(start);
        QCOMPARE(sendClicks, 1);
        // Taken after the first click has acted, so the later comparisons show whether the second
        // click changed anything further.
        const int depth = navigator().depth();
        QWidget* top = navigator().currentPage();
        // The new button must already lie under the point; otherwise an unchanged counter would
        // not prove that the second click was held back.
        if (opens == u"page")
            QTRY_COMPARE(nameAt(), QStringLiteral("Next"));
        QCoreApplication::processEvents();
        if (opens == u"sheet, key")
            QTest::keyClick(m_host->window(), Qt::Key_Shift); // two clicks, not a double click
        click(start + 120);                                   // a double click to the toolkit
        if (opens == u"nothing") {
            QCOMPARE(sendClicks, 2);
            return;
        }
        if (opens == u"sheet, key") {
            QVERIFY(!navigator().isOverlayOpen()); // the click beside the sheet closed it
            return;
        }
        QCOMPARE(sendClicks, 1);
        QCOMPARE(otherClicks, 0);
        QCOMPARE(navigator().depth(), depth);
        QCOMPARE(navigator().currentPage(), top);
        // Far enough from both earlier clicks to be a click of its own, so it must get through to
        // what is on top.
        click(start + 2 * QTest::mouseDoubleClickInterval);
        // On the new page it presses Next, and after the closed dialog it presses Under. With the
        // sheet it lands beside the content and closes the sheet, so no button counts it; in all
        // three cases no overlay is left.
        QCOMPARE(otherClicks, opens == u"sheet" ? 0 : 1);
        QCOMPARE(navigator().isOverlayOpen(), false);
    }

    void aPendingControllerTaskFinishesWithoutTheClosedPage() {
        engine::detach(this, navigator().pushNamed(QStringLiteral("/CourseDetails"), 1));
        QPointer<QWidget> page = navigator().currentPage();
        auto outcome = std::make_shared<Outcome>();
        // Has no captures: what it needs comes in as parameters, which are copied into the
        // coroutine's frame and stay valid after the suspension.
        auto load = [](engine::Controller* c, std::shared_ptr<Outcome> out) -> QCoro::Task<> {
            // Taken before the first suspension. The caller passes a raw pointer, and closing the
            // route drops the registry's hold on the controller, so this reference keeps it alive
            // until the coroutine has finished.
            auto self = c->shared_from_this();
            QTimer reply;
            reply.setSingleShot(true);
            reply.start(10);
            co_await reply;
            // Read after the wait, by which time the route has been left: the controller is closed
            // but still usable.
            out->result = self->isClosed();
            out->done = true;
        };
        auto task = load(registry().find<CourseController>().get(), outcome); // not awaited
        navigator().back();
        QTRY_VERIFY(outcome->done);
        QCOMPARE(outcome->result, QVariant(true));
        // The coroutine holds the controller and not the page, so a pending task does not delay
        // the page's deletion.
        QTRY_VERIFY(!page);
    }

private:
    // Owned here and replaced in init, so each test gets a new window.
    std::unique_ptr<testing::TestHost> m_host;
};

// Creates the application object and runs the private slots as tests. The generated moc source has
// to be included after it because the Q_OBJECT classes are defined in this source file and not in
// a header.
QTEST_MAIN(TestNavigator)
#include "tst_navigator.moc"
