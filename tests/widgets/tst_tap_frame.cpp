// The tap of a frame that is one button (the catalogue, term, service and lecture cards): which
// clicks and keys are a tap, and that any other key goes on to the page around it (its back keys).
#include "widgets/tap_frame.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// The page around the frame: records the keys that reach it.
class Page : public QWidget {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.append(event->key()); }
};

} // namespace

class TestTapFrame : public QObject {
    Q_OBJECT

private slots:
    void aLeftClickReleasedInsideIsATap_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("releasedAt");
        QTest::addColumn<bool>("tap");
        QTest::newRow("left, inside") << Qt::LeftButton << QPoint(10, 10) << true;
        QTest::newRow("left, dragged out") << Qt::LeftButton << QPoint(150, 10) << false;
        QTest::newRow("right, inside") << Qt::RightButton << QPoint(10, 10) << false;
    }
    void aLeftClickReleasedInsideIsATap() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, releasedAt);
        QFETCH(bool, tap);
        Page page;
        page.resize(200, 100);
        auto* frame = new TapFrame(&page);
        frame->setGeometry(0, 0, 100, 50);
        QSignalSpy taps(frame, &TapFrame::tapped);
        QTest::mousePress(frame, button, {}, QPoint(10, 10));
        QTest::mouseRelease(frame, button, {}, releasedAt);
        QCOMPARE(taps.size(), tap ? 1 : 0);
    }

    void theConfirmKeysTapAndOthersGoOnToThePage_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("tap");
        QTest::newRow("Return") << int(Qt::Key_Return) << true;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << false;
        QTest::newRow("a letter") << int(Qt::Key_A) << false;
    }
    void theConfirmKeysTapAndOthersGoOnToThePage() {
        QFETCH(int, key);
        QFETCH(bool, tap);
        Page page;
        auto* frame = new TapFrame(&page);
        QSignalSpy taps(frame, &TapFrame::tapped);
        QTest::keyClick(frame, Qt::Key(key));
        QCOMPARE(taps.size(), tap ? 1 : 0);
        QCOMPARE(page.keys, tap ? QList<int>() : QList<int>{key});
    }
};

QTEST_MAIN(TestTapFrame)
#include "tst_tap_frame.moc"
