// The billing page and a course's billing against a scripted server, offscreen: the tab asked for,
// a further page at a list's end with its loader and the place kept, no page past the total, a
// failed first load with its retry, and a course row opening that course's billing.
#include "../network/network_fixture.h"

#include "Controller/teacherController/billing_teacher_controller.h"
#include "binding/billing_teacher_controller_binding.h"
#include "constants/route_names.h"
#include "pages/teacher/billing/billing_rows.h"
#include "pages/teacher/billing/billing_teacher.h"
#include "pages/teacher/billing/course_billing.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScrollBar>

#include <chrono>

using testing::ScriptedReply;

namespace {

// An Undefined value leaves "data" out of the reply altogether, so envelope(QJsonValue::Undefined,
// false) gives just "success": false and the message "Not now".
QByteArray envelope(const QJsonValue& data, bool success = true) {
    QJsonObject reply{{"success", success}, {"message", success ? "" : "Not now"}};
    if (!data.isUndefined())
        reply.insert("data", data);
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// One row shape serves all the lists: "amount" is read by the pay links, the name and phone fields
// by the subscribers. "withdrawn" is id % 2, so odd rows are withdrawn; the lecture row checked at
// the end relies on row 1 being one of them.
QJsonObject row(int id) {
    return {{"id", id},
            {"name", QStringLiteral("Row %1").arg(id)},
            {"date", "2026-03-01T10:00:00.000000Z"},
            {"second_category_name", "Grade 10"},
            {"total", "300"},
            {"paid", "150"},
            {"amount", "25"},
            {"first_name", "Sara"},
            {"last_name", "Ali"},
            {"phone_code", "965"},
            {"phone", "1234"},
            {"withdrawn", id % 2}};
}

// Rows run from first to last inclusive, while total is free to claim more than the page holds,
// which is what makes a list ask for further pages. The sums derive from total: a total of 3 gives
// a grand_total of "30" and a grand_paid of "15".
ScriptedReply page(const QString& key, int first, int last, int total) {
    QJsonArray rows;
    for (int id = first; id <= last; ++id)
        rows.append(row(id));
    return ScriptedReply::json(200, envelope(QJsonObject{{key, rows},
                                                         {"total", total},
                                                         {"grand_total", QString::number(total * 10)},
                                                         {"grand_paid", QString::number(total * 5)}}));
}

class Fixture : public testing::NetworkFixture {
public:
    // Routes and replies have to be in place before a page opens, because its first loads start
    // from there. A test that needs other replies sets them on the same path after this
    // constructor.
    Fixture() {
        sessionToken = QStringLiteral("T-2");
        signIn(sessionToken.value());
        std::vector<engine::RouteEntry> routes;
        // The tab number is the first element of the route's argument list. With no arguments the
        // list is empty, value(0) gives an invalid QVariant and toInt() gives 0, the first tab.
        routes.push_back(
            {RouteName::billingTeacher,
             [] { return new BillingTeacher(engine::navigator().arguments().toList().value(0).toInt()); },
             bindingOf<BillingTeacherControllerBinding>()});
        engine::navigator().setRoutes(std::move(routes));
        server.on(QStringLiteral("teacher/billings/active_classes"),
                  page(QStringLiteral("active_classes"), 1, 10, 30));
        server.on(QStringLiteral("teacher/billings/courses"), page(QStringLiteral("courses"), 1, 10, 30));
        server.on(QStringLiteral("teacher/billings/pay_links"), page(QStringLiteral("pay_links"), 1, 10, 12));
        server.on(QStringLiteral("teacher/billings/subscribers"),
                  page(QStringLiteral("subscribers"), 1, 3, 3));
    }

    template <class Page> static Page* current() {
        return qobject_cast<Page*>(engine::navigator().currentPage());
    }

    // Returns null when the page or its tabs do not appear before the wait runs out, so callers
    // verify the result before using it. It cannot serve a test whose first load fails, since the
    // tabs are what it waits for.
    BillingTeacher* open(const QVariant& arguments = {}) {
        engine::detach(nullptr, engine::navigator().pushNamed(RouteName::billingTeacher, arguments));
        if (!QTest::qWaitFor([] { return current<BillingTeacher>() && current<BillingTeacher>()->tabs(); }))
            return nullptr;
        return current<BillingTeacher>();
    }

    // The offsets come in the order the server recorded the requests, so one comparison checks
    // both how many pages were asked for and which.
    QStringList offsets(const QString& path) const {
        QStringList out;
        for (const auto& request : server.requestsTo(path))
            out.append(request.queryValue("offset"));
        return out;
    }

    // findChildren searches all levels below the list, so cards nested inside a content widget are
    // counted too.
    static int cards(QWidget* list) { return int(list->findChildren<BillingCard*>().size()); }
};

} // namespace

class BillingPages : public QObject {
    Q_OBJECT

private slots:
    void theTabAskedForShowsOnceTheListsAreIn_data() {
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<int>("tab");
        QTest::newRow("from the drawer") << QVariant() << 0;
        QTest::newRow("courses") << QVariant(QVariantList{1}) << 1;
        QTest::newRow("pay links") << QVariant(QVariantList{2}) << 2;
    }
    void theTabAskedForShowsOnceTheListsAreIn() {
        QFETCH(QVariant, argument);
        QFETCH(int, tab);
        Fixture f;
        BillingTeacher* billing = f.open(argument);
        QVERIFY(billing);
        QCOMPARE(billing->tabs()->currentIndex(), tab);
        // Ten cards each although the totals are 30, 30 and 12: only first pages have been loaded.
        for (int list = 0; list < 3; ++list)
            QCOMPARE(Fixture::cards(billing->rows(list)), 10);
        // The first card is row 1, and its "Paid 25 KD" comes from "amount", not from the "paid"
        // value of 150 in the same row.
        const auto* first = billing->rows(2)->findChild<BillingCard*>();
        QVERIFY(first->accessibleName().contains(QStringLiteral("Pay Link #1")));
        QVERIFY(first->accessibleName().contains(QStringLiteral("Paid 25 KD")));
    }

    // "Pay Link" holds 10 of 12: its end asks for page 1 once, the loader shows until it is in, the
    // place scrolled to stays, and further ends ask for nothing.
    void aFurtherPageAtTheEndOfAList() {
        Fixture f;
        // Replaces the fixture's single reply. The 300 ms delay leaves the loader on screen long
        // enough to be observed before the last two rows arrive.
        f.server.on(
            QStringLiteral("teacher/billings/pay_links"),
            QList<ScriptedReply>{
                page(QStringLiteral("pay_links"), 1, 10, 12),
                page(QStringLiteral("pay_links"), 11, 12, 12).delayedBy(std::chrono::milliseconds(300))});
        BillingTeacher* billing = f.open(QVariantList{2});
        QVERIFY(billing);
        BillingRows* rows = billing->rows(2);
        QScrollBar* bar = rows->verticalScrollBar();
        // The bar has no range until the cards are laid out; scrolling to the maximum before that
        // would move nothing and ask for nothing.
        QTRY_VERIFY(bar->maximum() > 0);
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        // Taken before the new rows lengthen the range, so the later comparison shows that the
        // view neither jumped to the top nor followed the new end.
        const int place = bar->value();
        QTRY_VERIFY(rows->moreLoader()->isVisibleTo(rows));
        QTRY_COMPARE(Fixture::cards(rows), 12);
        QVERIFY(!rows->moreLoader()->isVisibleTo(rows));
        QCOMPARE(bar->value(), place);
        QCOMPARE(f.offsets(QStringLiteral("teacher/billings/pay_links")), (QStringList{"0", "1"}));

        // All 12 of 12 rows are held by now, so these three arrivals at the end must leave the
        // recorded offsets at 0 and 1.
        for (int i = 0; i < 3; ++i)
            bar->triggerAction(QAbstractSlider::SliderToMaximum);
        testing::fence(f.server);
        QCOMPARE(f.offsets(QStringLiteral("teacher/billings/pay_links")), (QStringList{"0", "1"}));
    }

    // A first load that fails stops the rest and shows why with a retry, which loads them again.
    void aFailedFirstLoadOffersARetry() {
        Fixture f;
        // The refusal is used up by the first load and the full page answers the retry.
        f.server.on(QStringLiteral("teacher/billings/courses"),
                    QList<ScriptedReply>{ScriptedReply::json(200, envelope(QJsonValue::Undefined, false)),
                                         page(QStringLiteral("courses"), 1, 10, 30)});
        engine::detach(nullptr, engine::navigator().pushNamed(RouteName::billingTeacher));
        QAbstractButton* retry = nullptr;
        // The assignment sits inside the condition so that each try searches again, until the page
        // has built its button.
        QTRY_VERIFY((retry = engine::navigator().currentPage()->findChild<QAbstractButton*>(
                         QStringLiteral("billingTeacherRetry"))) != nullptr);
        QVERIFY(!retry->accessibleName().isEmpty());
        // Pay links load after the courses, so the refusal must have ended the sequence before
        // reaching them. The single request counted after the retry is therefore their first.
        QVERIFY(f.server.requestsTo(QStringLiteral("teacher/billings/pay_links")).isEmpty());
        retry->click();
        QTRY_VERIFY(Fixture::current<BillingTeacher>()->tabs() != nullptr);
        QCOMPARE(f.server.requestsTo(QStringLiteral("teacher/billings/pay_links")).size(), 1);
    }

    // A course row opens its billing: the four kinds load in order for that course, the sums follow
    // the tab shown, and a lecture's row shows its total only.
    void aCourseRowOpensItsBilling() {
        Fixture f;
        BillingTeacher* billing = f.open(QVariantList{1});
        QVERIFY(billing);
        // Index 6 is the seventh card, row 7, which is why each subscriber request below must
        // carry id 7.
        billing->rows(1)->findChildren<BillingCard*>().at(6)->click();
        QTRY_VERIFY(Fixture::current<CourseBilling>() && Fixture::current<CourseBilling>()->tabs());
        CourseBilling* course = Fixture::current<CourseBilling>();
        QStringList kinds;
        for (const auto& request : f.server.requestsTo(QStringLiteral("teacher/billings/subscribers"))) {
            QCOMPARE(request.queryValue("id"), "7");
            kinds.append(request.queryValue("type"));
        }
        QCOMPARE(kinds, (QStringList{"Course", "SubCourse", "Service", "ClassCourse"}));
        QTRY_VERIFY(course->summary()->isVisible());
        // The subscriber page has a total of 3, so paid is 3 * 5 = 15 and the total 3 * 10 = 30.
        QCOMPARE(course->summary()->accessibleName(), QStringLiteral("Paid 15/30 KD"));
        course->tabs()->setCurrentIndex(3);
        // Tab 3 holds the ClassCourse kind, where the summary drops the paid part and shows the
        // grand total of 30 alone.
        QTRY_COMPARE(course->summary()->accessibleName(), QStringLiteral("Paid 30 KD"));
        const auto* lecture = course->rows(3)->findChild<BillingCard*>();
        // Row 1 is withdrawn because 1 % 2 is 1, and the 300 is its "total"; the "paid" value of
        // 150 does not appear.
        QCOMPARE(lecture->accessibleName(), QStringLiteral("Sara Ali withdrawn +965-1234 Paid 300 KD"));
    }
};

// QTEST_MAIN creates the application object before any slot runs. The .moc include after it is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(BillingPages)
#include "tst_billing_pages.moc"
