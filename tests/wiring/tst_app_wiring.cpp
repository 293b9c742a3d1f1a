/*
 * Checks that, once installAppWiring has run, the app's separate parts reach each other: a course
 * card opens the basket, the home strip holds the search bar, a locked course opens its sheet and
 * a hook empties the category tree. Each test builds a CardFixture, installs the wiring and then
 * acts on a widget or a hook; where requests are expected, the fixture's server replies from a
 * script and keeps what it was sent. Replies and pages come through the event loop, so the tests
 * wait with the QTRY macros. The hooks are global, so they are emptied after each test.
 */
#include "cards/card_fixture.h"

#include "Controller/controller_views.h"
#include "Controller/search_controller.h"
#include "Controller/subscriptions_controller.h"
#include "engine/async/detach.h"
#include "pages/student/home/home_search_widget.h"
#include "pages/student/home/home_subscription_widget.h"
#include "pages/student/search/search_bar.h"
#include "pages/student/search/search_course.h"
#include "router/app_wiring.h"
#include "widgets/cards/course_widget.h"
#include "widgets/cart/addation_basket.h"
#include "widgets/kit_pages.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>

using testing::CardFixture;
using testing::ScriptedReply;

namespace {

// Belongs to course 7, the course of the card test. The selected flag is set so that the test can
// show the basket's boxes start unticked in spite of it.
models::course_details::AddOn addOn(qint64 id) {
    models::course_details::AddOn a;
    a.id = id;
    a.courseId = 7;
    a.price = QStringLiteral("5.000");
    a.forSale = 1;
    a.isSelected = true;
    return a;
}

// A successful reply that reports no package change, so that only the count differs from one reply
// to the next.
ScriptedReply cartReply(int count) {
    return ScriptedReply::json(200,
                               CardFixture::envelope(true, "{\"cart_count\":" + QByteArray::number(count) +
                                                               ",\"add_package_id\":null,"
                                                               "\"remove_package_id\":null,"
                                                               "\"add_package_courses_ids\":[],"
                                                               "\"remove_package_courses_ids\":[]}"));
}

// The widget may be the current page itself or lie somewhere inside it, so both are tried. The
// result is null while no page is up, which lets a caller poll with QTRY_VERIFY.
template <class T> T* overlaid() {
    QWidget* page = engine::navigator().currentPage();
    if (!page)
        return nullptr;
    if (auto* view = qobject_cast<T*>(page))
        return view;
    return page->findChild<T*>();
}

// The hooks installAppWiring sets, emptied again so that other suites start without them.
void clearWiring() {
    controllerViews() = ControllerViews{};
    kitPages() = KitPages{};
}

} // namespace

class TestAppWiring : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row, failed ones too.
    void cleanup() { clearWiring(); }

    void courseCardAddsTheTickedAddOnsThroughTheBasket() {
        CardFixture f;
        f.signInAs(QStringLiteral("T-1"));
        installAppWiring();
        // Two replies, because the course and the one ticked add-on go out as separate requests.
        f.server.on(QStringLiteral("cart/add"), QList<ScriptedReply>{cartReply(1), cartReply(2)});
        models::home::Course course = CardFixture::course(7);
        course.addOns = {addOn(41), addOn(42)};
        int changes = 0;
        CourseWidget card(
            course, false, false, {.fromHome = true}, [&changes] { ++changes; }, f.board.get());
        card.show();
        QTest::mouseClick(testing::part(&card, "courseCardCart"), Qt::LeftButton, {}, QPoint(2, 2));
        QTRY_VERIFY(overlaid<AddationBasket>());
        AddationBasket* basket = overlaid<AddationBasket>();
        QCOMPARE(basket->tickBoxes().size(), 2);
        for (QCheckBox* tick : basket->tickBoxes())
            QVERIFY(!tick->isChecked());
        // Opening the basket must send nothing; the requests start with its confirm button.
        QVERIFY(f.server.requestsTo(QStringLiteral("cart/add")).isEmpty());
        // The second box stands for add-on 42, so the second request must carry 42, and add-on 41
        // must not be sent.
        basket->tickBoxes().at(1)->setChecked(true);
        basket->confirmButton()->click();
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("cart/add")).size(), 2);
        const auto adds = f.server.requestsTo(QStringLiteral("cart/add"));
        const QJsonObject first = QJsonDocument::fromJson(adds[0].body).object();
        const QJsonObject second = QJsonDocument::fromJson(adds[1].body).object();
        QCOMPARE(first.value("id").toInteger(), 7);
        QCOMPARE(first.value("type").toString(), QStringLiteral("Course"));
        QCOMPARE(second.value("id").toInteger(), 42);
        // The card's callback is expected once for the whole basket, not once for each of the two
        // requests.
        QTRY_COMPARE(changes, 1);
    }

    void homeSearchStripHoldsTheSearchBar() {
        CardFixture f;
        installAppWiring();
        engine::registry().lazyPut<SearchController>(true); // the search bar's, which the start registers
        HomeSearchWidget strip(f.board.get());
        QVERIFY(strip.findChild<SearchBar*>());
        QVERIFY(!strip.findChild<QWidget*>(QStringLiteral("homeSearchButton")));
    }

    void lockedCoursesOpenTheirSheet_data() {
        QTest::addColumn<bool>("fromSearch");
        QTest::newRow("home subscription") << false;
        QTest::newRow("search row") << true;
    }
    void lockedCoursesOpenTheirSheet() {
        QFETCH(bool, fromSearch);
        CardFixture f;
        f.signInAs(QStringLiteral("T-1"));
        installAppWiring();
        f.server.on(
            QStringLiteral("courses/locked_courses"),
            ScriptedReply::json(
                200, CardFixture::envelope(true, "{\"courses\":[],\"amount_to_pay\":35,\"order_id\":901}")));
        int sheets = 0;
        // Set after installAppWiring, so that this counting sheet replaces what the wiring put
        // there. It holds a reference to a local variable, so cleanup() has to drop it once the
        // test ends.
        controllerViews().courseLockedSheet = [&sheets] {
            ++sheets;
            return new QLabel(QStringLiteral("locked"));
        };
        if (fromSearch) {
            models::search::Course record;
            record.id = 7;
            record.isLocked = 1;
            // The row is a temporary, destroyed at the end of this statement, so whatever is still
            // pending then must not need the row.
            SearchCourse(record, true, false, false, false).onTap();
        } else {
            models::home::MySubscriptions subscription;
            subscription.modelId = 7;
            subscription.isLocked = 1;
            HomeSubscriptionWidget(subscription).onTap();
        }
        QTRY_COMPARE(sheets, 1);
        const auto requests = f.server.requestsTo(QStringLiteral("courses/locked_courses"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().queryValue(QStringLiteral("course_id")), QStringLiteral("7"));
        QVERIFY(!engine::isBusy());
    }

    void categoryTreeEntryEmptiesTheTree() {
        CardFixture f;
        installAppWiring();
        models::sections::Sections first;
        first.id = 1;
        f.home->sections = QList<models::sections::Sections>{first};
        // The hook takes no argument, so it has to find the same home controller that the fixture
        // filled above.
        kitPages().clearCategoryTree();
        QVERIFY(f.home->sections.value().isEmpty());
    }
};

QTEST_MAIN(TestAppWiring)
#include "tst_app_wiring.moc"
