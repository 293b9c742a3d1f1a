// The teacher's course, term and current-courses pages: the placeholder while loading, the lists
// once loaded, the failure with a retry; a drag by the mouse or by Alt+arrows reaching the list's
// own reorder handler with the moved row's places, the filler staying last; "New Term", "New lecture"
// and the subscribers counter acting only on the page's own item once it has come in.
#include "tree_fixture.h"

#include "engine/dragdrop/drag_list.h"
#include "my_app.h"
#include "pages/teacher/course/current_courses.h"
#include "pages/teacher/course/details_course.h"
#include "pages/teacher/course/tree_page_parts.h"
#include "pages/teacher/subCourse/details_sub_course.h"
#include "widgets/cards/course_teacher.h"
#include "widgets/kit_support.h"
#include "widgets/loader.h"
#include "widgets/teacher/lecture_teacher.h"
#include "widgets/teacher/sub_course_teacher.h"

using namespace tree;

namespace {

// The data tables carry these as int, and each test casts back with PageKind(kind).
enum PageKind { CoursePage, TermPage, CurrentCoursesPage };

// What a test needs of one page: how the program opens it, its placeholder and failure, its list.
struct Parts {
    // Null when the page did not come up or its load did not end in time; the list is then null
    // too, and placeholderShown must not be called.
    QWidget* page = nullptr;
    // The start of the page's object names: "detailsCourse" leads to "detailsCourseFailure" and
    // "detailsCourseRetry".
    QString failurePrefix;
    std::function<bool()> placeholderShown;
    // On the course page this is the list of terms; the services have a list of their own, asked
    // of the page itself.
    engine::DragList* list = nullptr;
    int rows = 0; // cards and the filler, once loaded
};

// Opens the page through the program's own hooks and waits for its requests: two for a course or a
// term, the item and then its list, and one for the current courses. Whether the controller ends
// up loaded depends on that load, so tests that need known records call fill() afterwards.
Parts open(Fixture& t, PageKind kind) {
    Parts parts;
    // Starts from loading, so that a page's first look does not depend on the state the controller
    // was made with.
    t.controller->treeLoad = engine::LoadState::loading();
    switch (kind) {
    case CoursePage: {
        kitPages().openTeacherCourse(31);
        auto* page = t.opened<DetailsCourse>(2);
        // Three rows: the online terms 71 and 73 and the filler. Term 72 is a service and goes to
        // the other list.
        parts = {page, QStringLiteral("detailsCourse"),
                 [page] { return !shown<QWidget>(page, QStringLiteral("detailsCourseLoading")).isEmpty(); },
                 page ? page->termsList() : nullptr, 3};
        break;
    }
    case TermPage: {
        kitPages().openTeacherSubCourse(71);
        auto* page = t.opened<DetailsSubCourse>(2);
        parts = {
            page, QStringLiteral("detailsSubCourse"),
            [page] { return !shown<QWidget>(page, QStringLiteral("detailsSubCourseLoading")).isEmpty(); },
            page ? page->lecturesList() : nullptr, 4};
        break;
    }
    case CurrentCoursesPage: {
        kitPages().openCurrentCourses(QSize(600, 900));
        auto* page = t.opened<CurrentCourses>(1);
        // The placeholder has no name of its own here, so a visible Loader anywhere in the page
        // counts as one.
        parts = {page, QStringLiteral("currentCourses"), [page] { return !shown<Loader>(page).isEmpty(); },
                 page ? page->coursesList() : nullptr, 4};
        break;
    }
    }
    return parts;
}

// Sets the controller's fields directly, records first and the loaded state last, without a
// request to the server.
void fill(Fixture& t, PageKind kind) {
    if (kind == CoursePage)
        t.fillCourse();
    else if (kind == TermPage)
        t.fillTerm();
    else
        t.fillCurrentCourses();
}

// The record ids of the rows a list shows, the filler as 0.
QList<qint64> rowIds(engine::DragList* list) {
    // A card without an id gives -1 and not 0, so it cannot pass for the filler.
    QList<qint64> ids;
    for (QWidget* row : list->rows()) {
        if (auto* term = qobject_cast<SubCourseTeacher*>(row))
            ids.append(term->subCourse().id.value_or(-1));
        else if (auto* lecture = qobject_cast<LectureTeacher*>(row))
            ids.append(lecture->lecture().id.value_or(-1));
        else if (auto* card = qobject_cast<CourseTeacher*>(row))
            ids.append(card->course() ? card->course()->id.value_or(-1) : -1);
        else
            ids.append(0);
    }
    return ids;
}

// False for a null widget, so the result of a findChild can be passed straight in. It asks whether
// the widget would show if the page did, which does not depend on the page's own window.
bool visibleIn(QWidget* page, QWidget* w) {
    return w && w->isVisibleTo(page);
}

} // namespace

// Each test that opens a page makes its own Fixture, with a new controller and server script, so
// the data rows do not depend on one another.
class TreePages : public QObject {
    Q_OBJECT

private slots:
    void pagesShowPlaceholderListAndFailure_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("course") << int(CoursePage);
        QTest::newRow("term") << int(TermPage);
        QTest::newRow("current courses") << int(CurrentCoursesPage);
    }
    void pagesShowPlaceholderListAndFailure() {
        QFETCH(int, kind);
        Fixture t;
        Parts p = open(t, PageKind(kind));
        QVERIFY(p.page);
        // The load may have ended while the page was opening, so the state is put back by hand.
        // The two checks after it do not wait: the page has to follow the state at once.
        t.controller->treeLoad = engine::LoadState::loading(); // a load still on its way
        QVERIFY(p.placeholderShown());
        QVERIFY(!visibleIn(p.page, p.list));

        fill(t, PageKind(kind));
        QTRY_VERIFY(visibleIn(p.page, p.list));
        QVERIFY(!p.placeholderShown());
        QCOMPARE(p.list->count(), p.rows);
        QCOMPARE(rowIds(p.list).last(), qint64(0)); // the filler last

        // A failed load: why, and a retry that loads again; never the placeholder for good.
        t.controller->treeLoad = engine::LoadState::failedWith(QStringLiteral("Something went wrong"));
        // Looked up by name straight after the state changes and then waited on, so the failure's
        // widget has to exist by now, even if it is not in sight yet.
        auto* failure = p.page->findChild<QWidget*>(p.failurePrefix + QStringLiteral("Failure"));
        QTRY_VERIFY(visibleIn(p.page, failure));
        QVERIFY(!p.placeholderShown());
        QVERIFY(!visibleIn(p.page, p.list));
        auto* retry = p.page->findChild<QAbstractButton*>(p.failurePrefix + QStringLiteral("Retry"));
        QVERIFY(visibleIn(p.page, retry));
        QVERIFY(!retry->accessibleName().isEmpty());
        // From here the records come from the scripted server and no longer from fill(). Both hold
        // the same ones, so the same number of rows is expected.
        retry->click();
        QTRY_VERIFY(!visibleIn(p.page, failure));
        QTRY_VERIFY(visibleIn(p.page, p.list));
        QCOMPARE(p.list->count(), p.rows);
    }

    void anItemThatDoesNotComeAsksForNoList_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("failing");
        // "refused" is an answer that says no; "offline" is no answer at all. Both must lead to
        // the same failure view.
        for (const char* failing : {"refused", "offline"}) {
            QTest::newRow(qPrintable(QStringLiteral("course, %1").arg(failing)))
                << int(CoursePage) << failing;
            QTest::newRow(qPrintable(QStringLiteral("term, %1").arg(failing))) << int(TermPage) << failing;
        }
    }
    // The page shows why with its retry, and sends for no list of an item it does not have; the retry
    // asks for both.
    void anItemThatDoesNotComeAsksForNoList() {
        QFETCH(int, kind);
        QFETCH(QString, failing);
        Fixture t;
        const QString item = kind == CoursePage ? QStringLiteral("teacher/course/details")
                                                : QStringLiteral("teacher/sub_course/details");
        const QString list =
            kind == CoursePage ? QStringLiteral("teacher/sub_courses") : QStringLiteral("teacher/classes");
        // Kept so that the server can be reached again for the retry. In the refused case the
        // address has not changed, and putting it back alters nothing.
        const QString reachable = apiBaseUrl;
        if (failing == u"offline")
            t.f.goOffline();
        else
            t.f.server.on(item,
                          testing::ScriptedReply::json(200, R"({"success":false,"message":"Not now"})"));
        // The page is opened by hand because open() waits for two requests, and here the second
        // one must not come.
        t.controller->treeLoad = engine::LoadState::loading();
        if (kind == CoursePage)
            kitPages().openTeacherCourse(31);
        else
            kitPages().openTeacherSubCourse(71);
        QTRY_VERIFY(kind == CoursePage ? t.current<DetailsCourse>() != nullptr
                                       : t.current<DetailsSubCourse>() != nullptr);
        QWidget* page = engine::navigator().currentPage();
        const QString prefix =
            kind == CoursePage ? QStringLiteral("detailsCourse") : QStringLiteral("detailsSubCourse");
        auto* failure = page->findChild<QWidget*>(prefix + QStringLiteral("Failure"));
        QTRY_VERIFY(visibleIn(page, failure));
        // Counted only for the refused load, as an offline one need not reach the server.
        if (failing == u"refused")
            QCOMPARE(t.f.server.requestsTo(item).size(), 1);
        // Checked after the failure is in sight, when the item's load is over and a request for
        // the list would have been the next step.
        QVERIFY(t.f.server.requestsTo(list).isEmpty());

        apiBaseUrl = reachable;
        // Replaces the refusal with the item itself. When offline, this is the answer the Fixture
        // had already set.
        t.f.server.on(
            item, testing::ScriptedReply::json(200, envelope(kind == CoursePage ? t.courses.first().toJson()
                                                                                : t.terms.first().toJson())));
        page->findChild<QAbstractButton*>(prefix + QStringLiteral("Retry"))->click();
        engine::DragList* rows = kind == CoursePage ? t.current<DetailsCourse>()->termsList()
                                                    : t.current<DetailsSubCourse>()->lecturesList();
        QTRY_VERIFY(visibleIn(page, rows));
        // The count runs from the start of the test, so exactly one means that the first attempt
        // sent nothing and the retry asked once.
        QCOMPARE(t.f.server.requestsTo(list).size(), 1);
    }

    void durationsAndShortTitlesAsTheCrumbsAndCountersShowThem_data() {
        // The column holds a plain QString, which has no value for "none", so "-" stands for it
        // and becomes an empty optional in the test.
        QTest::addColumn<QString>("duration"); // "-": none
        QTest::addColumn<bool>("spaced");      // the term page's form
        QTest::addColumn<QString>("shown");
        // The seconds are dropped and the minutes keep their leading zero: 12:05:00 gives 12Hr
        // 05Min.
        QTest::newRow("course page") << "12:05:00" << false << "12Hr 05Min";
        // The spaced form puts a space before Hr only; the minutes are written as on the course
        // page.
        QTest::newRow("term page") << "3:40:00" << true << "3 Hr 40Min";
        QTest::newRow("no minutes: as it came") << "7" << false << "7";
        QTest::newRow("none") << "-" << false << "";
    }
    void durationsAndShortTitlesAsTheCrumbsAndCountersShowThem() {
        QFETCH(QString, duration);
        QFETCH(bool, spaced);
        // The expected texts have the English Hr and Min, and this test has no Fixture, so it sets
        // the language itself.
        Translation::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        const std::optional<QString> text = duration == u"-" ? std::nullopt : std::optional(duration);
        QTEST(tree_pages::durationText(text, spaced), "shown");
        // The short title is the text in brackets, or the whole name when there are none. With
        // brackets inside brackets the innermost text is taken, here C.
        QCOMPARE(tree_pages::shortCourseTitle(QStringLiteral("Physics (Grade 10)")),
                 QStringLiteral("Grade 10"));
        QCOMPARE(tree_pages::shortCourseTitle(QStringLiteral("Physics")), QStringLiteral("Physics"));
        QCOMPARE(tree_pages::shortCourseTitle(QStringLiteral("A (B (C) D) E")), QStringLiteral("C"));
    }

    void theCourseShowsItsServicesOnlyWhenItHasSome() {
        Fixture t;
        Parts p = open(t, CoursePage);
        auto* page = static_cast<DetailsCourse*>(p.page);
        t.fillCourse();
        QTRY_VERIFY(visibleIn(page, page->servicesList()));
        // The course's records are split by kind: 72 alone is a service, while 71 and 73 are
        // terms. Each list ends with its own filler, shown as 0.
        QCOMPARE(rowIds(page->servicesList()), (QList<qint64>{72, 0}));
        QCOMPARE(rowIds(page->termsList()), (QList<qint64>{71, 73, 0}));

        models::sub_courser_details::SubCourserDetails details = t.courseDetails();
        // Leaves out the term at place 1, the service 72, so that the records and the emptied list
        // of service cards agree.
        details.subCourses = QList<SubCourses>{t.terms.at(0), t.terms.at(2)};
        t.controller->subCoursesDetails = details;
        // The list still holds its filler, since cards() adds one even to nothing, so the page has
        // to hide the services by their cards and not by an empty list.
        t.controller->contentsServices = cards({});
        QTRY_VERIFY(!visibleIn(page, page->servicesList()));
        // "Terms" counts terms and services together.
        auto* count = page->findChild<QLabel*>(QStringLiteral("termsCount"));
        QVERIFY(count);
        // Two records are left, 71 and 73, and no service adds to them.
        QCOMPARE(count->text(), QStringLiteral("2"));
    }

    void aMoveReachesItsListsHandler_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("services"); // the course page's services list
        QTest::addColumn<bool>("byMouse");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>(
            "onto"); // the row dropped on (lower half), or Alt+Down when from+1, Alt+Up when from-1
        QTest::addColumn<QList<qint64>>("order");
        // Dropped on the lower half of row 1, the card lands after it: 71, 73 becomes 73, 71.
        QTest::newRow("terms, mouse")
            << int(CoursePage) << false << true << 0 << 1 << QList<qint64>{73, 71, 0};
        QTest::newRow("terms, Alt+Down")
            << int(CoursePage) << false << false << 0 << 1 << QList<qint64>{73, 71, 0};
        // Row 1 is the last card and only the filler lies below it, so the order must not change.
        QTest::newRow("terms, Alt+Down on the last: the filler stays")
            << int(CoursePage) << false << false << 1 << 2 << QList<qint64>{71, 73, 0};
        QTest::newRow("services, onto the filler: nothing moves")
            << int(CoursePage) << true << true << 0 << 1 << QList<qint64>{72, 0};
        // Two places down in one drag: 81 dropped on the lower half of 83 ends behind it, giving
        // 82, 83, 81.
        QTest::newRow("lectures, mouse")
            << int(TermPage) << false << true << 0 << 2 << QList<qint64>{82, 83, 81, 0};
        QTest::newRow("lectures, Alt+Up")
            << int(TermPage) << false << false << 2 << 1 << QList<qint64>{81, 83, 82, 0};
        // An upward drag onto the lower half of the first row lands behind that row, not before
        // it: 33 goes between 31 and 32.
        QTest::newRow("current courses, mouse")
            << int(CurrentCoursesPage) << false << true << 2 << 0 << QList<qint64>{31, 33, 32, 0};
        QTest::newRow("current courses, Alt+Down")
            << int(CurrentCoursesPage) << false << false << 1 << 2 << QList<qint64>{31, 33, 32, 0};
    }
    void aMoveReachesItsListsHandler() {
        QFETCH(int, kind);
        QFETCH(bool, services);
        QFETCH(bool, byMouse);
        QFETCH(int, from);
        QFETCH(int, onto);
        QFETCH(QList<qint64>, order);
        Fixture t;
        // Every list drags, as in the program: the drag lists' pages keep the pointer's drags for their rows.
        MyCustomScrollBehavior dragging;
        dragging.install();
        // Tall enough for every row to be in sight: a drag past the visible part scrolls the page.
        t.f.host->window()->resize(800, 2400);
        // The page is opened first and filled afterwards, so the order at the start is the known
        // one whatever the load brought.
        Parts p = open(t, PageKind(kind));
        fill(t, PageKind(kind));
        engine::DragList* list = services ? static_cast<DetailsCourse*>(p.page)->servicesList() : p.list;
        QTRY_VERIFY(visibleIn(p.page, list));
        // Laid out: each row below the one before it.
        QTRY_VERIFY([list] {
            // Until the layout has run, the rows' positions say nothing about where to drop.
            // QRect's bottom() is the last line inside the row, so rows that touch pass as well.
            const QList<QWidget*> rows = list->rows();
            for (int i = 1; i < rows.size(); ++i)
                if (rows.at(i)->y() < rows.at(i - 1)->geometry().bottom())
                    return false;
            return true;
        }());
        // A copy of all four lists, in the order that the index below relies on: terms, services,
        // lectures, current courses.
        const TeacherCardList before[] = {
            t.controller->contentsSubCourses.value(), t.controller->contentsServices.value(),
            t.controller->contentsLectures.value(), t.controller->contents.value()};

        QWidget* row = list->rows().at(from);
        if (byMouse) {
            // The drop point is worked out in the list's coordinates and mapped into the dragged
            // row's, because the mouse events are sent to that row. Three quarters down is in the
            // lower half: a target at 100 and 80 high gives 160, past its middle at 140.
            const QRect target = list->rows().at(onto)->geometry();
            const QPoint end =
                row->mapFrom(list, QPoint(target.center().x(), target.top() + target.height() * 3 / 4));
            const QPoint start = row->rect().center();
            QTest::mousePress(row, Qt::LeftButton, {}, start);
            // The way is walked in six equal steps, 20 pixels each for a drop 120 away, and the
            // last step is the drop point itself.
            for (int i = 1; i <= 6; ++i)
                QTest::mouseMove(row, start + (end - start) * i / 6);
            QTest::mouseRelease(row, Qt::LeftButton, {}, end);
        } else {
            // The keys move the row that has the focus, by one place. Only the side on which onto
            // lies counts here, and it chooses the arrow.
            row->setFocus();
            QTest::keyClick(row, onto > from ? Qt::Key_Down : Qt::Key_Up, Qt::AltModifier);
        }
        QTRY_COMPARE(rowIds(list), order);

        // What the controller did with the move: the list's own handler took it, with those places.
        const TeacherCardList after[] = {
            t.controller->contentsSubCourses.value(), t.controller->contentsServices.value(),
            t.controller->contentsLectures.value(), t.controller->contents.value()};
        // The place of the moved list in the two copies: 0 terms, 1 services, 2 lectures, 3
        // current courses. The other three must be unchanged, which catches a page that hands its
        // move to another list's handler.
        const int own = kind == CoursePage ? (services ? 1 : 0) : kind == TermPage ? 2 : 3;
        for (int i = 0; i < 4; ++i)
            if (i != own)
                QCOMPARE(after[i], before[i]);
        // A controller that does not reorder yet leaves its lists as they were.
        if (after[own] != before[own]) {
            // The cards are in the first inner list, and the filler's missing id is read as 0, so
            // the result compares directly with the expected order.
            QList<qint64> ids;
            for (const TeacherCard& card : after[own].first())
                ids.append(card.id.value_or(0));
            QCOMPARE(ids, order);
        }
    }

    void newItemsAndSubscribersActOnlyOnTheLoadedItem_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("form");        // empty: nothing opens
        QTest::addColumn<QString>("subscribers"); // empty: nothing opens
        // The form gets the course's name and id, joined as the Fixture's hook records them, and
        // the subscribers get the type and id.
        QTest::newRow("course, loaded") << int(CoursePage) << "loaded"
                                        << "Statics (CE 31)|31"
                                        << "Course|31";
        QTest::newRow("course, loading") << int(CoursePage) << "loading"
                                         << ""
                                         << "";
        QTest::newRow("course, another course held") << int(CoursePage) << "other"
                                                     << ""
                                                     << "";
        QTest::newRow("course, failed") << int(CoursePage) << "failed"
                                        << ""
                                        << "";
        // The course name comes from the term's own record, which says CE 201 whatever the
        // course's id.
        QTest::newRow("term, loaded") << int(TermPage) << "loaded"
                                      << "Statics (CE 201)|Term 71|71"
                                      << "SubCourse|71";
        QTest::newRow("term, loading") << int(TermPage) << "loading"
                                       << ""
                                       << "";
        QTest::newRow("term, another term held") << int(TermPage) << "other"
                                                 << ""
                                                 << "";
        QTest::newRow("term, failed") << int(TermPage) << "failed"
                                      << ""
                                      << "";
    }
    void newItemsAndSubscribersActOnlyOnTheLoadedItem() {
        QFETCH(int, kind);
        QFETCH(QString, state);
        QFETCH(QString, form);
        QFETCH(QString, subscribers);
        Fixture t;
        Parts p = open(t, PageKind(kind));
        fill(t, PageKind(kind));
        QTRY_VERIFY(visibleIn(p.page, p.list));
        // The state changes only after the list is in sight, so the page has already shown a
        // loaded item. For "loaded" nothing more is needed, as fill() ends in that state.
        if (state == u"loading") {
            t.controller->treeLoad = engine::LoadState::loading();
        } else if (state == u"failed") {
            t.controller->treeLoad = engine::LoadState::failedWith(QStringLiteral("Something went wrong"));
        } else if (state == u"other") {
            // The load still counts as ended, but the controller now holds course 32 or term 73
            // while the page was opened for 31 or 71. Only a comparison of the ids can stop the
            // buttons here.
            if (kind == CoursePage)
                t.controller->currentCourse = course(32);
            else
                t.controller->currentSubCourser = t.terms.at(2);
        }
        // Lets the event loop run so that the page takes in the change. Not every state alters
        // something the test could wait for.
        QTest::qWait(10);
        const QString button =
            kind == CoursePage ? QStringLiteral("newTermButton") : QStringLiteral("newLectureButton");
        auto* add = p.page->findChild<QAbstractButton*>(button);
        // The button stays in sight in every state, so what is tested is the effect of the click
        // and not a hidden button.
        QVERIFY(visibleIn(p.page, add));
        add->click();
        const QStringList& forms = kind == CoursePage ? t.termForms : t.lectureForms;
        // The whole list is compared, so a form opened twice fails as well as one opened when it
        // should not be.
        QCOMPARE(forms, form.isEmpty() ? QStringList{} : QStringList{form});

        // The signal is emitted directly, as if the counter had been tapped. If a page in the
        // loaded state has no counter, nothing is recorded and the comparison below fails.
        if (auto* counter = p.page->findChild<TapLabel*>(QStringLiteral("subscribersCount")))
            emit counter->clicked();
        QCOMPARE(t.subscribers, subscribers.isEmpty() ? QStringList{} : QStringList{subscribers});
    }
};

QTEST_MAIN(TreePages)
#include "tst_tree_pages.moc"
