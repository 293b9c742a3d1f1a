// The rows of the teacher's course tree: their prices read as decimals, the attendance line, the
// hidden badge, what each settings button asks the item settings sheet for (and its own name), and
// where a tap on each row leads.
#include "tree_fixture.h"

#include "constants/app_state.h"
#include "widgets/kit_support.h"
#include "widgets/teacher/current_course_widget.h"
#include "widgets/teacher/lecture_teacher.h"
#include "widgets/teacher/sub_course_teacher.h"

#include <QLabel>

using namespace tree;

// QTest::addColumn and QFETCH take only types Qt's meta-type system knows; the "active" column of
// attendanceAndHiddenBadge is of this one.
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {

// Gives an empty string for a missing label, a hidden one and one without text alike, so an
// expected "" means the user sees nothing there. isVisibleTo(row) ignores whether the row's own
// parents are shown.
QString textOf(QWidget* row, const char* name) {
    auto* label = row->findChild<QLabel*>(QString::fromLatin1(name));
    return label && label->isVisibleTo(row) ? label->text() : QString();
}

// A term or service as the server may send it: "-" leaves a text out.
SubCourses priced(const QString& price, const QString& afterDiscount, const QString& discount) {
    // Only the three price texts are replaced; everything else, such as the lecture count checked
    // later, stays as term() made it.
    SubCourses s = term(71, true);
    s.price = price;
    // "-" becomes nullopt while "0" stays a present value, so the data rows can tell a missing
    // price from a zero one.
    s.priceAfterDiscount = afterDiscount == u"-" ? std::nullopt : std::optional(afterDiscount);
    s.discountPercentage = discount == u"-" ? std::nullopt : std::optional(discount);
    return s;
}

} // namespace

// Each case builds real row widgets from fixture data, puts them on a shown board, and then reads
// their labels by object name or clicks and types on them. What a tap causes is read back from the
// fixture, from the page hooks and from the global current ids.
class TreeRows : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> m_t;
    // Parent of the rows a case makes, and so their owner: a case creates rows with new and never
    // deletes them.
    std::unique_ptr<QWidget> m_board;

    // Hands the row to the board and returns it under its own type. show() must follow
    // setParent(), which hides a widget. Rows of one case share the same rectangle; that does no
    // harm, as QTest sends its events straight to the widget it is given.
    template <class Row> Row* put(Row* row) {
        row->setParent(m_board.get());
        row->setGeometry(10, 10, 560, 170);
        row->show();
        return row;
    }

private slots:
    // QTest calls this before each data row too, so no request or row carries over from one to the
    // next.
    void init() {
        m_t = std::make_unique<Fixture>();
        m_board = std::make_unique<QWidget>();
        m_board->resize(600, 400);
        m_board->show();
    }
    void cleanup() {
        // The board goes first and takes its rows with it, so no row outlives the fixture it was
        // built under.
        m_board.reset();
        m_t.reset();
    }

    void termPricesReadAsDecimals_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("afterDiscount");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("percentage");
        // 80 is 100 less 20%: the pill shows what is to be paid, the old price and the percentage
        // appear beside it, and all three get two decimals.
        QTest::newRow("discounted") << "100"
                                    << "80"
                                    << "20"
                                    << "80.00KD"
                                    << "100.00KD"
                                    << "(-20.00%)";
        // Zero after discount means no discount, not a free term: the pill falls back to 12.5,
        // written 12.50KD.
        QTest::newRow("after discount 0: the price") << "12.5"
                                                     << "0"
                                                     << "0"
                                                     << "12.50KD"
                                                     << ""
                                                     << "";
        // A percentage alone changes nothing: the pill stays at 20.00KD, is not worked out as
        // 18.00KD, and the 10 is not shown.
        QTest::newRow("no price after discount") << "20"
                                                 << "-"
                                                 << "10"
                                                 << "20.00KD"
                                                 << ""
                                                 << "";
        // The server keeps a term saved without a discount at its own price.
        QTest::newRow("after discount the price itself: no discount") << "18"
                                                                      << "18"
                                                                      << "0"
                                                                      << "18.00KD"
                                                                      << ""
                                                                      << "";
        // As texts "18.000" and "18" differ, and a text comparison would show an old price equal
        // to the new one; the values have to be compared as numbers.
        QTest::newRow("the price itself in other digits") << "18.000"
                                                          << "18"
                                                          << "0.00"
                                                          << "18.00KD"
                                                          << ""
                                                          << "";
        // A comparison with the text "0" would miss "0.00" and put 0.00KD in the pill.
        QTest::newRow("0.00 counts as 0") << "30"
                                          << "0.00"
                                          << "5"
                                          << "30.00KD"
                                          << ""
                                          << "";
    }
    void termPricesReadAsDecimals() {
        QFETCH(QString, price);
        QFETCH(QString, afterDiscount);
        QFETCH(QString, discount);
        auto* row = put(new SubCourseTeacher(priced(price, afterDiscount, discount), 0));
        QTEST(textOf(row, "rowPrice"), "pill");
        QTEST(textOf(row, "rowOldPrice"), "old");
        QTEST(textOf(row, "rowDiscount"), "percentage");
        QCOMPARE(textOf(row, "rowLectureCount"), QStringLiteral("3"));
    }

    // A price of any length stays inside the row: cut in its middle, whole in its accessible name.
    void aLongPriceKeepsTheRowsWidth() {
        // Twenty digits before the point and four after it, more than the row has room for.
        const QString price = QStringLiteral("99999999999999999999.5555");
        auto* row = put(new SubCourseTeacher(priced(price, QStringLiteral("15"), QStringLiteral("100")), 0));
        auto* ordinary = put(new SubCourseTeacher(
            priced(QStringLiteral("100"), QStringLiteral("15"), QStringLiteral("85")), 0));
        // Compares the least width each row asks for, as put() gives both the same actual width.
        // The slack of a tenth of kitW() allows for the two rows' different texts.
        QVERIFY(row->minimumSizeHint().width() <= ordinary->minimumSizeHint().width() + kitW() / 10);
        auto* old = row->findChild<QLabel*>(QStringLiteral("rowOldPrice"));
        // U+2026 is the ellipsis that stands for the digits cut out.
        QVERIFY(old && old->text().contains(QChar(0x2026)));
        // The accessible name keeps the price as it was sent, with all four decimals, not rounded
        // to two.
        QCOMPARE(old->accessibleName(), price + QStringLiteral("KD"));
        QCOMPARE(textOf(row, "rowPrice"), QStringLiteral("15.00KD"));
    }

    void servicePricesShowTheCoursePrice_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("afterDiscount");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QString>("withCourse");
        // Services write a space before KD, unlike terms, and the price with the course stays as
        // sent: 7.5, not 7.50.
        QTest::newRow("cheaper with the course") << "15"
                                                 << "7.5"
                                                 << "15.00 KD"
                                                 << "(7.5 KD With Course )";
        QTest::newRow("0: no line") << "15"
                                    << "0"
                                    << "15.00 KD"
                                    << "";
        QTest::newRow("missing: no line") << "15"
                                          << "-"
                                          << "15.00 KD"
                                          << "";
    }
    void servicePricesShowTheCoursePrice() {
        QFETCH(QString, price);
        QFETCH(QString, afterDiscount);
        auto* row = put(new ServiceTeacher(priced(price, afterDiscount, QStringLiteral("50")), 1));
        QTEST(textOf(row, "rowPrice"), "pill");
        QTEST(textOf(row, "rowWithCourse"), "withCourse");
        // priced() was given "50" here, so the percentage is left out although the item has one.
        QCOMPARE(textOf(row, "rowDiscount"), QString()); // a service shows no percentage
        QCOMPARE(textOf(row, "rowAttendance"), QString());
    }

    void attendanceAndHiddenBadge_data() {
        QTest::addColumn<std::optional<qint64>>("attendance");
        QTest::addColumn<std::optional<bool>>("active");
        QTest::addColumn<bool>("attendanceShown");
        QTest::addColumn<bool>("badgeShown");
        QTest::newRow("attendance, visible")
            << std::optional<qint64>(1) << std::optional(true) << true << false;
        QTest::newRow("no attendance, hidden")
            << std::optional<qint64>(0) << std::optional(false) << false << true;
        // The two missing values fall to opposite sides: attendance counts as present unless it is
        // 0, while an item counts as hidden unless active is true.
        QTest::newRow("both missing") << std::optional<qint64>() << std::optional<bool>() << true << true;
    }
    void attendanceAndHiddenBadge() {
        QFETCH(std::optional<qint64>, attendance);
        QFETCH(std::optional<bool>, active);
        QFETCH(bool, attendanceShown);
        QFETCH(bool, badgeShown);
        SubCourses s = term(71, true);
        s.hasAttendance = attendance;
        s.active = active;
        Lectures l = lecture(81);
        l.active = active;
        // The same active value goes into a term, a service and a lecture, as the badge rule is
        // common to them. Only the first, the term, is asked for its attendance line.
        QList<TeacherTreeRow*> rows{put(new SubCourseTeacher(s, 0)), put(new ServiceTeacher(s, 0)),
                                    put(new LectureTeacher(l, 0))};
        QCOMPARE(!textOf(rows.at(0), "rowAttendance").isEmpty(), attendanceShown);
        for (TeacherTreeRow* row : rows) {
            // A row may have no badge at all or keep an invisible one; both count as not shown.
            QCOMPARE(row->hiddenBadge() != nullptr && row->hiddenBadge()->isVisibleTo(row), badgeShown);
            // The button's name contains its row's name, so a screen reader can tell the settings
            // buttons of several rows apart.
            QCOMPARE(row->settingsButton()->accessibleName(),
                     QStringLiteral("Settings of ") + row->accessibleName());
        }
    }

    void settingsAskForTheItem_data() {
        QTest::addColumn<int>("row"); // 0 term, 1 service, 2 lecture
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<int>("position");
        // The position is both the index into the fixture's list and the number handed to the row:
        // terms.at(2) has id 73, and lectures.at(1) below has 82. Terms and services share the
        // type "SubCourse".
        QTest::newRow("term") << 0 << "SubCourse" << qint64(73) << 2;
        QTest::newRow("service") << 1 << "SubCourse" << qint64(72) << 1;
        QTest::newRow("lecture") << 2 << "ClassCourse" << qint64(82) << 1;
    }
    void settingsAskForTheItem() {
        QFETCH(int, row);
        QFETCH(QString, type);
        QFETCH(qint64, id);
        QFETCH(int, position);
        // A copy, so the fixture's own item keeps its active value. Both lists are read whatever
        // the row kind, so a position must exist in each.
        SubCourses hidden = m_t->terms.at(position);
        hidden.active = false;
        Lectures lecture = m_t->lectures.at(position);
        lecture.active = false;
        TeacherTreeRow* shownRow = nullptr;
        if (row == 0)
            shownRow = put(new SubCourseTeacher(hidden, position));
        else if (row == 1)
            shownRow = put(new ServiceTeacher(hidden, position));
        else
            shownRow = put(new LectureTeacher(lecture, position));
        QTest::mouseClick(shownRow->settingsButton(), Qt::LeftButton);
        // Exactly one request for one click; a failed QCOMPARE leaves the function, so first()
        // below is never called on an empty list.
        QCOMPARE(m_t->settings.size(), 1);
        const TeacherItemSettingsRequest& request = m_t->settings.first();
        QCOMPARE(request.type, type);
        QCOMPARE(request.id, id);
        QCOMPARE(request.visible, std::optional(false));
        QCOMPARE(request.i, std::optional(position));
        // A request carries the data of one kind only: the term or service, or else the lecture.
        QCOMPARE(request.subCoursesData.has_value(), row != 2);
        QCOMPARE(request.lectureData.has_value(), row == 2);
        if (row != 2)
            QCOMPARE(request.subCoursesData->id, std::optional(id));
        else
            QCOMPARE(request.lectureData->id, std::optional(id));
    }

    void tapsOpenTheItemsPage() {
        QList<qint64> courses, terms, lectures;
        // The hooks note the ids instead of opening pages, so the lists show which page was asked
        // for, and how often.
        kitPages().openTeacherCourse = [&](qint64 id) { courses.append(id); };
        kitPages().openTeacherSubCourse = [&](qint64 id) { terms.append(id); };
        kitPages().openTeacherLecture = [&](qint64 id) { lectures.append(id); };

        // Starts from loaded, so that the isLoading() check after the tap can only be met by a
        // change the tap made.
        m_t->controller->treeLoad = engine::LoadState::loaded();
        SubCourses service = m_t->terms.at(1);
        // Course ids set here, 44 and later 45, let the checks on the globals show that the values
        // came from the tapped item.
        service.courseId = 44;
        QTest::mouseClick(put(new ServiceTeacher(service, 1)), Qt::LeftButton);
        QCOMPARE(terms, QList<qint64>{72});
        QCOMPARE(currentCourseId, 44);
        QCOMPARE(teacherCourseId, 44);
        QVERIFY(m_t->controller->treeLoad.value().isLoading()); // the page opens on its placeholder

        // The service's tap left the tree loading, so it is set back before the next rows are
        // tried.
        m_t->controller->treeLoad = engine::LoadState::loaded();
        Lectures lecture = m_t->lectures.at(2);
        lecture.courseId = 45;
        lecture.subCourseId = 73;
        auto* lectureRow = put(new LectureTeacher(lecture, 2));
        // The lecture is opened from the keyboard: Return on the focused row has to do what a
        // click does.
        lectureRow->setFocus();
        QTest::keyClick(lectureRow, Qt::Key_Return);
        QCOMPARE(lectures, QList<qint64>{83});
        QCOMPARE(currentCourseId, 45);
        QCOMPARE(currentSubCourseId, 73);
        QCOMPARE(currentLectureId, 83);

        QTest::mouseClick(put(new CurrentCourseWidget(course(32))), Qt::LeftButton);
        QCOMPARE(courses, QList<qint64>{32});
        QVERIFY(m_t->controller->treeLoad.value().isLoading());
        // Taps on the rows themselves open pages only; settings are asked for by the button alone.
        QVERIFY(m_t->settings.isEmpty());
    }
};

// Supplies main() with the application object that widgets need. The moc file comes after the
// class because a Q_OBJECT class defined in a .cpp has its generated code included there.
QTEST_MAIN(TreeRows)
#include "tst_tree_rows.moc"
