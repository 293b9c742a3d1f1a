// The drag list: where a row dragged with the mouse lands and what is reported, that the filler
// never moves and nothing lands after it, that a press without a drag stays a tap, and the moves
// by Alt+Up and Alt+Down with the focus following the row, also when the owner hands over new rows.
#include "engine/dragdrop/drag_list.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

Q_DECLARE_METATYPE(QList<int>)

namespace {

constexpr int rowHeight = 40;
constexpr int rowCount = 5; // four rows and the filler

// A row that counts the taps it sees (a press and a release inside it), as the cards do.
class Row : public QWidget {
public:
    Row(const QString& name, QWidget* parent = nullptr)
        : QWidget(parent) {
        setObjectName(name);
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(rowHeight);
    }
    int taps = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (rect().contains(event->position().toPoint()))
            ++taps;
    }
};

QList<QWidget*> makeRows(const QStringList& names) {
    QList<QWidget*> rows;
    for (const QString& name : names)
        rows.append(new Row(name));
    return rows;
}

const QStringList initialNames{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                               QStringLiteral("d"), QStringLiteral("filler")};

} // namespace

class TestDragList : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    engine::DragList* m_list = nullptr;
    QList<QList<int>> m_moves;
    // The names in the order the owner holds them, moved as the reports say.
    QStringList m_names;

    QStringList shownNames() const {
        QStringList names;
        for (QWidget* row : m_list->rows())
            names.append(row->objectName());
        return names;
    }

    // The point of the list at `fraction` of the height of the row at `index`.
    QPoint pointIn(int index, double fraction) const {
        const QRect row = m_list->rows().at(index)->geometry();
        return {row.center().x(), row.top() + static_cast<int>(row.height() * fraction)};
    }

    // Presses the row at `from`, moves in steps to `to` (a point of the list) and lets go there.
    void drag(int from, QPoint to) {
        QWidget* row = m_list->rows().at(from);
        const QPoint start = row->rect().center();
        QTest::mousePress(row, Qt::LeftButton, {}, start);
        const QPoint end = row->mapFrom(m_list, to);
        for (int i = 1; i <= 8; ++i)
            QTest::mouseMove(row, start + (end - start) * i / 8);
        QTest::mouseRelease(row, Qt::LeftButton, {}, end);
    }

private slots:
    void init() {
        m_window = std::make_unique<QWidget>();
        m_window->resize(300, rowHeight * rowCount + 100);
        m_list = new engine::DragList(m_window.get());
        m_list->setGeometry(0, 0, 300, rowHeight * rowCount);
        m_moves.clear();
        m_names = initialNames;
        m_list->setMoveHandler([this](int oldItem, int oldList, int newItem, int newList) {
            m_moves.append({oldItem, oldList, newItem, newList});
            m_names.move(oldItem, newItem);
        });
        m_list->setListIndex(0);
        m_list->setRows(makeRows(m_names));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void mouseDragReportsTheMove_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("overRow");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QList<int>>("reported"); // empty: nothing moved
        QTest::addColumn<QStringList>("order");
        QTest::newRow("down, onto the lower half of a row")
            << 0 << 2 << 0.75 << QList<int>{0, 0, 2, 0} << QStringList{"b", "c", "a", "d", "filler"};
        QTest::newRow("down, onto the upper half of a row")
            << 0 << 2 << 0.25 << QList<int>{0, 0, 1, 0} << QStringList{"b", "a", "c", "d", "filler"};
        QTest::newRow("up to the top")
            << 3 << 0 << 0.1 << QList<int>{3, 0, 0, 0} << QStringList{"d", "a", "b", "c", "filler"};
        QTest::newRow("back onto its own place") << 1 << 1 << 0.75 << QList<int>{} << initialNames;
        QTest::newRow("onto the filler: last but the filler")
            << 0 << 4 << 0.9 << QList<int>{0, 0, 3, 0} << QStringList{"b", "c", "d", "a", "filler"};
        QTest::newRow("the filler itself stays") << 4 << 0 << 0.1 << QList<int>{} << initialNames;
    }
    void mouseDragReportsTheMove() {
        QFETCH(int, from);
        QFETCH(int, overRow);
        QFETCH(double, fraction);
        QFETCH(QList<int>, reported);
        QFETCH(QStringList, order);

        auto* dragged = static_cast<Row*>(m_list->rows().at(from));
        drag(from, pointIn(overRow, fraction));

        QCOMPARE(m_moves, reported.isEmpty() ? QList<QList<int>>{} : QList<QList<int>>{reported});
        QCOMPARE(shownNames(), order);
        QCOMPARE(m_names, order);
        QCOMPARE(dragged->taps, 0); // a drag is no tap
        QVERIFY(!m_list->dragging());
    }

    void aPressWithoutADragIsATap() {
        auto* row = static_cast<Row*>(m_list->rows().at(1));
        QTest::mouseClick(row, Qt::LeftButton);
        QCOMPARE(row->taps, 1);
        QVERIFY(m_moves.isEmpty());
        QCOMPARE(shownNames(), initialNames);
    }

    void altArrowsMoveTheFocusedRow_data() {
        QTest::addColumn<int>("focused");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("movedTo"); // -1: nothing moves
        QTest::newRow("Alt+Down") << 0 << int(Qt::Key_Down) << int(Qt::AltModifier) << 1;
        QTest::newRow("Alt+Up") << 2 << int(Qt::Key_Up) << int(Qt::AltModifier) << 1;
        QTest::newRow("Alt+Up on the first row") << 0 << int(Qt::Key_Up) << int(Qt::AltModifier) << -1;
        QTest::newRow("Alt+Down on the last row: the filler stays last")
            << 3 << int(Qt::Key_Down) << int(Qt::AltModifier) << -1;
        QTest::newRow("Alt+Up on the filler") << 4 << int(Qt::Key_Up) << int(Qt::AltModifier) << -1;
        QTest::newRow("Down without Alt") << 0 << int(Qt::Key_Down) << int(Qt::NoModifier) << -1;
        QTest::newRow("Ctrl+Alt+Down")
            << 0 << int(Qt::Key_Down) << int(Qt::AltModifier | Qt::ControlModifier) << -1;
    }
    void altArrowsMoveTheFocusedRow() {
        QFETCH(int, focused);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, movedTo);

        QWidget* row = m_list->rows().at(focused);
        row->setFocus();
        QTest::keyClick(row, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        if (movedTo < 0) {
            QVERIFY(m_moves.isEmpty());
            QCOMPARE(shownNames(), initialNames);
            return;
        }
        QCOMPARE(m_moves, (QList<QList<int>>{{focused, 0, movedTo, 0}}));
        QCOMPARE(m_list->rows().at(movedTo), row);
        QCOMPARE(QApplication::focusWidget(), row);
    }

    // The focus on a row's own button, which takes the arrow keys for its focus moves otherwise.
    void altArrowsMoveTheRowOfAFocusedButton() {
        QList<QWidget*> rows = makeRows(m_names);
        auto* button = new QPushButton(QStringLiteral("Settings of b"), rows.at(1));
        m_list->setRows(rows);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(m_moves, (QList<QList<int>>{{1, 0, 2, 0}}));
        QCOMPARE(shownNames(), (QStringList{"a", "c", "b", "d", "filler"}));
    }

    // The owner answers each move with new rows, as a page rebuilt from its records does: the focus
    // goes to the moved row's new place, so a second key moves it on.
    void theFocusFollowsTheRowThroughNewRows() {
        m_list->setMoveHandler([this](int oldItem, int, int newItem, int) {
            m_moves.append({oldItem, newItem});
            m_names.move(oldItem, newItem);
            m_list->setRows(makeRows(m_names));
        });
        m_list->rows().at(0)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(m_moves, (QList<QList<int>>{{0, 1}, {1, 2}, {2, 3}}));
        QCOMPARE(shownNames(), (QStringList{"b", "c", "d", "a", "filler"}));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("a"));

        // A drag answered the same way leaves nothing behind that a later event could reach.
        drag(0, pointIn(3, 0.9));
        QCOMPARE(shownNames(), (QStringList{"c", "d", "a", "b", "filler"}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QObjectList children = m_list->children();
        QCOMPARE(std::count_if(children.begin(), children.end(),
                               [](QObject* child) { return dynamic_cast<Row*>(child) != nullptr; }),
                 rowCount);
    }
};

QTEST_MAIN(TestDragList)
#include "tst_drag_list.moc"
