#include "engine/async/detach.h"
#include "engine/host/first_page.h"

#include <QTest>

#include <QCoro/QCoroTask>

// Start-up work waits for the first page: held until it is shown, never held after.
class TestFirstPage : public QObject {
    Q_OBJECT

private slots:
    void waitersGoOnOnceTheFirstPageIsShown() {
        int resumed = 0;
        const auto waiter = [&resumed]() -> QCoro::Task<> {
            auto shown = engine::firstPageShown();
            co_await shown;
            ++resumed;
        };
        engine::detach(this, waiter());
        engine::detach(this, waiter());
        QCoreApplication::processEvents();
        QCOMPARE(resumed, 0);
        QVERIFY(!engine::isFirstPageShown());

        engine::markFirstPageShown();
        QTRY_COMPARE(resumed, 2);
        engine::markFirstPageShown(); // a second call wakes nobody twice
        QCoreApplication::processEvents();
        QCOMPARE(resumed, 2);

        engine::detach(this, waiter()); // after the first page: at once
        QCOMPARE(resumed, 3);
    }
};

QTEST_GUILESS_MAIN(TestFirstPage)
#include "tst_first_page.moc"
