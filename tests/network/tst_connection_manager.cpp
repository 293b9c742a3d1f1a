/*
 * Drives the connection monitor with a scripted source and checks which number each state becomes,
 * when the lost-connection snack bar appears and that one subscription stays in force. Before each
 * test a new host and source are made; start() puts a monitor over that source into the registry,
 * and cleanup empties the registry again. States reach the monitor on two paths: a check, run by
 * its start and by onInit(), and a report pushed by the test. Checks finish later, so tests wait
 * for the source's counter before judging. The last test asks the platform's own source instead.
 */
#include "network_fixture.h"

#include "../core/log_capture.h"

#include <QNetworkInformation>
#include <QTest>

using testing::FakeConnectivity;

Q_DECLARE_METATYPE(ConnectivityState)

namespace {

const QString lostText() {
    return Translation::translate(QStringLiteral("check your internet connection"));
}

// Whether the lost-connection snack bar showed since the last call; clears it.
bool snackBarShown() {
    // Queued work has to run before the overlay is read, or a snack bar raised in a later turn of
    // the event loop would be missed.
    QCoreApplication::processEvents();
    const bool shown = engine::currentSnackBar() == lostText();
    engine::resetOverlays();
    return shown;
}

// Counts the monitor's trace lines. Each state it takes in logs one, so two subscriptions would
// show as two lines for a single report.
int classifications(const testing::LogCapture& log) {
    int count = 0;
    for (const QString& line : log.lines)
        count += line.startsWith(QStringLiteral("connectionType :")) ? 1 : 0;
    return count;
}

} // namespace

class TestConnectionManager : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::TestHost> host;
    std::shared_ptr<FakeConnectivity> source;

    std::shared_ptr<ConnectionManagerController> start(std::optional<ConnectivityState> first) {
        // Set before the monitor is built, because its start already runs one check, which reads
        // this state.
        source->state = first;
        auto monitor = engine::registry().put(std::make_shared<ConnectionManagerController>(source), true);
        return monitor;
    }

private slots:
    void init() {
        host = std::make_unique<testing::TestHost>();
        engine::attachHost(host.get());
        host->window()->show();
        source = std::make_shared<FakeConnectivity>();
    }
    void cleanup() {
        // The monitor goes first, while the host that shows its snack bars still exists.
        engine::registry().reset();
        engine::resetOverlays();
        host.reset();
        QCoreApplication::processEvents();
    }

    void aStartWithoutNetworkSaysSoOnce() {
        testing::LogCapture quiet;
        auto monitor = start(ConnectivityState::None);
        QVERIFY(snackBarShown());
        QCOMPARE(monitor->connectionType.value(), 0);
        for (int i = 0; i < 3; ++i)
            monitor->onInit(); // the re-checks of three requests
        // One check from start() and three from the loop make 4. Waiting for the count keeps the
        // next line from passing merely because the checks have not run yet.
        QTRY_COMPARE(source->checks, 4);
        QVERIFY(!snackBarShown());
    }

    void eachLossAfterAConnectionSaysSo_data() {
        QTest::addColumn<ConnectivityState>("connected");
        QTest::addColumn<int>("type");
        QTest::newRow("Wi-Fi") << ConnectivityState::Wifi << 1;
        QTest::newRow("mobile") << ConnectivityState::Mobile << 2;
        QTest::newRow("Ethernet") << ConnectivityState::Ethernet << 3;
        // Everything connected other than Wi-Fi and mobile shares the number 3.
        QTest::newRow("VPN") << ConnectivityState::Vpn << 3;
        QTest::newRow("Bluetooth") << ConnectivityState::Bluetooth << 3;
        QTest::newRow("other") << ConnectivityState::Other << 3;
    }
    void eachLossAfterAConnectionSaysSo() {
        QFETCH(ConnectivityState, connected);
        QFETCH(int, type);
        testing::LogCapture quiet;
        auto monitor = start(connected);
        int shown = 0;
        // Traced: connected shows nothing, None shows the bar, the repeated None stays quiet,
        // connected arms it again and the last None shows it, which gives 2.
        for (ConnectivityState next : {connected, ConnectivityState::None, ConnectivityState::None, connected,
                                       ConnectivityState::None}) {
            source->report(next);
            shown += snackBarShown() ? 1 : 0;
            if (next == connected)
                QCOMPARE(monitor->connectionType.value(), type);
        }
        QCOMPARE(shown, 2);
    }

    void aConnectedStateLeavesTheBusyOverlayOpen_data() {
        QTest::addColumn<ConnectivityState>("state");
        for (auto state : {ConnectivityState::Ethernet, ConnectivityState::Vpn, ConnectivityState::Bluetooth,
                           ConnectivityState::Other, ConnectivityState::Wifi})
            QTest::addRow("%d", int(state)) << state;
    }
    void aConnectedStateLeavesTheBusyOverlayOpen() {
        QFETCH(ConnectivityState, state);
        testing::LogCapture quiet;
        auto monitor = start(state);
        engine::showBusy();
        monitor->onInit();
        QTRY_COMPARE(source->checks, 2);
        source->report(state);
        QVERIFY(engine::isBusy());
    }

    void manyStartsKeepOneSubscription() {
        testing::LogCapture log;
        auto monitor = start(ConnectivityState::Wifi);
        for (int i = 0; i < 5; ++i)
            monitor->onInit();
        QTRY_COMPARE(source->checks, 6);
        // Drops the lines of the six checks, so that the one report is all that is counted.
        log.lines.clear();
        source->report(ConnectivityState::Mobile);
        QCOMPARE(classifications(log), 1);
        QCOMPARE(monitor->connectionType.value(), 2);
    }

    void aPlatformErrorLeavesTheStateAlone() {
        testing::LogCapture log;
        auto monitor = start(std::nullopt);
        QCoreApplication::processEvents();
        // Still 5, as before any state was taken in: an empty answer is not treated as a loss.
        QCOMPARE(monitor->connectionType.value(), 5);
        QCOMPARE(classifications(log), 0);
    }

    void closingEndsTheSubscription() {
        testing::LogCapture log;
        // The returned pointer is dropped at once, so the test itself does not keep the monitor
        // alive past remove().
        start(ConnectivityState::Wifi);
        QVERIFY(engine::registry().remove<ConnectionManagerController>());
        log.lines.clear();
        source->report(ConnectivityState::None);
        QCOMPARE(classifications(log), 0);
        QVERIFY(!snackBarShown());
    }

    void noPlatformBackendCountsAsConnected() {
        if (QNetworkInformation::instance() || !QNetworkInformation::availableBackends().isEmpty())
            platformConnectivity(); // loads a backend when one can be loaded
        // With a real backend the answer depends on the machine, so there is nothing fixed to
        // compare with.
        if (QNetworkInformation::instance())
            QSKIP("a connectivity backend is loaded here");
        const std::optional<ConnectivityState> state =
            testing::await(platformConnectivity()->checkConnectivity());
        QCOMPARE(state, std::optional(ConnectivityState::Other));
    }
};

QTEST_MAIN(TestConnectionManager)
#include "tst_connection_manager.moc"
