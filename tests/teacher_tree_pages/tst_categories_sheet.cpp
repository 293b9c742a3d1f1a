// The course form's chooser sheet: the institutes, the chosen institute's specialties (none when
// no institute has that id), and what a tap writes into the form.
#include "tree_fixture.h"

#include "Controller/teacherController/new_course_controller.h"
#include "widgets/categories_view_bottom_sheet.h"
#include "widgets/tap_frame.h"

using namespace tree;
using models::categories::Categories;

namespace {

Categories category(qint64 id, const QString& en, QList<Categories> children = {}) {
    Categories c;
    c.id = id;
    c.name = name(en, en + QStringLiteral(" (ar)"));
    if (!children.isEmpty())
        c.thirdCategories = children;
    return c;
}

QStringList rowNames(QWidget* sheet) {
    QStringList names;
    for (TapFrame* row : sheet->findChildren<TapFrame*>(QStringLiteral("categoryRow")))
        names.append(row->accessibleName());
    return names;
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
        QTest::newRow("institutes") << 1 << qint64(0) << QStringList{"Kuwait University", "PAAET"} << "PAAET"
                                    << "" << qint64(2) << qint64(0);
        QTest::newRow("specialties of the chosen institute")
            << 2 << qint64(2) << QStringList{"Civil", "Electrical"} << ""
            << "Electrical" << qint64(2) << qint64(22);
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
        form->secondCategoryId = chosenInstitute;

        QPointer<CategoriesViewBottomSheet> sheet;
        engine::detach(nullptr, engine::navigator().showBottomSheet([&sheet, mode] {
            sheet = new CategoriesViewBottomSheet(mode);
            return sheet.data();
        }));
        QTRY_VERIFY(sheet);
        QCOMPARE(rowNames(sheet), rows);
        if (!rows.isEmpty()) {
            QList<TapFrame*> shownRows = sheet->findChildren<TapFrame*>(QStringLiteral("categoryRow"));
            shownRows.last()->setFocus();
            QTest::keyClick(shownRows.last(), Qt::Key_Return);
            QTRY_VERIFY(!engine::navigator().isOverlayOpen()); // the choice closes the sheet
        }
        QTEST(form->instituteController.value(), "institute");
        QTEST(form->specialtyController.value(), "specialty");
        QTEST(form->secondCategoryId.value(), "instituteId");
        QTEST(form->thirdCategoryId.value(), "specialtyId");
    }
};

QTEST_MAIN(CategoriesSheet)
#include "tst_categories_sheet.moc"
