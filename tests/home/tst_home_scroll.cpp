// Where the student home stands in its list: kept when a help sheet closes, on coming back from a
// see-all list and after "Add to cart"; and the list ends with room for the floating support button.
#include "home_fixture.h"

#include "Controller/course_controller.h"
#include "models/name_model.h"
#include "my_app.h"
#include "pages/student/see_all/see_all_routes.h"
#include "widgets/title_widget.h"

#include <QAbstractButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>

using testing::HomeFixture;
using testing::homeJson;
using testing::HomeShape;
using testing::ScriptedReply;

namespace {

// Also used to compare identity: a page that rebuilt its list would return a different pointer
// from the one held before.
QScrollArea* listOf(HomePage* page) {
    return page->findChild<QScrollArea*>(QStringLiteral("homeScroll"));
}

// The named control of the section `section`, by its accessible name.
QAbstractButton* control(HomePage* page, const char* section, const QString& name) {
    // Gives null when the section is missing or holds no matching button, so it can also be polled
    // until a name appears. With several cards, the first match is taken.
    auto* box = page->sectionList()->findChild<QWidget*>(QString::fromLatin1(section));
    if (!box)
        return nullptr;
    // isVisibleTo(page) ignores whether the window is on screen and leaves out buttons hidden
    // inside the page.
    for (auto* button : box->findChildren<QAbstractButton*>())
        if (button->accessibleName() == name && button->isVisibleTo(page))
            return button;
    return nullptr;
}

// Lets the page settle: the sections' rebuilds run on later turns.
void settle() {
    // One turn can queue work for the next, so several are run.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// Works with real scroll positions, so the tests fill the list well past the view, let it settle,
// and only then read or set the scroll bar.
class TestHomeScroll : public QObject {
    Q_OBJECT

private slots:
    void thePlaceInTheListIsKept_data() {
        // Each value picks both the button to press in the course section and the way back to the
        // home.
        QTest::addColumn<QString>("what");
        QTest::newRow("a help sheet closes") << "help";
        QTest::newRow("back from a see-all list") << "see all";
        QTest::newRow("add to cart") << "cart";
    }
    void thePlaceInTheListIsKept() {
        QFETCH(QString, what);
        HomeFixture f;
        f.student();
        // Every list drags, as in the program.
        MyCustomScrollBehavior dragging;
        dragging.install();
        // The see-all pages are the real ones, since one row opens them. The four other routes get
        // a plain StandIn page, so that going there needs none of their data.
        std::vector<engine::RouteEntry> routes = homeRoutes();
        for (engine::RouteEntry& route : seeAllRoutes())
            routes.push_back(std::move(route));
        for (const char* name : {"/Splash", "/InitialSettings", "/HelpCenter", "/Cart"}) {
            const QString route = QString::fromLatin1(name);
            // The name is captured by value, because the builder is called long after this loop
            // variable is gone.
            routes.push_back({route, [route] { return new testing::StandIn(route); }, {}});
        }
        engine::navigator().setRoutes(std::move(routes));
        HomeShape shape;
        shape.packages = 3;
        shape.coupons = 2;
        shape.courses = 4;
        shape.teachers = 3;
        // Set for the cart row, which looks for an "Add to cart" button on a course card.
        shape.coursesForSale = true;
        f.server.on(QStringLiteral("home"), ScriptedReply::json(200, homeJson(shape)));
        f.server.on(
            QStringLiteral("cart/add"),
            ScriptedReply::json(200, "{\"success\":true,\"message\":\"m\",\"data\":{\"cart_count\":1,"
                                     "\"add_package_id\":null,\"remove_package_id\":null,"
                                     "\"add_package_courses_ids\":[],\"remove_package_courses_ids\":[]}}"));
        HomePage* page = f.openHome();
        QVERIFY(page);
        QScrollArea* list = listOf(page);
        // A list that fits its view has a maximum of 0 and could not be moved, so there would be
        // no place to keep.
        QTRY_VERIFY(list->verticalScrollBar()->maximum() > 0);
        settle();

        const char* section = "courseSection";
        // "See All" is looked up in its translated form, while the other two controls are found by
        // these fixed names.
        const QString name = what == u"help"   ? QStringLiteral("Help")
                             : what == u"cart" ? QStringLiteral("Add to cart")
                                               : Translation::translate(QStringLiteral("See All"));
        QAbstractButton* button = control(page, section, name);
        QVERIFY(button);
        // Down the list, so that the control sits in the middle of the view.
        QScrollBar* bar = list->verticalScrollBar();
        // The button's y in the content less half the view: at y 1400 in a view 600 high this
        // gives 1100. With a maximum of 800 the clamp allows 200 to 800, so the bar goes to 800.
        // The lower limit keeps the list away from its top.
        const int at = button->mapTo(list->widget(), QPoint(0, 0)).y() - list->viewport()->height() / 2;
        bar->setValue(std::clamp(at, bar->maximum() / 4, bar->maximum()));
        settle();
        // Read back after settling, because this is the place the page really holds and not just
        // the one asked for.
        const int kept = bar->value();
        QVERIFY(kept > 0);

        QTest::mouseClick(button, Qt::LeftButton);
        if (what == u"help") {
            QTRY_VERIFY(engine::navigator().isOverlayOpen());
            QTest::keyClick(engine::navigator().currentPage(), Qt::Key_Escape);
        } else if (what == u"see all") {
            QTRY_COMPARE(f.route(), QStringLiteral("/SeeAll"));
            settle();
            engine::navigator().back();
        } else {
            QTRY_VERIFY(engine::navigator().isOverlayOpen()); // "continue shopping"
            auto* goOn = engine::navigator().currentPage()->findChild<QAbstractButton*>(
                QStringLiteral("continueShoppingButton"));
            QVERIFY(goOn);
            QTest::mouseClick(goOn, Qt::LeftButton);
        }
        // Both conditions are needed: the overlay has gone, and the page in front is the same
        // object as before, not a new home.
        QTRY_VERIFY(!engine::navigator().isOverlayOpen() && engine::navigator().currentPage() == page);
        settle();
        QCOMPARE(listOf(page), list);
        QCOMPARE(bar->value(), kept);
        // The changed name shows that the card has taken in the cart reply. That may rebuild the
        // section, so the position is checked once more afterwards.
        if (what == u"cart")
            QTRY_COMPARE(control(page, section, QStringLiteral("Remove from cart")) != nullptr, true);
        settle();
        QCOMPARE(bar->value(), kept);
    }

    // Scrolled to its end, the list shows every control of its last rows above the support button,
    // which floats over the bottom corner: "See All" and "My Coupons" included.
    void theListEndsClearOfTheSupportButton_data() {
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("coupons");
        QTest::addColumn<int>("courses");
        QTest::addColumn<int>("teachers");
        // Two languages, two widths and three fillings give twelve rows. The fillings change which
        // section ends the list, because the last one is nearest to the support button.
        for (const bool arabic : {false, true})
            for (const bool wide : {false, true}) {
                const QString where = QLatin1String(arabic ? "Arabic" : "English") +
                                      QLatin1String(wide ? ", desktop window" : ", narrow window");
                QTest::newRow(qPrintable(where + QStringLiteral(", every section")))
                    << arabic << wide << 2 << 3 << 2;
                QTest::newRow(qPrintable(where + QStringLiteral(", coupons last")))
                    << arabic << wide << 2 << 0 << 0;
                QTest::newRow(qPrintable(where + QStringLiteral(", courses last")))
                    << arabic << wide << 0 << 3 << 0;
            }
    }
    void theListEndsClearOfTheSupportButton() {
        QFETCH(bool, arabic);
        QFETCH(bool, wide);
        QFETCH(int, coupons);
        QFETCH(int, courses);
        QFETCH(int, teachers);
        HomeFixture f;
        // Language and screen size are globals shared with later rows. The guard puts them back
        // even when a failed check returns early.
        const auto restore = qScopeGuard([] {
            isLargeScreen = false;
            Translation::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
            models::setCurrentLanguageCode(QStringLiteral("en"));
        });
        // Set before openHome(), so the page is built in this language and direction from the
        // start.
        if (arabic) {
            Translation::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::Kuwait));
            models::setCurrentLanguageCode(QStringLiteral("ar"));
        }
        if (wide) {
            isLargeScreen = true;
            f.host->window()->resize(700, 1050);
        }
        HomeShape shape;
        shape.coupons = coupons;
        shape.courses = courses;
        shape.teachers = teachers;
        f.server.on(QStringLiteral("home"), ScriptedReply::json(200, homeJson(shape)));
        HomePage* page = f.openHome();
        QVERIFY(page);
        settle();
        QScrollArea* list = listOf(page);
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        settle();
        QAbstractButton* support = page->supportButton();
        QVERIFY(support->isVisible());
        // Both rectangles are mapped to the page's coordinates, since the support button and the
        // list's controls have different parents.
        const QRect button(support->mapTo(page, QPoint(0, 0)), support->size());
        int checked = 0;
        for (auto* control : page->sectionList()->findChildren<QAbstractButton*>()) {
            if (!control->isVisibleTo(page))
                continue;
            const QRect at(control->mapTo(page, QPoint(0, 0)), control->size());
            QVERIFY2(!at.intersects(button), qPrintable(control->accessibleName() +
                                                        QStringLiteral(" lies under the support button")));
            // Counts the controls compared, so that a list without any visible button fails
            // instead of passing unnoticed.
            ++checked;
        }
        QVERIFY(checked > 0);
        // The coupons button has to exist whenever coupons were sent; otherwise the loop would
        // have passed without looking at it.
        QVERIFY(page->findChild<QAbstractButton*>(QStringLiteral("myCoupons")) || coupons == 0);
    }
};

// Makes this a test program of its own, with its own main() and application object.
QTEST_MAIN(TestHomeScroll)
#include "tst_home_scroll.moc"
