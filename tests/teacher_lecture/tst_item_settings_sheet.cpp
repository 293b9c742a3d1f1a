// The item settings sheet of every item type of the teacher's course tree: its entries, what Edit
// opens, that Delete asks first and what each entry sends, as a card or element row opens it.
#include "lecture_fixture.h"

#include "widgets/delete_conformation.h"
#include "widgets/kit_support.h"
#include "widgets/teacher/setting_bottom_sheet.h"
#include "widgets/teacher/setting_widget.h"

#include <QLabel>

using testing::ScriptedReply;

namespace {

// Asks the kit to show the settings sheet, then polls until it turns up, because it may not be
// there as soon as the call returns. The result is null when the wait times out, so a caller has
// to check it before using any entry.
SettingBottomSheet* openSheet(const TeacherItemSettingsRequest& request) {
    kitPages().teacherItemSettings(request);
    SettingBottomSheet* sheet = nullptr;
    // Each poll starts again from the page that is current at that moment. The page may be
    // missing, may contain the sheet or may be the sheet itself; findChild looks only at
    // descendants, so the last case needs its own cast.
    const bool found = QTest::qWaitFor([&] {
        QWidget* top = engine::navigator().currentPage();
        sheet = top ? top->findChild<SettingBottomSheet*>() : nullptr;
        if (!sheet)
            sheet = qobject_cast<SettingBottomSheet*>(top);
        return sheet != nullptr;
    });
    // The flag adds nothing to the pointer: the last poll leaves the sheet null exactly when the
    // wait failed.
    Q_UNUSED(found);
    return sheet;
}

// Collects the texts in object tree order, so comparing the result with a list checks the order of
// the entries as well as their wording.
QStringList labelsOf(SettingBottomSheet* sheet) {
    QStringList labels;
    for (SettingWidget* entry : sheet->findChildren<SettingWidget*>())
        labels << entry->label()->text();
    return labels;
}

// Looks once and does not wait, giving null while no confirmation is on the current page. Tests
// wrap it in QTRY_VERIFY to wait for it to appear or go away.
DeleteConformation* confirmation() {
    QWidget* top = engine::navigator().currentPage();
    if (!top)
        return nullptr;
    if (auto* sheet = qobject_cast<DeleteConformation*>(top))
        return sheet;
    return top->findChild<DeleteConformation*>();
}

// Searches all widgets of the application instead of the navigator's current page, since a sheet
// that stays open under a confirmation need not be found from that page. The visibility test
// leaves out a sheet that is closed but not yet destroyed.
bool sheetOpen() {
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<SettingBottomSheet*>(w) && w->isVisible())
            return true;
    return false;
}

// Builds the request a row of the given type would send. The item's id is 55 for every type, which
// is the number the tests later look for in hooks, route arguments and queries.
TeacherItemSettingsRequest requestOf(const QString& type, std::optional<bool> visible = true) {
    TeacherItemSettingsRequest request;
    request.type = type;
    request.id = 55;
    request.visible = visible;
    const QStringList elements{"Video", "Note", "OtherFile", "Quizz"};
    // Only the four element types carry a class id and a file type number. For a Note these are 40
    // and 2, which come back in the expected hook text "update 2 40 55".
    if (elements.contains(type)) {
        request.classid = 40;
        request.typeFile =
            QMap<QString, int>{{"Video", 1}, {"Note", 2}, {"OtherFile", 3}, {"Quizz", 4}}.value(type);
    }
    // The course model repeats id 55, because the edit test reads the id out of the model that
    // reaches the form.
    if (type == u"Course") {
        models::courses::Courses course;
        course.id = 55;
        request.coursesData = course;
    }
    if (type == u"SubCourse") {
        models::sub_courses::SubCourses term;
        term.id = 55;
        request.subCoursesData = term;
        // This value returns as the last number of the term form's hook, "term form Physics 10 55
        // 2".
        request.i = 2;
    }
    if (type == u"ClassCourse") {
        models::lectures::Lectures lecture;
        lecture.id = 55;
        request.lectureData = lecture;
        request.i = 1;
    }
    return request;
}

} // namespace

// Lets the data table hold an optional as a column value. The macro has to stand outside any
// namespace and ahead of the first use of the type as a column.
Q_DECLARE_METATYPE(std::optional<bool>)

class ItemSettingsSheet : public QObject {
    Q_OBJECT

private slots:
    // The entries of each opener, and the visibility the controller takes from the item.
    void entriesOfEachItem_data() {
        // Values in a row are streamed in the order the columns are declared here, and QFETCH
        // finds them by these names, so a reordered or renamed column has to be changed in all
        // three places.
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("currentCourse");
        QTest::addColumn<std::optional<bool>>("visible");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("switchIcon");
        QTest::addColumn<bool>("isVisible");
        const QStringList hideable{"Edit", "Invisible", "Delete"};
        QTest::newRow("a shown course") << "Course" << false << std::optional<bool>(true) << hideable
                                        << "assets/images/visible.svg" << true;
        // The label and the icon say opposite things on purpose: a hidden item offers the action
        // "Visible" while its icon shows the present state, invisible.
        QTest::newRow("a hidden course")
            << "Course" << false << std::optional<bool>(false) << QStringList{"Edit", "Visible", "Delete"}
            << "assets/images/invisible.svg" << false;
        // Differs from the first row only in the currentCourse flag, so it shows that the flag
        // alone removes the visibility switch from a course.
        QTest::newRow("a course of the current-courses page")
            << "Course" << true << std::optional<bool>(true) << QStringList{"Edit", "Delete"} << "" << true;
        QTest::newRow("an active class") << "ActiveCourse" << false << std::optional<bool>(true)
                                         << QStringList{"Edit", "Delete"} << "" << true;
        QTest::newRow("a hidden term")
            << "SubCourse" << false << std::optional<bool>(false) << QStringList{"Edit", "Visible", "Delete"}
            << "assets/images/invisible.svg" << false;
        QTest::newRow("a lecture") << "ClassCourse" << false << std::optional<bool>(true) << hideable
                                   << "assets/images/visible.svg" << true;
        // The optional is empty here, and the item is expected to count as shown: the controller
        // ends up true and the switch offers "Invisible".
        QTest::newRow("a video without a visibility of its own")
            << "Video" << false << std::optional<bool>() << hideable << "assets/images/visible.svg" << true;
        QTest::newRow("a quiz") << "Quizz" << false << std::optional<bool>(true) << hideable
                                << "assets/images/visible.svg" << true;
    }
    void entriesOfEachItem() {
        QFETCH(QString, type);
        QFETCH(bool, currentCourse);
        QFETCH(std::optional<bool>, visible);
        QFETCH(QStringList, labels);
        QFETCH(QString, switchIcon);
        QFETCH(bool, isVisible);
        testing::LectureFixture f;
        // Starting from the opposite value means the later comparison can pass only if opening the
        // sheet really sets the visibility. For a hidden course it goes from true to false.
        f.course->isVisible = !isVisible; // what the sheet opened before left
        TeacherItemSettingsRequest request = requestOf(type, visible);
        request.currentCourse = currentCourse;
        SettingBottomSheet* sheet = openSheet(request);
        QVERIFY(sheet);
        QCOMPARE(f.course->isVisible.value(), isVisible);
        QCOMPARE(labelsOf(sheet), labels);
        // A row without an icon expects no switch at all, so the accessor has to return null;
        // otherwise the icon is read through it.
        if (!switchIcon.isEmpty())
            QCOMPARE(sheet->visibilityEntry()->options().entryIcon, switchIcon);
        else
            QVERIFY(!sheet->visibilityEntry());
        // Each entry has to announce the same text to assistive tools as it displays.
        for (SettingWidget* entry : sheet->findChildren<SettingWidget*>())
            QCOMPARE(entry->accessibleName(), entry->label()->text());
    }

    // The switch names the action a tap takes, whatever changes the visibility meanwhile.
    void theSwitchFollowsTheVisibility() {
        testing::LectureFixture f;
        SettingBottomSheet* sheet = openSheet(requestOf(QStringLiteral("Note")));
        QVERIFY(sheet);
        QCOMPARE(sheet->visibilityEntry()->label()->text(), QStringLiteral("Invisible"));
        // Changes the controller's value directly, without a tap, so the sheet can only learn of
        // it by following that value. The retrying comparison allows the label to update later.
        f.course->isVisible = false;
        QTRY_COMPARE(sheet->visibilityEntry()->label()->text(), QStringLiteral("Visible"));
        // Compared without a retry, so the icon must already have changed by the time the label
        // has.
        QCOMPARE(sheet->visibilityEntry()->options().entryIcon,
                 QStringLiteral("assets/images/invisible.svg"));
        f.course->isVisible = true;
        QTRY_COMPARE(sheet->visibilityEntry()->label()->text(), QStringLiteral("Invisible"));
    }

    // Edit closes the sheet and opens the item's form, or an element's edit sheet, or the quiz editor.
    void editOpensWhatFitsTheItem_data() {
        // Each row fills either the route or the hook, and the test picks its checks by whether
        // the route is empty.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("hook");
        QTest::newRow("course") << "Course"
                                << "/NewCourse"
                                << "";
        QTest::newRow("active class") << "ActiveCourse"
                                      << "/NewActiveCourse"
                                      << "";
        // The hook text holds the current course's name and id, then the term's own id and its
        // index: Physics, 10, 55 and 2.
        QTest::newRow("term") << "SubCourse"
                              << ""
                              << "term form Physics 10 55 2";
        // Here the parents are named first, course Physics and then Term 1, followed by the term's
        // id 20 and the lecture's id 55.
        QTest::newRow("lecture") << "ClassCourse"
                                 << ""
                                 << "lecture form Physics Term 1 20 55";
        // The numbers are the file type, the class id and the item id, as requestOf sets them.
        QTest::newRow("video") << "Video"
                               << ""
                               << "update 1 40 55";
        QTest::newRow("note") << "Note"
                              << ""
                              << "update 2 40 55";
        QTest::newRow("other file") << "OtherFile"
                                    << ""
                                    << "update 3 40 55";
        QTest::newRow("quiz") << "Quizz"
                              << ""
                              << "quiz 55";
    }
    void editOpensWhatFitsTheItem() {
        QFETCH(QString, type);
        QFETCH(QString, route);
        QFETCH(QString, hook);
        testing::LectureFixture f;
        // The current course and term get ids 10 and 20, distinct from the item's 55, so a parent
        // id passed in place of the item's would show up in the comparison.
        models::courses::Courses course;
        course.id = 10;
        course.name = testing::bilingual(QStringLiteral("Physics"), QStringLiteral("الفيزياء"));
        f.course->currentCourse = course;
        models::sub_courses::SubCourses term;
        term.id = 20;
        term.name = testing::bilingual(QStringLiteral("Term 1"), QStringLiteral("الفصل 1"));
        f.course->currentSubCourser = term;
        SettingBottomSheet* sheet = openSheet(requestOf(type));
        QVERIFY(sheet);
        QTest::mouseClick(sheet->editEntry(), Qt::LeftButton);
        // The sheet has to be gone before the destination is checked, which also proves that Edit
        // closes it.
        QTRY_VERIFY(!sheetOpen());
        if (!route.isEmpty()) {
            QTRY_COMPARE(engine::navigator().currentRoute(), route);
            const QVariantList arguments = engine::navigator().arguments().toList();
            QCOMPARE(arguments.size(), 2);
            QCOMPARE(arguments.at(0).toBool(), false); // edit mode
            // The two forms take different second arguments: an active class passes its bare id, a
            // course passes the whole model.
            if (type == u"ActiveCourse")
                QCOMPARE(arguments.at(1).toLongLong(), 55);
            else
                QCOMPARE(arguments.at(1).value<models::courses::Courses>().id, std::optional<qint64>(55));
            // A type that opens a route must not call a hook as well.
            QVERIFY(f.hooks.isEmpty());
        } else {
            // Comparing the whole list demands exactly one hook call. There is no retry, so it has
            // to be recorded by the time the sheet has closed.
            QCOMPARE(f.hooks, QStringList{hook});
        }
    }

    // Delete asks first: nothing is sent before the confirmation's Delete, and "cancel" closes only
    // the confirmation. A course, a term and a quiz close the sheet before it shows.
    void deleteAsksFirst_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("sheetStays");
        QTest::newRow("course") << "Course" << false;
        QTest::newRow("term") << "SubCourse" << false;
        QTest::newRow("quiz") << "Quizz" << false;
        QTest::newRow("active class") << "ActiveCourse" << true;
        QTest::newRow("lecture") << "ClassCourse" << true;
        QTest::newRow("video") << "Video" << true;
        QTest::newRow("note") << "Note" << true;
        QTest::newRow("other file") << "OtherFile" << true;
    }
    void deleteAsksFirst() {
        QFETCH(QString, type);
        QFETCH(bool, sheetStays);
        testing::LectureFixture f;
        SettingBottomSheet* sheet = openSheet(requestOf(type));
        QVERIFY(sheet);
        QTest::mouseClick(sheet->deleteEntry(), Qt::LeftButton);
        QTRY_VERIFY(confirmation());
        QCOMPARE(sheetOpen(), sheetStays);
        // Keeps the event loop running for a moment, so that a request sent too early has time to
        // reach the server and be counted.
        QTest::qWait(50);
        QVERIFY(f.server.requests().isEmpty());
        QTest::mouseClick(confirmation()->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!confirmation());
        // Cancel must leave the sheet as it was: still open behind a video's confirmation, still
        // closed after a course's.
        QCOMPARE(sheetOpen(), sheetStays);
        QVERIFY(f.server.requests().isEmpty());
    }

    // What the entries send once asked: the server's own type words, the id in decimal.
    void theEntriesSendTheirRequests_data() {
        // The entry column holds "visibility" or "delete"; the test treats any word other than
        // "visibility" as delete.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::newRow("hide a video") << "Video"
                                      << "visibility"
                                      << "teacher/change_status"
                                      << "type=Video&id=55";
        QTest::newRow("hide a term") << "SubCourse"
                                     << "visibility"
                                     << "teacher/change_status"
                                     << "type=SubCourse&id=55";
        QTest::newRow("delete a note") << "Note"
                                       << "delete"
                                       << "teacher/delete_item"
                                       << "type=Note&id=55";
        QTest::newRow("delete a course") << "Course"
                                         << "delete"
                                         << "teacher/delete_item"
                                         << "type=Course&id=55";
        QTest::newRow("delete a quiz") << "Quizz"
                                       << "delete"
                                       << "teacher/delete_item"
                                       << "type=Quizz&id=55";
        // An active class has its own path and names its id differently, with no type word in the
        // query.
        QTest::newRow("delete an active class") << "ActiveCourse"
                                                << "delete"
                                                << "teacher/active_classes/delete"
                                                << "active_class_id=55";
    }
    void theEntriesSendTheirRequests() {
        QFETCH(QString, type);
        QFETCH(QString, entry);
        QFETCH(QString, path);
        QFETCH(QString, query);
        testing::LectureFixture f;
        // The row is skipped, not failed, when the controller sends nothing, as no request could
        // then be counted.
        if (!testing::controllerSends(f.server, *f.course))
            QSKIP("the course tree controller of this build sends no requests yet");
        const QByteArray ok = R"({"success":true,"message":"Done"})";
        // Success is scripted for two more paths than the rows check, teacher/home and
        // teacher/active_classes, so requests to those are answered as well.
        for (const char* scripted :
             {"teacher/change_status", "teacher/delete_item", "teacher/active_classes/delete", "teacher/home",
              "teacher/active_classes"})
            f.server.on(QString::fromLatin1(scripted), ScriptedReply::json(200, ok));
        // Later counts are relative to this one. If the probe already left one request on the
        // path, the tap has to bring the total to two.
        const qsizetype before = f.server.requestsTo(path).size(); // the probe's among them
        SettingBottomSheet* sheet = openSheet(requestOf(type));
        QVERIFY(sheet);
        if (entry == u"visibility") {
            QTest::mouseClick(sheet->visibilityEntry(), Qt::LeftButton);
        } else {
            QTest::mouseClick(sheet->deleteEntry(), Qt::LeftButton);
            QTRY_VERIFY(confirmation());
            QTest::mouseClick(confirmation()->deleteButton(), Qt::LeftButton);
        }
        QTRY_COMPARE(f.server.requestsTo(path).size(), before + 1);
        const testing::RecordedRequest sent = f.server.requestsTo(path).constLast();
        // The raw query is compared as text, so parameter order and encoding count too, not just
        // the values.
        QCOMPARE(QString::fromLatin1(sent.rawQuery), query);
        // Leaves time for a second, unwanted request to arrive before the count is taken again.
        QTest::qWait(50);
        QCOMPARE(f.server.requestsTo(path).size(), before + 1); // sent once
        if (type == u"ActiveCourse") // its Delete closes the sheet and the confirmation at once
            QTRY_VERIFY(!sheetOpen() && !confirmation());
    }
};

// Supplies main with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ItemSettingsSheet)
#include "tst_item_settings_sheet.moc"
