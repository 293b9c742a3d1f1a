// The search pages, bar and rows driven through their widgets against a scripted server.
#include "engine/async/detach.h"
#include "search_fixture.h"

#include "pages/student/search/search.h"
#include "pages/student/search/search_adv.h"
#include "pages/student/search/search_bar.h"
#include "pages/student/search/search_course.h"
#include "pages/student/search/search_teacher.h"
#include "pages/student/search/sub_course_lecture_widget.h"
#include "pages/teacher/search/search_adv_teacher.h"
#include "pages/teacher/search/search_teacher_course.h"
#include "pages/teacher/search/search_teacher_page.h"
#include "pages/teacher/search/sub_lecture_teacher_widget.h"
#include "widgets/loader.h"
#include "widgets/no_items_widget.h"
#include "widgets/search_field.h"
#include "widgets/title_widget.h"

#include "support/rebuild_counter.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

using namespace std::chrono_literals;
using testing::await;

namespace {

// Asks the navigator on every call, so after a push or a back it gives the new page. Call it again
// after navigating instead of keeping the pointer.
QWidget* page() {
    return engine::navigator().currentPage();
}

// Collects the rows of one type at any depth below a widget. `isHidden()` looks at the row's own
// state, not at its ancestors', so rows on a stacked page that is not in front still count; the
// tab tests depend on that.
template <class T> QList<T*> visibleRows(QWidget* in) {
    QList<T*> rows;
    for (T* row : in->findChildren<T*>())
        if (!row->isHidden() && row->parent())
            rows.append(row);
    return rows;
}

// Finds the input by object name, which the student and teacher pages share, so one helper serves
// them all. Gives null when the widget holds no such field.
QLineEdit* fieldOf(QWidget* in) {
    return in->findChild<QLineEdit*>(QStringLiteral("searchField"));
}

// Returns the titles in the order `findChildren` meets them. The tests compare the list as a
// whole, so an additional, missing or reordered header fails.
QStringList headerTitles(QWidget* in) {
    QStringList titles;
    for (TitleWidget* header : in->findChildren<TitleWidget*>())
        titles << header->titleLabel()->text();
    return titles;
}

} // namespace

// The tests open a page by its route, or build a row or bar on its own, and drive it through key
// and mouse events or a direct `onTap()`. Replies arrive through the event loop and pages rebuild
// on later turns, so effects of a reply are polled with the QTRY macros, while effects of the
// click or key itself are checked at once.
class TestSearchPages : public QObject {
    Q_OBJECT

private slots:
    // Nothing for one or two characters; one search per change from the third on, deletions too.
    void theFieldsSearchFromTheThirdCharacter_data() {
        QTest::addColumn<QString>("route");
        // Chooses which of the two search paths is counted, so a page that used the other one
        // would show too few requests.
        QTest::addColumn<bool>("teacher");
        QTest::newRow("search page") << QStringLiteral("/Search") << false;
        QTest::newRow("advanced search") << QStringLiteral("/SearchAdv") << false;
        QTest::newRow("teacher search") << QStringLiteral("/SearchTeacherPage") << true;
    }
    void theFieldsSearchFromTheThirdCharacter() {
        QFETCH(QString, route);
        QFETCH(bool, teacher);
        testing::SearchFixture f;
        f.answerSearch(testing::result({}));
        f.server.on(QStringLiteral("teacher/home_search"), testing::SearchFixture::reply(QJsonObject{}));
        const auto sent = [&] { return teacher ? f.teacherSearches() : f.searches(); };
        // Covers both loading flags, so the same wait works for student and teacher pages.
        const auto idle = [&] { return !f.search->teacherLoading.value() && !f.search->isLoading.value(); };
        // The push is started without being awaited; the new page is already the current one on
        // the next line.
        engine::detach(this, engine::navigator().pushNamed(route));
        QLineEdit* field = fieldOf(page());
        QVERIFY(field);
        QTest::keyClicks(field, QStringLiteral("st"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(idle());
        // One request and not three: neither "s" nor "st" sent anything while typed, only Return
        // did.
        QCOMPARE(sent(), 1); // a submit of a short text still searches
        // "sta" reaches three characters and sends the second request, "stab" the third, and
        // deleting back to "sta" the fourth. Waiting for idle after each key keeps one search from
        // overlapping the next.
        QTest::keyClick(field, Qt::Key_A);
        QTRY_COMPARE(sent(), 2);
        QTRY_VERIFY(idle());
        QTest::keyClick(field, Qt::Key_B);
        QTRY_COMPARE(sent(), 3);
        QTRY_VERIFY(idle());
        QTest::keyClick(field, Qt::Key_Backspace); // "sta"
        QTRY_COMPARE(sent(), 4);
        QTRY_VERIFY(idle());
        QTest::keyClick(field, Qt::Key_Return); // "sta" went as it was typed: nothing new
        // A request that should not exist would reach the server some time after the key press, so
        // the count is read only after this.
        fence(f.server);
        QCOMPARE(sent(), 4);
        QTest::keyClick(field, Qt::Key_Backspace); // "st": nothing
        // The controller's text follows the field even when it is too short to search.
        QCOMPARE(f.search->searchField.value(), QStringLiteral("st"));
        // The field and the controller each hold the text, so both are emptied before Return is
        // pressed.
        field->clear();
        f.search->searchField = QString();
        QTest::keyClick(field, Qt::Key_Return); // empty: nothing
        // Nothing can be polled for when nothing should happen, so a stray request gets a short
        // time to show up.
        QTest::qWait(50);
        QCOMPARE(sent(), 4);
        // The last request is the fourth, sent by the deletion, and must carry the shortened text,
        // not the earlier "stab".
        const QString key = (teacher ? f.server.requestsTo(QStringLiteral("teacher/home_search"))
                                     : f.server.requestsTo(QStringLiteral("home_search")))
                                .last()
                                .queryValue(QStringLiteral("key"));
        QCOMPARE(key, QStringLiteral("sta"));
    }

    void theSearchPageShowsCoursesAndTeachersUnderTheirHeaders_data() {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<bool>("empty");
        const QJsonArray courses{testing::course(101, QStringLiteral("Statics"))};
        const QJsonArray teachers{testing::teacher(2, QStringLiteral("Ahmad"))};
        // One record serves as both a term and a lecture in the last row of the table.
        const QJsonArray rows{testing::row(201, 101, 201, QStringLiteral("Term 1"))};
        QTest::newRow("both") << testing::result(courses, teachers)
                              << QStringList{"Courses", "Teachers' Guide"} << false;
        QTest::newRow("teachers only")
            << testing::result({}, teachers) << QStringList{"Teachers' Guide"} << false;
        QTest::newRow("courses only") << testing::result(courses) << QStringList{"Courses"} << false;
        // Terms and lectures have no place on this page, so a reply holding nothing else counts as
        // empty: no headers, and the empty state appears.
        QTest::newRow("only terms and lectures")
            << testing::result({}, {}, rows, rows) << QStringList{} << true;
    }
    void theSearchPageShowsCoursesAndTeachersUnderTheirHeaders() {
        QFETCH(QJsonObject, reply);
        QFETCH(QStringList, headers);
        QFETCH(bool, empty);
        testing::SearchFixture f;
        f.answerSearch(reply);
        engine::detach(this, engine::navigator().pushNamed(QStringLiteral("/Search")));
        QVERIFY(page()->findChild<NoItemsWidget*>(QStringLiteral("noResult"))); // no search yet
        // The empty state is already on the page before the search. In the last data row it is
        // also the expected outcome, so the checks must wait until this search has gone out and
        // finished.
        QTest::keyClicks(fieldOf(page()), QStringLiteral("sta"));
        // Idle before the search has even gone out says nothing: wait for its request first.
        QTRY_VERIFY(!f.server.requestsTo(QStringLiteral("home_search")).isEmpty());
        QTRY_VERIFY(!f.search->isLoading.value());
        QTRY_COMPARE(headerTitles(page()), headers);
        QTRY_COMPARE(page()->findChild<NoItemsWidget*>(QStringLiteral("noResult")) != nullptr, empty);
        // The rows of the list being replaced go on the next turn.
        QTRY_COMPARE(visibleRows<SearchCourse>(page()).size(), reply["courses"].toArray().size());
        QTRY_COMPARE(visibleRows<SearchTeacher>(page()).size(), reply["teachers"].toArray().size());
        QVERIFY(visibleRows<SubCourseLectureWidget>(page()).isEmpty());
    }

    void theSearchPageShowsTheLoaderWhileASearchRuns() {
        testing::SearchFixture f;
        // The delay keeps the search open long enough for the polling below to see the loader
        // before the reply removes it.
        f.server.on(QStringLiteral("home_search"),
                    testing::SearchFixture::reply(testing::result({})).delayedBy(300ms));
        engine::detach(this, engine::navigator().pushNamed(QStringLiteral("/Search")));
        QTest::keyClicks(fieldOf(page()), QStringLiteral("sta"));
        QTRY_VERIFY(page()->findChild<Loader*>());
        QTRY_VERIFY(!page()->findChild<Loader*>());
        QVERIFY(page()->findChild<NoItemsWidget*>(QStringLiteral("noResult")));
    }

    // The rows' pictures load with a turning spinner inside the rebuilt body: no change of the
    // result, no rebuild.
    void theResultsStayWhileTheirPicturesLoad() {
        testing::SearchFixture f;
        f.answerSearch(testing::result(QJsonArray{testing::course(101, QStringLiteral("Statics"))},
                                       QJsonArray{testing::teacher(2, QStringLiteral("Ahmad"))}));
        engine::detach(nullptr, engine::navigator().pushNamed(QStringLiteral("/Search")));
        QTest::keyClicks(fieldOf(page()), QStringLiteral("sta"));
        QTRY_VERIFY(!f.search->isLoading.value());
        QTRY_COMPARE(visibleRows<SearchCourse>(page()).size(), 1);
        // The guarded pointer turns null when the row is deleted, so a rebuild is noticed without
        // touching freed memory.
        const QPointer<SearchCourse> row = visibleRows<SearchCourse>(page()).first();
        // Attached only once the row is present, so the rebuild that brought the results in is not
        // counted.
        testing::RebuildCounter rebuilds(
            page()->findChild<QScrollArea*>(QStringLiteral("searchResults"))->widget());
        QTest::qWait(1500); // a turn of every spinner, and then some
        QCOMPARE(rebuilds.removed(), 0);
        QVERIFY(row && !row->isHidden());
    }

    // The four tabs over one result, each with its own rows or the empty state; "Courses" again
    // after every search.
    void theAdvancedSearchSplitsTheResultIntoFourTabs() {
        testing::SearchFixture f;
        engine::detach(this, engine::navigator().pushNamed(QStringLiteral("/SearchAdv")));
        auto* tabs = page()->findChild<QTabBar*>(QStringLiteral("searchTabs"));
        QVERIFY(tabs);
        // Before the first search the tab bar is there but its views are not: the empty state
        // stands in their place.
        QVERIFY(page()->findChild<NoItemsWidget*>(QStringLiteral("noResult"))); // before any search
        QVERIFY(!page()->findChild<QStackedWidget*>(QStringLiteral("searchTabViews")));

        // The lists are given as courses, teachers, terms and lectures, so the four tabs should
        // hold 1, 0, 2 and 1 rows.
        f.answerSearch(testing::result({testing::course(101, QStringLiteral("Statics"))}, {},
                                       {testing::row(201, 101, 201, QStringLiteral("Term 1")),
                                        testing::row(202, 101, 202, QStringLiteral("Term 2"))},
                                       {testing::row(401, 101, 201, QStringLiteral("Force vectors"))}));
        QTest::keyClicks(fieldOf(page()), QStringLiteral("sta"));
        QTRY_VERIFY(page()->findChild<QStackedWidget*>(QStringLiteral("searchTabViews")));
        // Looked up again because the bar is built anew with the results; the pointer taken before
        // the search must not be used.
        tabs = page()->findChild<QTabBar*>(QStringLiteral("searchTabs"));
        QCOMPARE(tabs->count(), 4);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Courses"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Teachers"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("Sub-Courses"));
        QCOMPARE(tabs->tabText(3), QStringLiteral("Lectures"));
        auto* views = page()->findChild<QStackedWidget*>(QStringLiteral("searchTabViews"));
        QCOMPARE(visibleRows<SearchCourse>(views->widget(0)).size(), 1);
        // A tab without rows has the empty state itself as its view, which is why the view's own
        // object name is compared.
        QVERIFY(views->widget(1)->objectName() == QStringLiteral("noResult")); // no teachers
        QCOMPARE(visibleRows<SubCourseLectureWidget>(views->widget(2)).size(), 2);
        QCOMPARE(visibleRows<SubCourseLectureWidget>(views->widget(3)).size(), 1);

        // Leaves the first tab, so that index 0 at the end can only come from the new search.
        tabs->setCurrentIndex(3);
        QCOMPARE(views->currentIndex(), 3);
        // Going null tells that the old bar is gone. Without that wait the lookup could find the
        // old bar, still standing at index 3.
        const QPointer<QTabBar> oldTabs = tabs;
        // Makes the text "stat" and so starts the second search.
        QTest::keyClick(fieldOf(page()), Qt::Key_T);
        QTRY_COMPARE(f.searches(), 2);
        QTRY_VERIFY(!f.search->isLoading.value());
        // The tabs are built anew on a later turn; the old bar is gone first.
        QTRY_VERIFY(!oldTabs && page()->findChild<QTabBar*>(QStringLiteral("searchTabs")));
        QCOMPARE(page()->findChild<QTabBar*>(QStringLiteral("searchTabs"))->currentIndex(), 0);
    }

    // The tab chosen on the teacher's advanced search stays through searches; a running search shows
    // the inline line, neither the overlay nor a loading view in place of the tabs.
    void theTeacherSearchKeepsItsTabAndLoadsInline() {
        testing::SearchFixture f;
        QJsonObject sub{{"id", 201},
                        {"second_category_id", 11},
                        {"name", QJsonObject{{"en", "Term 1"}}},
                        {"description", QJsonObject{{"en", "Vectors"}}}};
        QJsonObject lecture{
            {"id", 401}, {"second_category_id", 11}, {"name", QJsonObject{{"en", "Force vectors"}}}};
        // The reply has one course and one lecture but no `sub_courses` key, so the middle tab has
        // to stay empty. The 200 ms delay leaves time to see the loading line.
        f.server.on(
            QStringLiteral("teacher/home_search"),
            testing::SearchFixture::reply(QJsonObject{{"courses", QJsonArray{QJsonObject{{"id", 101}}}},
                                                      {"lectures", QJsonArray{lecture}}})
                .delayedBy(200ms));
        engine::detach(this, engine::navigator().pushNamed(QStringLiteral("/SearchTeacherPage")));
        QCOMPARE(headerTitles(page()), QStringList{QStringLiteral("Courses")});
        QTest::mouseClick(page()->findChild<QAbstractButton*>(QStringLiteral("filterButton")),
                          Qt::LeftButton);
        QTRY_COMPARE(page()->objectName(), QStringLiteral("SearchAdvTeacher"));
        auto* tabs = page()->findChild<QTabBar*>(QStringLiteral("searchTabs"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Sup-courses")); // the teacher tab's own key
        // Chosen before any search. The same bar pointer is read again after the reply, because
        // this page keeps its tab bar, unlike the student's advanced search.
        tabs->setCurrentIndex(2);
        auto* loading = page()->findChild<QWidget*>(QStringLiteral("teacherSearchLoading"));
        // The line is part of the page from the start and is only shown or hidden, so its pointer
        // stays usable through the search.
        QVERIFY(loading && loading->isHidden());
        QTest::keyClicks(fieldOf(page()), QStringLiteral("sta"));
        // The third character starts the search within the key event itself, so the line is
        // visible at once, with no polling.
        QVERIFY(!loading->isHidden());
        QVERIFY(!engine::isBusy());
        QVERIFY(!page()->findChild<Loader*>());
        QTRY_VERIFY(loading->isHidden());
        QCOMPARE(tabs->currentIndex(), 2);
        auto* views = page()->findChild<QStackedWidget*>(QStringLiteral("searchTabViews"));
        QTRY_COMPARE(visibleRows<SubLectureTeacherWidget>(views->widget(2)).size(), 1);
        QCOMPARE(visibleRows<SubLectureTeacherWidget>(views->widget(1)).size(), 0); // no sub_courses
        QCOMPARE(visibleRows<SearchTeacherCourse>(views->widget(0)).size(), 1);

        auto teachers = engine::registry().put(std::make_shared<CourseTeacherController>());
        // The tree starts out as loaded so that the tap's switch to loading can be seen.
        teachers->treeLoad = engine::LoadState::loaded();
        visibleRows<SubLectureTeacherWidget>(views->widget(2)).first()->onTap();
        // The fixture records each opening as a kind and an id: the lecture row gives ("lecture",
        // 401), the course row below ("course", 101).
        QCOMPARE(f.teacherOpened.value(0), (std::pair<QString, qint64>{QStringLiteral("lecture"), 401}));
        QVERIFY(teachers->treeLoad.value().isLoading());
        // Set back to loaded, or the state left by the lecture tap would satisfy the check after
        // the course tap.
        teachers->treeLoad = engine::LoadState::loaded();
        visibleRows<SearchTeacherCourse>(views->widget(0)).first()->onTap();
        QCOMPARE(f.teacherOpened.value(1), (std::pair<QString, qint64>{QStringLiteral("course"), 101}));
        QVERIFY(teachers->treeLoad.value().isLoading());

        engine::navigator().back();
        QTRY_COMPARE(page()->objectName(), QStringLiteral("SearchTeacherPage"));
        // No new text is typed after going back; the course row comes from the search made on the
        // advanced page.
        QTRY_COMPARE(visibleRows<SearchTeacherCourse>(page()).size(), 1);
        QCOMPARE(fieldOf(page())->text(), QStringLiteral("sta")); // back keeps the text
    }

    // Exactly the flag of the page the course was opened from stays set, whatever an earlier open
    // left behind.
    void aCourseRowSetsWhereTheCoursePageReturns_data() {
        QTest::addColumn<bool>("advanced");
        // -1 stands for a record without the lock key, which must behave like an unlocked one.
        QTest::addColumn<int>("locked");
        QTest::addColumn<int>("blocked");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("asksLocked");
        QTest::newRow("search page") << false << 0 << 0 << true << false;
        QTest::newRow("advanced search") << true << 0 << 0 << true << false;
        QTest::newRow("no lock key") << false << -1 << 0 << true << false;
        QTest::newRow("locked") << false << 1 << 0 << false << true;
        // The lock takes precedence over the block: a locked row asks for the locked courses even
        // when it is also blocked, while a row that is only blocked neither opens nor asks.
        QTest::newRow("locked and blocked") << true << 1 << 1 << false << true;
        QTest::newRow("blocked") << false << 0 << 1 << false << false;
    }
    void aCourseRowSetsWhereTheCoursePageReturns() {
        QFETCH(bool, advanced);
        QFETCH(int, locked);
        QFETCH(int, blocked);
        QFETCH(bool, opens);
        QFETCH(bool, asksLocked);
        testing::SearchFixture f;
        auto courses = engine::registry().put(std::make_shared<CourseController>());
        // Starts out false, so the later check shows that the row itself does not raise it.
        courses->courseDetailsLoading = false;
        // All five flags start as the opposite of what is expected. With advanced false,
        // fromSearchPage begins true and must become false, fromSearchPur begins false and must
        // become true, and the three others must be cleared.
        for (QProperty<bool>* flag : {&fromHome, &fromFav, &fromSubscription})
            *flag = true;
        fromSearchPage = !advanced; // left over from an earlier open
        fromSearchPur = advanced;
        // Built through `fromJson`, so the lock and block states are read from a record the way
        // they are from a reply.
        const auto record =
            models::search::Course::fromJson(testing::json(testing::course(101, "Statics", locked, blocked)));
        SearchCourse row(record, SearchCourse::lockedOf(record), SearchCourse::blockedOf(record), false,
                         advanced);
        row.show();
        // Either state alone is enough for the veil.
        QCOMPARE(row.findChild<QLabel*>(QStringLiteral("lockVeil")) != nullptr, locked == 1 || blocked == 1);
        QTest::mouseClick(row.findChild<QFrame*>(QStringLiteral("searchCard")), Qt::LeftButton);
        // Going by these checks, fromSearchPage is the flag set for the advanced page and
        // fromSearchPur the one for the plain search page, whatever the names suggest. They are
        // set on every tap, including one on a locked or blocked row that opens nothing.
        QCOMPARE(fromSearchPage.value(), advanced);
        QCOMPARE(fromSearchPur.value(), !advanced);
        QVERIFY(!fromHome.value() && !fromFav.value() && !fromSubscription.value());
        QCOMPARE(f.opened.size(), opens ? 1 : 0);
        if (opens) {
            QCOMPARE(f.opened[0].course, 101);
            // A course row points to no term or lecture, so both stay -1; the lecture row in the
            // next test passes 201 and 401.
            QCOMPARE(f.opened[0].subCourse, -1);
            QCOMPARE(f.opened[0].klass, -1);
            QCOMPARE(currentCourseId, 101);
            // Raising the page's placeholder is the hook's own step (tst_course_page covers it).
            QVERIFY(!courses->courseDetailsLoading.value());
        }
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("courses/locked_courses")).size(),
                     asksLocked ? 1 : 0);
    }

    void aTermOrLectureRowOpensTheCourseAtTheItem() {
        testing::SearchFixture f;
        const auto read = [](const QJsonObject& o) {
            return models::search::Lecture::fromJson(testing::json(o));
        };
        // `testing::row` takes the item's id, its course and its term. Tapping lecture 401 must
        // therefore open course 101 at term 201 with the lecture itself as target.
        SubCourseLectureWidget lecture(read(testing::row(401, 101, 201, QStringLiteral("Force vectors"))),
                                       false, true, true);
        lecture.onTap();
        QCOMPARE(f.opened.size(), 1);
        QCOMPARE(f.opened[0].course, 101);
        QCOMPARE(f.opened[0].subCourse, 201);
        QCOMPARE(f.opened[0].klass, 401);
        QVERIFY(fromSearchPage.value());
        QJsonObject emptyTerm = testing::row(202, 101, 202, QStringLiteral("Term 2"));
        // A term marked as empty has nothing to open, so its tap must leave the count of openings
        // at the one made by the lecture.
        emptyTerm["is_empty"] = 1;
        SubCourseLectureWidget term(read(emptyTerm), false, true, false);
        term.onTap();
        QCOMPARE(f.opened.size(), 1);
        // The short name is the text inside the parentheses; a name without any is returned whole.
        QCOMPARE(SubCourseLectureWidget::shortCourseName(QStringLiteral("Statics (CE 201)")),
                 QStringLiteral("CE 201"));
        QCOMPARE(SubCourseLectureWidget::shortCourseName(QStringLiteral("Statics")),
                 QStringLiteral("Statics"));
    }

    void aGuestsFollowOpensSignInAndSendsNothing() {
        testing::SearchFixture f;
        // Scripted before the guest's tap, so a request sent by mistake would be answered and
        // recorded, and the emptiness check below would catch it.
        f.server.on(QStringLiteral("teachers/follow/2"), testing::SearchFixture::reply(QJsonValue()));
        const auto teacher =
            models::search::Teacher::fromJson(testing::json(testing::teacher(2, QStringLiteral("Ahmad"))));
        SearchTeacher row(teacher, false);
        row.show();
        auto* follow = row.findChild<QAbstractButton*>(QStringLiteral("followButton"));
        QCOMPARE(follow->text(), QStringLiteral("Follow"));
        QTest::mouseClick(follow, Qt::LeftButton);
        QTRY_COMPARE(f.route(), QStringLiteral("/Login"));
        // Read after the login page has appeared, when the guest's tap has run its course.
        QVERIFY(f.server.requestsTo(QStringLiteral("teachers/follow/2")).isEmpty());

        sessionToken = QStringLiteral("t-1");
        f.signIn(sessionToken.value()); // stored too: every request reads the token again
        QTest::mouseClick(follow, Qt::LeftButton);
        // The label turns only after the server's reply, hence the polling.
        QTRY_COMPARE(follow->text(), QStringLiteral("UnFollow"));
        QCOMPARE(f.server.requestsTo(QStringLiteral("teachers/follow/2")).size(), 1);
        // Refused by the server: the state changes only on "success" true.
        f.server.on(QStringLiteral("teachers/follow/2"), testing::SearchFixture::reply(QJsonValue(), false));
        QTest::mouseClick(follow, Qt::LeftButton);
        QVERIFY(engine::isBusy()); // it was sent
        QTRY_VERIFY(!engine::isBusy());
        QCOMPARE(f.server.requestsTo(QStringLiteral("teachers/follow/2")).size(), 2);
        // The label could still change just after the busy state ends, so it is given a moment
        // before being read. The same holds for the offline tap below.
        QTest::qWait(50);
        QCOMPARE(follow->text(), QStringLiteral("UnFollow"));
        f.goOffline();
        QTest::mouseClick(follow, Qt::LeftButton);
        QVERIFY(engine::isBusy()); // it was sent
        QTRY_VERIFY(!engine::isBusy());
        QTest::qWait(50);
        QCOMPARE(follow->text(), QStringLiteral("UnFollow")); // a failed follow changes nothing
        // The token is a global that outlives the fixture; left set, it would make the following
        // tests run as a signed-in user.
        sessionToken = QString();
    }

    void theBarSearchesOnSubmitAndOpensTheSearchPage() {
        testing::SearchFixture f;
        f.answerSearch(testing::result({testing::course(101, QStringLiteral("Statics"))}));
        // With the categories loaded the bar shows its real chip and not the placeholder.
        f.home->sectionsLoading = false;
        SearchBar bar;
        bar.show();
        QVERIFY(!bar.isOpen.value());
        QVERIFY(bar.findChild<QWidget*>(QStringLiteral("firstLevelChip")));
        // Looked up for each click, so the test does not rely on one button surviving the bar's
        // opening and closing.
        auto button = [&] { return bar.findChild<QToolButton*>(QStringLiteral("searchButton")); };
        QTest::mouseClick(button(), Qt::LeftButton);
        QVERIFY(bar.isOpen.value());
        QTest::keyClick(bar.field(), Qt::Key_Return); // empty: closes, sends nothing
        QVERIFY(!bar.isOpen.value());
        QTest::mouseClick(button(), Qt::LeftButton);
        QTest::keyClicks(bar.field(), QStringLiteral("stat"));
        QCOMPARE(f.searches(), 0); // the bar sends nothing while typing
        QTest::keyClick(bar.field(), Qt::Key_Return);
        QVERIFY(!bar.isOpen.value());
        QTRY_COMPARE(f.route(), QStringLiteral("/Search"));
        // Submitting "stat" sends a single search even though the page that opens also has a field
        // filled with that text.
        QTRY_COMPARE(f.searches(), 1);
        QCOMPARE(fieldOf(page())->text(), QStringLiteral("stat"));
        QTRY_COMPARE(visibleRows<SearchCourse>(page()).size(), 1);

        QTest::mouseClick(page()->findChild<QAbstractButton*>(QStringLiteral("backButton")), Qt::LeftButton);
        QTRY_COMPARE(f.route(), QStringLiteral("/home"));
        // The text is cleared in the controller and the bar's field follows, so the bar does not
        // reopen with the old query.
        QCOMPARE(f.search->searchField.value(), QString()); // the page's back arrow clears the text
        QCOMPARE(bar.field()->text(), QString());

        QTest::mouseClick(button(), Qt::LeftButton);
        // The filter button goes to the advanced page even with an empty field and leaves the bar
        // open, while submitting an empty field closes it.
        QTest::mouseClick(bar.findChild<QToolButton*>(QStringLiteral("filterButton")), Qt::LeftButton);
        QTRY_COMPARE(f.route(), QStringLiteral("/SearchAdv"));
        QCOMPARE(f.searches(), 1); // an empty field: no search
        QVERIFY(bar.isOpen.value());
    }

    void theBarShowsPlaceholdersWhileTheCategoriesLoad() {
        testing::SearchFixture f;
        // Set before the bar is built, so the placeholders are there from its first display.
        f.home->sectionsLoading = true;
        SearchBar bar;
        bar.show();
        QVERIFY(bar.findChild<QWidget*>(QStringLiteral("firstLevelChipLoading")));
        QVERIFY(bar.findChild<QWidget*>(QStringLiteral("searchButtonLoading")));
        // The clickable button exists next to its placeholder even while the categories load, so
        // opening the bar does not have to wait for them.
        QTest::mouseClick(bar.findChild<QToolButton*>(QStringLiteral("searchButton")), Qt::LeftButton);
        QVERIFY(bar.isOpen.value()); // the placeholder still opens the bar
    }
};

// The tests create widgets, which need a QApplication; QTEST_MAIN sets one up before the first
// test when Qt Widgets is part of the build.
QTEST_MAIN(TestSearchPages)
#include "tst_search_pages.moc"
