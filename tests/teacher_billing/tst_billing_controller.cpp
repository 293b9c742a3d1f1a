// BillingTeacherController against a scripted server: the paging of each list (one page at a time,
// a refresh dropping older replies, no page past the total, each row once) and the first loads with
// success, refusal and a lost connection.
#include "../network/network_fixture.h"

#include "Controller/keep_registered.h"
#include "Controller/teacherController/billing_teacher_controller.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>

using testing::await;
using testing::ScriptedReply;
using Income = BillingTeacherController::Income;
using Bought = BillingTeacherController::Bought;

namespace {

QByteArray envelope(const QJsonValue& data, bool success = true) {
    QJsonObject reply{{"success", success}, {"message", success ? "" : "Not now"}};
    if (!data.isUndefined())
        reply.insert("data", data);
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// A page of rows `first`..`last` under `key`; the rows carry their number as "id" and as "paid".
QJsonObject page(const QString& key, int first, int last, int total) {
    QJsonArray rows;
    for (int id = first; id <= last; ++id)
        rows.append(QJsonObject{{"id", id},
                                {"paid", QString::number(id)},
                                {"total", "1"},
                                {"withdrawn", 0},
                                {"date", "2026-03-01T10:00:00.000000Z"}});
    return {{key, rows}, {"total", total}, {"grand_total", "99"}, {"grand_paid", "50"}};
}

// One list of the controller, as the tests drive it.
struct List {
    QString path;
    QString key;
    std::function<QCoro::Task<bool>(BillingTeacherController&)> more;
    std::function<bool(const BillingTeacherController&)> hasMore;
    // The rows held, by their "paid" text (the subscribers carry no id).
    std::function<QStringList(const BillingTeacherController&)> held;
};

template <class Row> QStringList paidOf(const QList<Row>& rows) {
    QStringList out;
    for (const Row& row : rows)
        out.append(row.paid.value_or(QString()));
    return out;
}

List listOf(const QString& name) {
    if (name == u"active classes")
        return {QStringLiteral("teacher/billings/active_classes"), QStringLiteral("active_classes"),
                [](BillingTeacherController& c) { return c.loadMoreIncome(Income::ActiveClasses); },
                [](const BillingTeacherController& c) { return c.hasMoreIncome(Income::ActiveClasses); },
                [](const BillingTeacherController& c) {
                    return paidOf(c.billingActiveClass.value().activeClasses);
                }};
    if (name == u"courses")
        return {QStringLiteral("teacher/billings/courses"), QStringLiteral("courses"),
                [](BillingTeacherController& c) { return c.loadMoreIncome(Income::Courses); },
                [](const BillingTeacherController& c) { return c.hasMoreIncome(Income::Courses); },
                [](const BillingTeacherController& c) { return paidOf(c.billingCourses.value().courses); }};
    if (name == u"pay links")
        return {QStringLiteral("teacher/billings/pay_links"), QStringLiteral("pay_links"),
                [](BillingTeacherController& c) { return c.loadMoreIncome(Income::PayLinks); },
                [](const BillingTeacherController& c) { return c.hasMoreIncome(Income::PayLinks); },
                [](const BillingTeacherController& c) {
                    QStringList out;
                    for (const auto& row : c.billingPayLink.value().payLinks)
                        out.append(QString::number(row.id.value_or(0)));
                    return out;
                }};
    return {
        QStringLiteral("teacher/billings/subscribers"), QStringLiteral("subscribers"),
        [](BillingTeacherController& c) { return c.loadMoreSubscribers(Bought::Service); },
        [](const BillingTeacherController& c) { return c.hasMoreSubscribers(Bought::Service); },
        [](const BillingTeacherController& c) { return paidOf(c.serviceSubscribers.value().subscribers); }};
}

QStringList numbers(int first, int last) {
    QStringList out;
    for (int n = first; n <= last; ++n)
        out.append(QString::number(n));
    return out;
}

class Fixture : public testing::NetworkFixture {
public:
    Fixture() {
        signIn(QStringLiteral("T-2"));
        sessionToken = QStringLiteral("T-2");
        billing = registerOrKeep<BillingTeacherController>();
        // Every list but the one under test answers with an empty first page.
        for (const char* other : {"active_classes", "courses", "pay_links", "subscribers"})
            server.on(QStringLiteral("teacher/billings/") + QLatin1String(other),
                      ScriptedReply::json(200, envelope(page(QLatin1String(other), 1, 0, 0))));
    }
    ~Fixture() { billing.reset(); }

    // The first pages: the income lists, or the subscribers of course 7.
    bool open(const List& list) {
        return await(list.key == u"subscribers" ? billing->loadSubscribers(7) : billing->loadIncome());
    }
    QList<testing::RecordedRequest> asked(const List& list) const {
        QList<testing::RecordedRequest> out;
        for (const auto& request : server.requestsTo(list.path))
            if (list.key != u"subscribers" || request.queryValue("type") == u"Service")
                out.append(request);
        return out;
    }

    std::shared_ptr<BillingTeacherController> billing;
    testing::ClosedPort closed;
};

} // namespace

class BillingController : public QObject {
    Q_OBJECT

private slots:
    void thePagesOfEachList_data() {
        QTest::addColumn<QString>("list");
        for (const char* name : {"active classes", "courses", "pay links", "subscribers"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    // Page 0, page 1 asked for twice at once, a refresh while page 1 is on its way, then paging to
    // the total: rows in order, each once, and nothing asked for past the total.
    void thePagesOfEachList() {
        QFETCH(QString, list);
        Fixture f;
        const List l = listOf(list);
        f.server.on(l.path, ScriptedReply::json(200, envelope(page(l.key, 1, 10, 25))));
        QVERIFY(f.open(l));
        QCOMPARE(f.asked(l).size(), 1);
        QCOMPARE(f.asked(l).last().queryValue("limit"), "10");
        QCOMPARE(f.asked(l).last().queryValue("offset"), "0");
        if (l.key == u"subscribers")
            QCOMPARE(f.asked(l).last().queryValue("id"), "7");
        QCOMPARE(l.held(*f.billing), numbers(1, 10));
        QVERIFY(l.hasMore(*f.billing));

        // Page 1 twice at once: one request. Its reply comes after a refresh was asked for, which
        // drops it.
        const qsizetype before = f.server.requests().size();
        f.server.on(l.path, QList<ScriptedReply>{
                                ScriptedReply::json(200, envelope(page(l.key, 11, 20, 25)))
                                    .delayedBy(std::chrono::milliseconds(300)),
                                ScriptedReply::json(200, envelope(page(l.key, 1, 10, 25))),
                            });
        auto further = l.more(*f.billing);
        auto again = l.more(*f.billing);
        QVERIFY(!await(std::move(again)));
        QVERIFY(f.billing->isLoadingMore.value());
        QVERIFY(f.server.waitForRequests(int(before) + 1));
        QVERIFY(f.open(l));
        QVERIFY(!await(std::move(further)));
        QCOMPARE(f.asked(l).size(), 3);
        QCOMPARE(f.asked(l).at(1).queryValue("offset"), "1");
        QCOMPARE(l.held(*f.billing), numbers(1, 10));
        QVERIFY(!f.billing->isLoadingMore.value());

        // Page 1 again, with a row page 0 held (moved a page down), then page 2 up to the total.
        f.server.on(l.path, QList<ScriptedReply>{
                                ScriptedReply::json(200, envelope(page(l.key, 10, 19, 99))),
                                ScriptedReply::json(200, envelope(page(l.key, 20, 25, 99))),
                            });
        QVERIFY(await(l.more(*f.billing)));
        QCOMPARE(f.asked(l).last().queryValue("offset"), "1");
        QVERIFY(await(l.more(*f.billing)));
        QCOMPARE(f.asked(l).last().queryValue("offset"), "2");
        if (l.key == u"subscribers") // rows without an id are taken as they come
            QCOMPARE(l.held(*f.billing), numbers(1, 10) + numbers(10, 19) + numbers(20, 25));
        else
            QCOMPARE(l.held(*f.billing), numbers(1, 25));
        if (l.key != u"subscribers") {
            QVERIFY(!l.hasMore(*f.billing)); // 25 held of 25 (the first page's total holds)
            QVERIFY(!await(l.more(*f.billing)));
            QCOMPARE(f.asked(l).size(), 5);
        }
    }

    void aFirstLoadThatDoesNotCome_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("reply");
        for (const char* name : {"pay links", "subscribers"})
            for (const char* reply :
                 {"success", "refused", "without its list", "a row that does not read", "offline"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(name, reply)))
                    << QString::fromLatin1(name) << QString::fromLatin1(reply);
    }
    // Only a reply that says "success" with its list is taken; otherwise the rows stay, the load
    // says why, and nothing is thrown.
    void aFirstLoadThatDoesNotCome() {
        QFETCH(QString, list);
        QFETCH(QString, reply);
        Fixture f;
        const List l = listOf(list);
        f.server.on(l.path, ScriptedReply::json(200, envelope(page(l.key, 1, 3, 3))));
        QVERIFY(f.open(l));
        const engine::LoadStep& step =
            l.key == u"subscribers" ? f.billing->subscribersLoad : f.billing->incomeLoad;
        QVERIFY(step.state.value().isLoaded());

        if (reply == u"offline")
            f.goOffline();
        else if (reply == u"refused")
            f.server.on(l.path, ScriptedReply::json(200, envelope(page(l.key, 5, 5, 1), false)));
        else if (reply == u"a row that does not read")
            f.server.on(l.path,
                        ScriptedReply::json(200, envelope(QJsonObject{
                                                     {l.key, QJsonArray{QJsonObject{{"paid", QJsonArray{}}}}},
                                                     {"total", 1}})));
        else if (reply == u"without its list")
            f.server.on(l.path, ScriptedReply::json(200, envelope(QJsonObject{{"total", 1}})));
        else
            f.server.on(l.path, ScriptedReply::json(200, envelope(page(l.key, 5, 5, 1))));
        bool threw = false;
        bool done = false;
        try {
            done = f.open(l);
        } catch (const std::exception&) {
            threw = true;
        }
        QVERIFY(!threw);
        const bool success = reply == u"success";
        QCOMPARE(done, success);
        QCOMPARE(l.held(*f.billing), success ? numbers(5, 5) : numbers(1, 3));
        QCOMPARE(step.state.value().isFailed(), !success);
        if (reply == u"refused")
            QCOMPARE(step.state.value().failure, "Not now");
        if (!success)
            QVERIFY(!step.state.value().failure.isEmpty());
        QVERIFY(!f.billing->isLoadingMore.value());
    }

    // The four subscriber lists of a course load one after the other, each by its kind.
    void theSubscribersOfACourseByKind() {
        Fixture f;
        QVERIFY(await(f.billing->loadSubscribers(7)));
        QStringList kinds;
        for (const auto& request : f.server.requestsTo(QStringLiteral("teacher/billings/subscribers"))) {
            QCOMPARE(request.queryValue("id"), "7");
            QCOMPARE(request.queryValue("offset"), "0");
            kinds.append(request.queryValue("type"));
        }
        QCOMPARE(kinds, (QStringList{"Course", "SubCourse", "Service", "ClassCourse"}));
    }
};

QTEST_MAIN(BillingController)
#include "tst_billing_controller.moc"
