/*
 * Checks how the registry creates, looks up, replaces and removes controllers, and what it tells
 * them on the way. CountingController writes each stage of its life to g_events, and the tests
 * read the order of events from that log. They all work on the one engine::registry(), so init()
 * empties it and the log before each test. Being ready comes later than the lookup that creates a
 * controller, so tests that depend on it let the event loop run.
 */
#include "engine/registry/registry.h"

#include <QTest>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

using engine::Registry;

namespace {

// Shared by all instances and tests, including controllers that are destroyed late. Entries are
// told apart by the name in front, as in "old close".
QStringList g_events;

class CountingController : public engine::Controller {
    Q_OBJECT
public:
    // The default name also makes the class default constructible, which `put` and `lazyPut` need
    // when they are given neither an instance nor a factory.
    explicit CountingController(QString name = QStringLiteral("counting"))
        : m_name(std::move(name)) {
        // Reads m_name and not `name`, which has been moved from by the time the body runs.
        g_events << m_name + QStringLiteral(" created");
    }
    ~CountingController() override { g_events << m_name + QStringLiteral(" destroyed"); }

protected:
    void onInit() override { g_events << m_name + QStringLiteral(" init"); }
    void onReady() override { g_events << m_name + QStringLiteral(" ready"); }
    void onClose() override { g_events << m_name + QStringLiteral(" close"); }

private:
    QString m_name;
};

class OtherController : public engine::Controller {
    Q_OBJECT
};

// Reaches for OtherController while it is built, like a controller that works with another.
class DependentController : public engine::Controller {
    Q_OBJECT
public:
    // When OtherController is not registered, this throws out of the constructor, so no
    // DependentController comes into being.
    DependentController() { other = engine::registry().find<OtherController>(); }
    std::shared_ptr<OtherController> other;
};

} // namespace

class TestRegistry : public QObject {
    Q_OBJECT

private slots:
    // The order matters: the reset closes what the former test left, the pending events run, and
    // only then is the log cleared. Cleared earlier, it could start the next test with foreign
    // entries.
    void init() {
        engine::registry().reset();
        QCoreApplication::processEvents();
        g_events.clear();
    }

    void findOfUnregisteredTypeNamesTheType() {
        // A plain try block, since the test also reads the type name and the message from the
        // caught error.
        try {
            engine::registry().find<OtherController>();
            QFAIL("find must throw");
        } catch (const engine::NotRegistered& error) {
            QCOMPARE(error.typeName(), QStringLiteral("(anonymous namespace)::OtherController"));
            QVERIFY(QString::fromUtf8(error.what()).contains(QStringLiteral("OtherController")));
        }
    }

    void lazyPutCreatesAtFirstLookupAndRunsInitThenReady() {
        auto& r = engine::registry();
        r.lazyPut<CountingController>();
        QVERIFY(r.isRegistered<CountingController>());
        QVERIFY(!r.isCreated<CountingController>());
        QVERIFY(g_events.isEmpty());

        auto first = r.find<CountingController>();
        // The whole list is compared, so this also proves that "ready" has not run by the time
        // `find` returns.
        QCOMPARE(g_events, QStringList({"counting created", "counting init"}));
        QCOMPARE(r.find<CountingController>(), first);
        // The macro runs the event loop until the entry appears, which gives the later ready call
        // its turn.
        QTRY_COMPARE(g_events.last(), QStringLiteral("counting ready"));
        QCOMPARE(g_events.count(QStringLiteral("counting init")), 1);
    }

    void lazyPutIsIgnoredWhileTheTypeIsRegistered_data() {
        QTest::addColumn<bool>("created");
        QTest::newRow("instance put") << true;
        QTest::newRow("lazy, not yet created") << false;
    }
    // The second factory must not run in either row. With a lazy first registration there is no
    // instance to compare with, so the log alone shows which factory was used.
    void lazyPutIsIgnoredWhileTheTypeIsRegistered() {
        QFETCH(bool, created);
        auto& r = engine::registry();
        std::shared_ptr<CountingController> existing;
        if (created)
            existing = r.put(std::make_shared<CountingController>(QStringLiteral("first")));
        else
            r.lazyPut<CountingController>([] { return std::make_shared<CountingController>("first"); });
        r.lazyPut<CountingController>([] { return std::make_shared<CountingController>("second"); });

        auto found = r.find<CountingController>();
        if (existing)
            QCOMPARE(found, existing);
        QVERIFY(!g_events.contains(QStringLiteral("second created")));
    }

    void removeRunsCloseAndAnotherRegistrationStartsAnew() {
        auto& r = engine::registry();
        r.put<CountingController>();
        QVERIFY(r.remove<CountingController>());
        QVERIFY(!r.isRegistered<CountingController>());
        QVERIFY(g_events.contains(QStringLiteral("counting close")));
        // The first call has already taken the registration away, so a second one has nothing to
        // remove and returns false.
        QVERIFY(!r.remove<CountingController>());

        // Without this the "counting init" of the first instance would satisfy the last check.
        g_events.clear();
        r.lazyPut<CountingController>();
        r.find<CountingController>();
        QVERIFY(g_events.contains(QStringLiteral("counting init")));
    }

    void putReplacesAndClosesThePreviousInstance() {
        auto& r = engine::registry();
        r.put(std::make_shared<CountingController>(QStringLiteral("old")));
        auto fresh = r.put(std::make_shared<CountingController>(QStringLiteral("new")));
        QVERIFY(g_events.contains(QStringLiteral("old close")));
        QCOMPARE(r.find<CountingController>(), fresh);
    }

    void closedBeforeTheNextTurnIsNeverReady() {
        auto& r = engine::registry();
        r.put<CountingController>();
        r.remove<CountingController>();
        // Waiting for the destruction runs the event loop, so a ready call still pending would
        // have had its chance before the next line looks for it.
        QTRY_VERIFY(g_events.contains(QStringLiteral("counting destroyed")));
        QVERIFY(!g_events.contains(QStringLiteral("counting ready")));
    }

    void aFactoryThatLooksUpAMissingControllerLeavesTheRegistrationUncreated() {
        auto& r = engine::registry();
        r.lazyPut<DependentController>();
        // The error starts in the constructor of DependentController and passes through the outer
        // `find`. The registration survives it uncreated, so the same lookup succeeds once
        // OtherController is there.
        QVERIFY_THROWS_EXCEPTION(engine::NotRegistered, r.find<DependentController>());
        QVERIFY(r.isRegistered<DependentController>());
        QVERIFY(!r.isCreated<DependentController>());

        r.put<OtherController>();
        QVERIFY(r.find<DependentController>()->other);
    }

    void routeDisposalRemovesWhatTheRouteOwns_data() {
        // The test matches parts of this text: "binding" at its start, "lookup" and "not owning"
        // anywhere in it. A new row has to be worded to fit.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("permanent");
        QTest::addColumn<bool>("removed");
        QTest::newRow("lazy in a binding, never looked up") << "binding" << false << true;
        QTest::newRow("lazy in a binding, looked up later") << "binding, lookup" << false << true;
        QTest::newRow("first looked up under the route") << "lookup" << false << true;
        QTest::newRow("put under the route") << "put" << false << true;
        QTest::newRow("permanent, put under the route") << "put" << true << false;
        QTest::newRow("first looked up under a route that does not own")
            << "lookup, not owning" << false << false;
    }
    void routeDisposalRemovesWhatTheRouteOwns() {
        QFETCH(QString, how);
        QFETCH(bool, permanent);
        QFETCH(bool, removed);
        auto& r = engine::registry();
        const engine::RouteId route = 7;
        // The second argument says whether the route owns what is first looked up under it; it is
        // false only for the "not owning" row.
        r.setCurrentRoute(route, !how.contains(QStringLiteral("not owning")));
        if (how.startsWith(QStringLiteral("binding"))) {
            // The scope ends with this block, so the lookup further down happens outside the
            // binding, and the controller must still belong to route 7.
            Registry::BindingScope scope(r, route);
            r.lazyPut<CountingController>(permanent);
        } else if (how == QStringLiteral("put")) {
            r.put<CountingController>(permanent);
        } else {
            r.lazyPut<CountingController>(permanent);
        }
        if (how.contains(QStringLiteral("lookup"))) {
            r.setCurrentRoute(route, !how.contains(QStringLiteral("not owning")));
            r.find<CountingController>();
        }

        // Another route becomes the current one before route 7 is disposed of, as when a page is
        // left.
        r.setCurrentRoute(1, true);
        r.disposeRoute(route);
        QCOMPARE(!r.isRegistered<CountingController>(), removed);
        // Only a created controller can be closed. In the plain "binding" row the registration
        // goes, but nothing was ever built, so no close is expected.
        QCOMPARE(g_events.contains(QStringLiteral("counting close")), removed && how != "binding");
    }

    void aPendingCoroutineKeepsItsControllerAliveAfterRemoval() {
        auto& r = engine::registry();
        auto controller = r.put<CountingController>();
        bool sawClosed = false;
        bool finished = false;
        // The captures live in the lambda object and not in the coroutine's frame, so `work` has
        // to outlive the coroutine. It does, as the test waits for `finished` before it returns.
        auto work = [&](std::shared_ptr<CountingController> c) -> QCoro::Task<> {
            auto self = c->shared_from_this();
            // With the parameter let go, `self` is the coroutine's only hold on the controller
            // while it waits for the timer.
            c.reset();
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(20);
            co_await timer;
            sawClosed = static_cast<CountingController*>(self.get())->isClosed();
            finished = true;
        };
        // The coroutine runs at once up to its co_await, so `self` is already held when the
        // registry lets go below.
        auto task = work(controller); // not awaited: runs while the controller is removed
        controller.reset();
        r.remove<CountingController>();
        // Gives a premature destruction the chance to show before the next line rules it out.
        QCoreApplication::processEvents();
        QVERIFY(!g_events.contains(QStringLiteral("counting destroyed")));
        QTRY_VERIFY(finished);
        QVERIFY(sawClosed);
        QTRY_VERIFY(g_events.contains(QStringLiteral("counting destroyed")));
    }
};

QTEST_MAIN(TestRegistry)
#include "tst_registry.moc"
