// The QR pages: reading the code of a bundled picture, the scanner's picture file with what it
// says and what reaches the console, the page's twenty-second ticker and the result page's "ok".
#include "account_pages_fixture.h"

#include "Controller/controller_views.h"
#include "engine/async/detach.h"
#include "pages/DrawerPages/qr_scan.h"
#include "pages/DrawerPages/qr_scan_state.h"
#include "pages/DrawerPages/scanner.h"
#include "utils/qr_reader.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTransform>

using testing::AccountPagesFixture;

namespace {

const QString codeLink = QStringLiteral("https://www.vask.example/qr/class?id=42");

QString codePicture() {
    return QFINDTESTDATA("data/qr_class_link.png");
}

QStringList& console() {
    static QStringList lines;
    return lines;
}

void record(QtMsgType, const QMessageLogContext&, const QString& message) {
    console().append(message);
}

} // namespace

class TestQrPages : public QObject {
    Q_OBJECT

private slots:
    void theBundledPictureReadsAsItsLink_data() {
        QTest::addColumn<int>("turn"); // degrees
        QTest::addColumn<double>("scale");
        QTest::newRow("as it is") << 0 << 1.0;
        QTest::newRow("turned") << 90 << 1.0;
        QTest::newRow("upside down and larger") << 180 << 2.5;
        QTest::newRow("smaller") << 0 << 0.6;
    }
    void theBundledPictureReadsAsItsLink() {
        QFETCH(int, turn);
        QFETCH(double, scale);
        QImage picture(codePicture());
        QVERIFY(!picture.isNull());
        picture = picture.transformed(QTransform().rotate(turn).scale(scale, scale));
        QCOMPARE(readQrCode(picture), std::optional<QString>(codeLink));
    }

    void aPictureWithoutACodeReadsAsNothing() {
        QImage blank(200, 200, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QCOMPARE(readQrCode(blank), std::nullopt);
        QCOMPARE(readQrCode(QImage()), std::nullopt);
        QImage picture(codePicture());
        // Half of the code is not enough.
        QCOMPARE(readQrCode(picture.copy(0, 0, picture.width() / 2, picture.height())), std::nullopt);
    }

    // "Open image" reads the picture chosen: its text is shown, the console gets its length only.
    void openImageShowsTheCodeAndLogsItsLengthOnly_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("read");
        QTest::newRow("a code") << codePicture() << "QR code read" << true;
        QTest::newRow("no code") << QFINDTESTDATA("tst_qr_pages.cpp") << "No QR code was found in the picture"
                                 << false;
    }
    void openImageShowsTheCodeAndLogsItsLengthOnly() {
        QFETCH(QString, file);
        QFETCH(QString, status);
        QFETCH(bool, read);
        AccountPagesFixture f;
        controllerViews().pickFile = [file](PickKind kind) -> QCoro::Task<std::optional<PickedFile>> {
            if (kind != PickKind::Image)
                co_return std::nullopt;
            co_return PickedFile{file, 1};
        };
        engine::detach(this, engine::navigator().pushNamed(QStringLiteral("/QRScan")));
        auto* page = qobject_cast<QRScan*>(f.page());
        QVERIFY(page);
        Scanner* scanner = page->scanner();
        QVERIFY(!scanner->hasCamera()); // no camera on the machines that run the suites
        QVERIFY(f.find<QLabel>(QStringLiteral("scannerNoCamera")));
        QSignalSpy decoded(scanner, &Scanner::decoded);
        console().clear();
        const QtMessageHandler previous = qInstallMessageHandler(record);
        scanner->openImageButton()->click();
        QTRY_COMPARE(f.find<QLabel>(QStringLiteral("scannerStatus"))->text(), status);
        qInstallMessageHandler(previous);
        QCOMPARE(decoded.size(), read ? 1 : 0);
        QCOMPARE(scanner->lastCode().has_value(), read);
        if (read) {
            QCOMPARE(decoded.first().first().toString(), codeLink);
            QCOMPARE(f.find<QLabel>(QStringLiteral("scannerCode"))->text(), codeLink);
            QVERIFY(console().join(u'\n').contains(QStringLiteral("%1 characters").arg(codeLink.size())));
        }
        QVERIFY(!console().join(u'\n').contains(QStringLiteral("vask.example/qr")));
    }

    // The ticker counts nineteen ticks down and times out at the twentieth, letting the camera go.
    void theTickerTimesOutAtTheTwentiethTick() {
        AccountPagesFixture f;
        engine::detach(this, engine::navigator().pushNamed(QStringLiteral("/QRScan")));
        auto* page = qobject_cast<QRScan*>(f.page());
        QVERIFY(page && page->isTicking());
        auto* countdown = f.find<QLabel>(QStringLiteral("qrCountdown"));
        QCOMPARE(countdown->text(), QStringLiteral("20 seconds left"));
        for (int tick = 1; tick < QRScan::maxSeconds; ++tick)
            page->tick();
        QCOMPARE(page->elapsedSeconds(), 19);
        QCOMPARE(countdown->text(), QStringLiteral("1 seconds left"));
        QVERIFY(!page->isTimedOut() && page->isTicking());
        page->tick();
        QVERIFY(page->isTimedOut());
        QVERIFY(!page->isTicking());
        QCOMPARE(page->elapsedSeconds(), QRScan::maxSeconds);
        page->tick(); // a late tick changes nothing
        QCOMPARE(page->elapsedSeconds(), QRScan::maxSeconds);
        // A picture file can still be read after the time-out.
        QVERIFY(page->scanner()->openImageButton()->isEnabled());
    }

    // The back arrow and the result page's "ok" lead to the student home with nothing behind it.
    void okAndBackLeadHomeWithAFreshStack() {
        AccountPagesFixture f;
        engine::detach(this, engine::navigator().pushNamed(QStringLiteral("/Login")));
        engine::detach(this, engine::navigator().push<QRScanState>(
                                 [] { return new QRScanState(QStringLiteral("Paid: 12.500 KD")); }));
        QTRY_VERIFY(qobject_cast<QRScanState*>(f.page()));
        QCOMPARE(f.find<QLabel>(QStringLiteral("qrScanMessage"))->text(), QStringLiteral("Paid: 12.500 KD"));
        f.find<QAbstractButton>(QStringLiteral("qrScanOk"))->click();
        QTRY_COMPARE(engine::navigator().currentRoute(), QStringLiteral("/home"));
        QCOMPARE(engine::navigator().depth(), 1);
    }
};

QTEST_MAIN(TestQrPages)
#include "tst_qr_pages.moc"
