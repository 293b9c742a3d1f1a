// Tasks that run on without being awaited, and the in-flight guard of request operations.
#include "../core/log_capture.h"

#include "engine/async/detach.h"
#include "engine/async/final_step.h"
#include "engine/async/in_flight.h"
#include "engine/async/later_turn.h"
#include "engine/registry/controller.h"

#include <QTest>

#include <QCoro/QCoroTimer>

#include <chrono>
#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// Its task writes a member after a wait, so the object has to outlive the caller's own reference.
// That makes it the probe for whether a detached task keeps its controller alive.
class Worker : public engine::Controller {
public:
    bool finished = false;
    // Touches the controller after a suspension, as a request operation does.
    QCoro::Task<> work(bool fail) {
        // The 20 ms give a test time to drop its shared_ptr while the task is suspended, before
        // the write to `finished` below.
        auto waiting = QCoro::sleepFor(20ms);
        co_await waiting;
        if (fail)
            throw std::runtime_error("the reply did not read");
        finished = true;
    }
};

// Takes the text by value: the coroutine reads it after a suspension, when a reference to the
// caller's temporary would dangle.
[[nodiscard]] QCoro::Task<> failLater(QString why) {
    auto later = engine::laterTurn();
    co_await later;
    throw std::runtime_error(why.toStdString());
}

// Raises the flag, holds it across a suspension, and fails when told to.
[[nodiscard]] QCoro::Task<bool> guarded(engine::InFlight& flight, int* sent, bool fail) {
    // The scope lives in the coroutine's frame, so it is released on co_return and on a throw
    // alike. An empty scope means another call holds the flag.
    auto scope = flight.enter();
    if (!scope)
        co_return false;
    // Counted past the guard, so a refused call leaves the number unchanged.
    ++*sent;
    auto later = engine::laterTurn();
    co_await later;
    if (fail)
        throw std::runtime_error("transport failure");
    co_return true;
}

// A load whose ending runs however it ends; the awaited step fails on the next turn when told to.
[[nodiscard]] QCoro::Task<> endsEitherWay(int* ended, bool fail) {
    // Declared before the awaited step, so it is destroyed, and runs its callback, when the frame
    // unwinds after either a normal end or an exception.
    const auto ending = engine::finalStep([ended] { ++*ended; });
    auto step = fail ? failLater(QStringLiteral("the reply did not read")) : engine::laterTurn();
    co_await step;
}

// What the caller of endsEitherWay saw.
[[nodiscard]] QCoro::Task<> callEndsEitherWay(int* ended, bool fail, QString* caught, bool* done) {
    // Catching here keeps the failure out of detach's own report and lets `done` be set in both
    // cases.
    try {
        auto load = endsEitherWay(ended, fail);
        co_await load;
    } catch (const std::exception& e) {
        *caught = QString::fromUtf8(e.what());
    }
    *done = true;
}

} // namespace

class TestAsync : public QObject {
    Q_OBJECT

private slots:
    void aDetachedTaskKeepsItsControllerUntilItEnds() {
        auto worker = std::make_shared<Worker>();
        std::weak_ptr<Worker> watched = worker;
        engine::detach(worker.get(), worker->work(false));
        QCOMPARE(engine::detachedRunning(), 1);
        // Drops the test's only owning reference while work() still sleeps. From here the weak
        // pointer stays valid only through what the running task holds.
        worker.reset(); // its route closed
        QVERIFY(!watched.expired());
        QTRY_VERIFY(watched.expired());
        QCOMPARE(engine::detachedRunning(), 0);
    }

    void aFailureIsReportedWithThePlaceItStartedFrom() {
        testing::LogCapture log;
        auto worker = std::make_shared<Worker>();
        engine::detach(worker.get(), worker->work(true));
        // Waits on the count of running tasks, since `finished` stays false when the work throws.
        QTRY_COMPARE(engine::detachedRunning(), 0);
        QVERIFY2(log.anyContains(QStringLiteral("the reply did not read")),
                 qPrintable(log.lines.join(u'\n')));
        QVERIFY(log.anyContains(QStringLiteral("tst_async.cpp:")));
        QVERIFY(!worker->finished);
    }

    void aFailureAfterItsOwnerWentConcernsNoOne() {
        testing::LogCapture log;
        auto* page = new QObject;
        engine::detach(page, failLater(QStringLiteral("late failure")));
        // The task is still suspended here, so its failure comes after the owner is gone.
        delete page;
        QTRY_COMPARE(engine::detachedRunning(), 0);
        QVERIFY(!log.anyContains(QStringLiteral("late failure")));
        // Without an owner it is the process's, and reported.
        engine::detach(nullptr, failLater(QStringLiteral("process failure")));
        QTRY_COMPARE(engine::detachedRunning(), 0);
        QVERIFY(log.anyContains(QStringLiteral("process failure")));
    }

    void theGuardRefusesASecondCallUntilTheFirstEnds_data() {
        QTest::addColumn<bool>("fail");
        QTest::newRow("success") << false;
        QTest::newRow("failure") << true;
    }
    void theGuardRefusesASecondCallUntilTheFirstEnds() {
        QFETCH(bool, fail);
        testing::LogCapture quiet;
        engine::InFlight flight;
        int sent = 0;
        engine::detach(nullptr, guarded(flight, &sent, fail));
        // True at once, because a task runs up to its first suspension inside the detach call.
        QVERIFY(flight.running());
        QVERIFY(flight.bindableRunning().value());
        // Ends within the call: the flag is up, so guarded() returns false before it counts, and
        // `sent` stays 1.
        engine::detach(nullptr, guarded(flight, &sent, fail));
        QCOMPARE(sent, 1);
        QTRY_VERIFY(!flight.running()); // lowered whatever the outcome
        // With the flag down again, this call passes the guard and `sent` goes from 1 to 2, also
        // after a failed first call.
        engine::detach(nullptr, guarded(flight, &sent, fail));
        QCOMPARE(sent, 2);
        // The last task refers to `flight` and `sent` on this stack, so it has to end before the
        // test returns.
        QTRY_COMPARE(engine::detachedRunning(), 0);
    }

    void theFinalStepRunsOnceHoweverTheLoadEnds_data() {
        QTest::addColumn<bool>("fail");
        QTest::newRow("returns") << false;
        QTest::newRow("throws after a suspension") << true;
    }
    void theFinalStepRunsOnceHoweverTheLoadEnds() {
        QFETCH(bool, fail);
        int ended = 0;
        QString caught;
        bool done = false;
        engine::detach(nullptr, callEndsEitherWay(&ended, fail, &caught, &done));
        QCOMPARE(ended, 0); // still waiting for its step
        QTRY_VERIFY(done);
        // Checked after the caller resumed: the callback ran exactly once, before or while the
        // exception travelled up to the catch.
        QCOMPARE(ended, 1);
        QCOMPARE(caught, fail ? QStringLiteral("the reply did not read") : QString());
    }

    void aScopeMayOutliveItsFlag() {
        auto flight = std::make_unique<engine::InFlight>();
        int sent = 0;
        engine::detach(nullptr, guarded(*flight, &sent, false));
        // guarded() uses its reference to the flag only before suspending. What remains afterwards
        // is the scope, whose release has to cope with the flag already destroyed.
        flight.reset(); // the page that held it closed while the request runs
        QTRY_COMPARE(engine::detachedRunning(), 0);
        QCOMPARE(sent, 1);
    }
};

QTEST_MAIN(TestAsync)
#include "tst_async.moc"
