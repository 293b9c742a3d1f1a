// The course form's chooser sheet: the institutes, the chosen institute's specialties (none when
// no institute has that id), and what a tap writes into the form.
#include "tree_fixture.h"

#include "Controller/teacherController/new_course_controller.h"
#include "widgets/categories_view_bottom_sheet.h"
#include "widgets/tap_frame.h"

#include <QApplication>
#include <QImage>
#include <QPointer>

using namespace tree;
using models::categories::Categories;

namespace {

// The Arabic name is the English one with " (ar)" added, so a row named in the wrong language
// fails the comparison. Children are set only when there are some: an institute made without them,
// such as AUK, keeps its default thirdCategories.
Categories category(qint64 id, const QString& en, QList<Categories> children = {}) {
    Categories c;
    c.id = id;
    c.name = name(en, en + QStringLiteral(" (ar)"));
    if (!children.isEmpty())
        c.thirdCategories = children;
    return c;
}

// Rows are found by their object name, and their names come in the order findChildren meets them,
// which the tests take as the order on screen.
QStringList rowNames(QWidget* sheet) {
    QStringList names;
    for (TapFrame* row : sheet->findChildren<TapFrame*>(QStringLiteral("categoryRow")))
        names.append(row->accessibleName());
    return names;
}

// Needs a live Fixture. Three institutes leave the arrows room to go down, up and past the end,
// and the two specialties of PAAET give mode 2 a gap between rows to measure.
std::shared_ptr<NewCourseController> formWithInstitutes() {
    auto form = engine::registry().put(std::make_shared<NewCourseController>(), true);
    form->categories = QList<Categories>{
        category(1, QStringLiteral("Kuwait University"), {category(11, QStringLiteral("Mechanical"))}),
        category(2, QStringLiteral("PAAET"),
                 {category(21, QStringLiteral("Civil")), category(22, QStringLiteral("Electrical"))}),
        category(3, QStringLiteral("AUK"))};
    return form;
}

// Mode 1 lists the institutes, mode 2 the specialties of the form's secondCategoryId, which must
// be set beforehand. The wait's result is dropped, so the caller checks the pointer: it is null
// when the builder never ran or the sheet is already gone.
CategoriesViewBottomSheet* openSheet(int mode) {
    QPointer<CategoriesViewBottomSheet> sheet;
    engine::detach(nullptr, engine::navigator().showBottomSheet([&sheet, mode] {
        sheet = new CategoriesViewBottomSheet(mode);
        return sheet.data();
    }));
    (void)QTest::qWaitFor([&sheet] { return sheet && sheet->isVisible(); });
    return sheet.data();
}

} // namespace

class CategoriesSheet : public QObject {
    Q_OBJECT

private slots:
    void listsAndChoosesOneItem_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<qint64>("chosenInstitute");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("institute"); // the fields after a tap on the last row
        QTest::addColumn<QString>("specialty");
        QTest::addColumn<qint64>("instituteId");
        QTest::addColumn<qint64>("specialtyId");
        // The last row is PAAET, so the tap writes its name and id 2, and the specialty stays
        // empty with id 0.
        QTest::newRow("institutes") << 1 << qint64(0) << QStringList{"Kuwait University", "PAAET"} << "PAAET"
                                    << "" << qint64(2) << qint64(0);
        // The institute text stays empty here because the test sets only the institute's id; the
        // tap on Electrical writes the specialty and its id 22 alone.
        QTest::newRow("specialties of the chosen institute")
            << 2 << qint64(2) << QStringList{"Civil", "Electrical"} << ""
            << "Electrical" << qint64(2) << qint64(22);
        // With no row there is no tap, so the ids must come out as they went in: 9 and 0.
        QTest::newRow("no institute of that id: the title alone") << 2 << qint64(9) << QStringList{} << ""
                                                                  << "" << qint64(9) << qint64(0);
    }
    void listsAndChoosesOneItem() {
        QFETCH(int, mode);
        QFETCH(qint64, chosenInstitute);
        QFETCH(QStringList, rows);
        Fixture t;
        auto form = engine::registry().put(std::make_shared<NewCourseController>(), true);
        form->categories = QList<Categories>{
            category(1, QStringLiteral("Kuwait University"), {category(11, QStringLiteral("Mechanical"))}),
            category(2, QStringLiteral("PAAET"),
                     {category(21, QStringLiteral("Civil")), category(22, QStringLiteral("Electrical"))})};
        // Set before the sheet is built, since mode 2 picks its rows by this id.
        form->secondCategoryId = chosenInstitute;

        QPointer<CategoriesViewBottomSheet> sheet;
        engine::detach(nullptr, engine::navigator().showBottomSheet([&sheet, mode] {
            sheet = new CategoriesViewBottomSheet(mode);
            return sheet.data();
        }));
        QTRY_VERIFY(sheet);
        QCOMPARE(rowNames(sheet), rows);
        // The last row is picked rather than the first, so a sheet that took its first row
        // whatever was chosen would fail. Return on the focused row stands for the tap.
        if (!rows.isEmpty()) {
            QList<TapFrame*> shownRows = sheet->findChildren<TapFrame*>(QStringLiteral("categoryRow"));
            shownRows.last()->setFocus();
            QTest::keyClick(shownRows.last(), Qt::Key_Return);
            QTRY_VERIFY(!engine::navigator().isOverlayOpen()); // the choice closes the sheet
        }
        // QTEST compares with the named column of the current data row. All four fields are
        // checked, so a choice that also changed a field of the other level would show.
        QTEST(form->instituteController.value(), "institute");
        QTEST(form->specialtyController.value(), "specialty");
        QTEST(form->secondCategoryId.value(), "instituteId");
        QTEST(form->thirdCategoryId.value(), "specialtyId");
    }

    // The sheet is drawn over the form: nothing of the form shows through beside its title and rows.
    void theSheetHidesWhatIsBehindIt_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("institutes") << 1;
        QTest::newRow("majors") << 2;
    }
    void theSheetHidesWhatIsBehindIt() {
        QFETCH(int, mode);
        Fixture t;
        auto form = formWithInstitutes();
        // Gives mode 2 the two rows of PAAET; the gap below is measured between rows 0 and 1, so
        // fewer than two would not do.
        form->secondCategoryId = 2;
        CategoriesViewBottomSheet* sheet = openSheet(mode);
        QVERIFY(sheet);
        QWidget* window = sheet->window();
        // Positions are read only once the sheet has a height and its top lies below the window's
        // top edge, with part of the form left in sight above it.
        QTRY_VERIFY(sheet->height() > 0 && sheet->mapTo(window, QPoint()).y() > 0);
        const QImage shown = window->grab().toImage();
        // The grab is in device pixels while widget positions are not, so each point is multiplied
        // by this ratio: at 2, the point (10, 20) is read at (20, 40).
        const qreal ratio = shown.devicePixelRatio();
        // The margin beside the title, the margin at the sheet's start side halfway down, and the
        // room between the first two rows.
        const QList<TapFrame*> rows = sheet->findChildren<TapFrame*>(QStringLiteral("categoryRow"));
        QCOMPARE(rows.size(), mode == 1 ? 3 : 2);
        // Half of the distance between the two tops plus the row's height is the middle of the
        // gap. With rows 40 high and tops 50 apart it is (50 + 40) / 2 = 45, midway between 40 and
        // 50.
        const QPoint between = rows.at(0)->mapTo(window, QPoint(rows.at(0)->width() / 2, 0)) +
                               QPoint(0, (rows.at(1)->mapTo(window, QPoint()).y() -
                                          rows.at(0)->mapTo(window, QPoint()).y() + rows.at(0)->height()) /
                                             2);
        for (const QPoint inWindow : {sheet->mapTo(window, QPoint(sheet->width() / 2, 3)),
                                      sheet->mapTo(window, QPoint(3, sheet->height() / 2)), between})
            QCOMPARE(shown.pixelColor(inWindow * ratio), QColor(Qt::white));
    }

    // The keyboard picks as the mouse does: the arrows go through the rows, Return takes one.
    void theArrowsAndReturnPick_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("institute");
        QTest::newRow("Down, Return: the first")
            << QList<int>{Qt::Key_Down, Qt::Key_Return} << "Kuwait University";
        // The first Down enters the list at its first row, the next two reach AUK, and Up goes
        // back to PAAET.
        QTest::newRow("down twice, up once")
            << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return} << "PAAET";
        // The fourth Down must stay on AUK and not wrap round to the first row. This case ends
        // with the keypad's Enter, which has to pick as Return does.
        QTest::newRow("past the last row")
            << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter} << "AUK";
        QTest::newRow("up at the first row")
            << QList<int>{Qt::Key_Down, Qt::Key_Up, Qt::Key_Return} << "Kuwait University";
    }
    void theArrowsAndReturnPick() {
        QFETCH(QList<int>, keys);
        Fixture t;
        auto form = formWithInstitutes();
        CategoriesViewBottomSheet* sheet = openSheet(1);
        QVERIFY(sheet);
        QTRY_COMPARE(QApplication::focusWidget(), sheet); // it has the keys as it opens
        // The focus widget is looked up again for each key, so the test holds whether the arrows
        // move the focus to a row or leave it on the sheet.
        for (int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QTRY_VERIFY(!engine::navigator().isOverlayOpen());
        QTEST(form->instituteController.value(), "institute");
    }
};

QTEST_MAIN(CategoriesSheet)
#include "tst_categories_sheet.moc"
