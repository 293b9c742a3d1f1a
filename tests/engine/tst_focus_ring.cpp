// The ring that marks the control the keyboard moved the focus to: where it stands, which controls
// get it, and what takes it away.
#include "engine/overlay/focus_ring.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A control that paints itself, as the cards and icon buttons do: nothing of the style's focus.
class Painted : public QAbstractButton {
public:
    explicit Painted(QWidget* parent)
        : QAbstractButton(parent) {
        setFocusPolicy(Qt::StrongFocus);
        setFixedSize(120, 60);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::white); }
};

struct Window {
    QWidget window;
    QScrollArea* list;
    Painted* first;
    Painted* second;
    QLineEdit* field;
    Painted* low; // far down the list

    Window() {
        auto* layout = new QVBoxLayout(&window);
        first = new Painted(&window);
        second = new Painted(&window);
        field = new QLineEdit(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(field);
        list = new QScrollArea(&window);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->addSpacing(800);
        low = new Painted(content);
        column->addWidget(low);
        list->setWidget(content);
        list->setFixedHeight(200);
        layout->addWidget(list);
        window.resize(300, 500);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
    }

    QWidget* ring() const { return engine::FocusRing::instance()->ring(); }
    bool ringShown() const { return ring() && ring()->isVisible(); }
    // The ring around `w`, a little outside it, in the window's coordinates.
    bool ringAround(QWidget* w) const {
        if (!ringShown())
            return false;
        const QRect around(w->mapTo(&window, QPoint(0, 0)), w->size());
        return ring()->geometry().contains(around) &&
               ring()->geometry().adjusted(4, 4, -4, -4).width() <= around.width();
    }
};

} // namespace

class TestFocusRing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { engine::FocusRing::install(); }

    void tabMarksAControlThatPaintsItself() {
        Window w;
        w.first->setFocus(Qt::MouseFocusReason);
        QVERIFY(!w.ringShown());
        QTest::keyClick(w.first, Qt::Key_Tab);
        QVERIFY(w.second->hasFocus());
        QVERIFY(w.ringAround(w.second));
        QTest::keyClick(w.second, Qt::Key_Backtab);
        QVERIFY(w.ringAround(w.first));
        // A text field shows its caret: no ring.
        QTest::keyClick(w.first, Qt::Key_Tab);
        QTest::keyClick(w.second, Qt::Key_Tab);
        QVERIFY(w.field->hasFocus());
        QVERIFY(!w.ringShown());
    }

    void aMousePressOrTheFocusLeavingTakesTheRingAway() {
        Window w;
        w.second->setFocus(Qt::TabFocusReason);
        QVERIFY(w.ringAround(w.second));
        QTest::mousePress(w.first, Qt::LeftButton);
        QVERIFY(!w.ringShown());
        QTest::mouseRelease(w.first, Qt::LeftButton);

        w.second->setFocus(Qt::TabFocusReason);
        QVERIFY(w.ringShown());
        w.second->clearFocus();
        QVERIFY(!w.ringShown());
    }

    // A control down a list, brought into sight as Tab does: the ring stands where it went.
    void theRingFollowsAControlThatScrolls() {
        Window w;
        w.low->setFocus(Qt::TabFocusReason);
        QVERIFY(!w.ringShown()); // out of sight
        w.list->ensureWidgetVisible(w.low);
        QTRY_VERIFY(w.list->verticalScrollBar()->value() > 0);
        QTRY_VERIFY(w.ringAround(w.low));
        w.list->verticalScrollBar()->setValue(0); // out of sight
        QTRY_VERIFY(!w.ringShown());
    }
};

QTEST_MAIN(TestFocusRing)
#include "tst_focus_ring.moc"
