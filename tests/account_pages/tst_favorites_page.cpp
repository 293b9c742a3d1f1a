// The favourites page against a scripted server: its placeholder and three tabs, each tab's rows
// or empty state, a failed load's retry, and a heart on a row, whose list follows the server.
#include "account_pages_fixture.h"

#include "constants/app_state.h"

#include "engine/async/detach.h"
#include "engine/overlay/overlays.h"
#include "pages/DrawerPages/favorites.h"
#include "pages/student/search/search_teacher.h"
#include "widgets/app_loading.h"
#include "widgets/cards/course_widget.h"
#include "widgets/course/lecture_card.h"
#include "widgets/no_items_widget.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScopeGuard>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

using testing::AccountPagesFixture;
using testing::ScriptedReply;

namespace {

QByteArray course(int id) {
    return QByteArray(R"({"id":)") + QByteArray::number(id) +
           R"(,"name":{"en":"Course","ar":"كورس"},"is_favorite":1,"price":"10","is_locked":0,"is_blocked":0,"created_at":"2024-01-01T00:00:00Z","updated_at":"2024-01-01T00:00:00Z","second_category_name":{"en":"KU","ar":"ج"},"media":[]})";
}
QByteArray teacher(int id) {
    return QByteArray(R"({"id":)") + QByteArray::number(id) +
           R"(,"first_name":"Ahmad","last_name":"Haddad","is_following":1,"second_category_name":{"en":"KU","ar":"ج"}})";
}
QByteArray lecture(int id) {
    return QByteArray(R"({"id":)") + QByteArray::number(id) +
           R"(,"name":{"en":"Lecture","ar":"محاضرة"},"price":"2","course_id":101,"sub_course_id":201})";
}
QByteArray list(QByteArray (*row)(int), int count) {
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += (i ? "," : "") + row(100 + i);
    return "[" + out + "]";
}
QByteArray favourites(int courses, int teachers, int lectures) {
    return R"({"success":true,"message":"","data":{"courses":)" + list(course, courses) + R"(,"teachers":)" +
           list(teacher, teachers) + R"(,"lectures":)" + list(lecture, lectures) + R"(,"sub_courses":[]}})";
}

bool loaded() {
    return AccountPagesFixture::find<QTabBar>(QStringLiteral("favoritesTabs")) != nullptr;
}

// The page of tab `index` in the stack.
QWidget* tab(int index) {
    auto* views = AccountPagesFixture::find<QStackedWidget>(QStringLiteral("favoritesViews"));
    return views ? views->widget(index) : nullptr;
}

template <class Row> int rowsIn(int index) {
    return int(tab(index)->findChildren<Row*>().size());
}

bool emptyState(int index) {
    return qobject_cast<NoItemsWidget*>(tab(index)) != nullptr;
}

void open(AccountPagesFixture& f, const QByteArray& reply) {
    f.signInAs(QStringLiteral("tok-1"));
    f.server.on(QStringLiteral("favorites"), ScriptedReply::json(200, reply));
    f.server.on(QStringLiteral("home"),
                ScriptedReply::json(200, R"({"success":false,"message":"","data":null})"));
    engine::detach(nullptr, engine::navigator().pushNamed(QStringLiteral("/Favorites")));
}

} // namespace

class TestFavoritesPage : public QObject {
    Q_OBJECT

private slots:
    // The placeholder's strip has four labels; the loaded page three tabs, each with its rows or,
    // independently of the others, its empty state.
    void eachTabShowsItsRowsOrItsEmptyState_data() {
        QTest::addColumn<QList<int>>("counts"); // courses, teachers, lectures
        QTest::newRow("full") << QList<int>{2, 1, 3};
        QTest::newRow("empty") << QList<int>{0, 0, 0};
        QTest::newRow("teachers only") << QList<int>{0, 2, 0};
    }
    void eachTabShowsItsRowsOrItsEmptyState() {
        QFETCH(QList<int>, counts);
        AccountPagesFixture f;
        open(f, favourites(counts[0], counts[1], counts[2]));
        auto* placeholder = f.find<QWidget>(QStringLiteral("FavoritesLoading"));
        QVERIFY(placeholder);
        QCOMPARE(placeholder->findChild<QTabBar*>()->count(), 4);
        QTRY_VERIFY(loaded());
        QVERIFY(!f.find<QWidget>(QStringLiteral("FavoritesLoading")));
        QCOMPARE(f.find<QTabBar>(QStringLiteral("favoritesTabs"))->count(), 3);
        QCOMPARE(emptyState(0), counts[0] == 0);
        QCOMPARE(emptyState(1), counts[1] == 0);
        QCOMPARE(emptyState(2), counts[2] == 0);
        if (counts[0])
            QCOMPARE(rowsIn<CourseWidget>(0), counts[0]);
        if (counts[1])
            QCOMPARE(rowsIn<SearchTeacher>(1), counts[1]);
        if (counts[2])
            QCOMPARE(rowsIn<LectureItem>(2), counts[2]);
        // A tab chosen stays chosen when the list is drawn again.
        f.find<QTabBar>(QStringLiteral("favoritesTabs"))->setCurrentIndex(2);
        f.home->favoriteData = models::favorite::Favorite{};
        QTRY_VERIFY(emptyState(0));
        QCOMPARE(f.find<QTabBar>(QStringLiteral("favoritesTabs"))->currentIndex(), 2);
    }

    // The placeholder mirrors the rows: on a wide window ten card blocks flowing in rows, otherwise
    // the see-all course placeholder of seven; then four teacher rows and four lecture cards.
    void thePlaceholderMirrorsTheRows_data() {
        QTest::addColumn<bool>("wide");
        QTest::newRow("wide") << true;
        QTest::newRow("narrow") << false;
    }
    void thePlaceholderMirrorsTheRows() {
        QFETCH(bool, wide);
        AccountPagesFixture f;
        const auto narrowAgain = qScopeGuard([] { isLargeScreen = false; });
        isLargeScreen = wide;
        f.host->window()->resize(wide ? 1000 : 390, 900);
        open(f, favourites(1, 1, 1));
        auto* placeholder = f.find<QWidget>(QStringLiteral("FavoritesLoading"));
        QVERIFY(placeholder);
        auto* cards = placeholder->findChild<QWidget*>(QStringLiteral("favoritesLoadingCards"));
        auto* column = placeholder->findChild<QWidget*>(QStringLiteral("SeeAllCoursesLoading"));
        QCOMPARE(cards != nullptr, wide);
        QCOMPARE(column != nullptr, !wide);
        if (wide)
            QCOMPARE(cards->findChildren<AppLoading*>().size(), 10);
        else
            QCOMPARE(column->findChildren<AppLoading*>().size(), 7);
        QCOMPARE(placeholder->findChildren<QWidget*>(QStringLiteral("TeacherWidetLoading")).size(), 4);
        QCOMPARE(placeholder->findChildren<QWidget*>(QStringLiteral("LectureWidgetLoading")).size(), 4);
        QTRY_VERIFY(loaded());
    }

    // On a wide window the course cards flow in rows; otherwise each card has a row of its own.
    void courseCardsFlowInRowsOnlyOnAWideWindow_data() {
        QTest::addColumn<bool>("wide");
        QTest::newRow("wide") << true;
        QTest::newRow("narrow") << false;
    }
    void courseCardsFlowInRowsOnlyOnAWideWindow() {
        QFETCH(bool, wide);
        AccountPagesFixture f;
        const auto narrowAgain = qScopeGuard([] { isLargeScreen = false; });
        isLargeScreen = wide;
        f.host->window()->resize(wide ? 1000 : 390, 900);
        open(f, favourites(4, 0, 0));
        QTRY_VERIFY(loaded());
        // Cards side by side share a top and differ in their left edge; cards under one another
        // differ in their tops.
        const auto sideBySide = [] {
            const QList<CourseWidget*> cards = tab(0)->findChildren<CourseWidget*>();
            for (CourseWidget* a : cards)
                for (CourseWidget* b : cards)
                    if (a != b && a->mapTo(tab(0), QPoint()).y() == b->mapTo(tab(0), QPoint()).y() &&
                        a->mapTo(tab(0), QPoint()).x() != b->mapTo(tab(0), QPoint()).x())
                        return true;
            return false;
        };
        const auto rowsOfCards = [] {
            QSet<int> tops;
            for (CourseWidget* card : tab(0)->findChildren<CourseWidget*>())
                tops.insert(card->mapTo(tab(0), QPoint()).y());
            return int(tops.size());
        };
        QCOMPARE(rowsIn<CourseWidget>(0), 4);
        if (wide) {
            QTRY_VERIFY(sideBySide());
        } else {
            QTRY_COMPARE(rowsOfCards(), 4);
            QVERIFY(!sideBySide());
        }
    }

    // Each empty state's button puts the see-all list in the favourites page's place: courses from
    // the courses and the lectures tabs, teachers from the teachers tab.
    void emptyStatesReplaceThePageWithASeeAllList_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("courses");
        QTest::newRow("courses") << 0 << "Courses" << true;
        QTest::newRow("teachers") << 1 << "\"Teachers’ Guide\"" << false;
        QTest::newRow("lectures") << 2 << "Courses" << true;
    }
    void emptyStatesReplaceThePageWithASeeAllList() {
        QFETCH(int, tab);
        QFETCH(QString, title);
        QFETCH(bool, courses);
        AccountPagesFixture f;
        open(f, favourites(0, 0, 0));
        QTRY_VERIFY(loaded());
        const int depth = engine::navigator().depth();
        f.find<QTabBar>(QStringLiteral("favoritesTabs"))->setCurrentIndex(tab);
        auto* empty = qobject_cast<NoItemsWidget*>(::tab(tab));
        QVERIFY(empty && empty->button());
        empty->button()->click();
        QTRY_COMPARE(engine::navigator().currentRoute(), QStringLiteral("/SeeAll"));
        QCOMPARE(engine::navigator().depth(), depth);
        QCOMPARE(engine::navigator().arguments().toList(), (QVariantList{title, courses, false}));
    }

    // A failed load ends the placeholder with why and a retry, which loads again.
    void aFailedLoadSaysWhyAndRetries_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("why");
        QTest::newRow("refused") << "refused"
                                 << "Sign in first";
        QTest::newRow("lost connection") << "lost"
                                         << "No Internet connection";
        QTest::newRow("a list missing") << "unreadable"
                                        << "Something went wrong";
    }
    void aFailedLoadSaysWhyAndRetries() {
        QFETCH(QString, reply);
        QFETCH(QString, why);
        AccountPagesFixture f;
        f.signInAs(QStringLiteral("tok-1"));
        if (reply == u"lost")
            f.server.on(QStringLiteral("favorites"), ScriptedReply::dropped());
        else
            f.server.on(
                QStringLiteral("favorites"),
                ScriptedReply::json(200, reply == u"refused"
                                             ? R"({"success":false,"message":"Sign in first","data":null})"
                                             : R"({"success":true,"message":"","data":{"courses":[]}})"));
        engine::detach(nullptr, engine::navigator().pushNamed(QStringLiteral("/Favorites")));
        QTRY_VERIFY(f.find<QLabel>(QStringLiteral("favoritesError")));
        QCOMPARE(f.find<QLabel>(QStringLiteral("favoritesError"))->text(), why);
        QVERIFY(!f.find<QWidget>(QStringLiteral("FavoritesLoading")));
        f.server.on(QStringLiteral("favorites"), ScriptedReply::json(200, favourites(1, 0, 0)));
        f.find<QAbstractButton>(QStringLiteral("favoritesRetry"))->click();
        QTRY_VERIFY(loaded());
        QCOMPARE(rowsIn<CourseWidget>(0), 1);
    }

    // A heart sends one request however often it is pressed while it runs; the row leaves only
    // when the server says the course is no favourite any more, and otherwise the list is read again.
    void aHeartFollowsTheServersAnswer_data() {
        QTest::addColumn<int>("isFavorite");
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<int>("listReads");
        QTest::newRow("taken out") << 0 << 1 << 1;
        QTest::newRow("still a favourite on the server") << 1 << 2 << 2;
    }
    void aHeartFollowsTheServersAnswer() {
        QFETCH(int, isFavorite);
        QFETCH(int, rowsAfter);
        QFETCH(int, listReads);
        AccountPagesFixture f;
        open(f, favourites(2, 0, 0));
        QTRY_VERIFY(loaded());
        // The toggle's answer, then the list as the server holds it when it is read again.
        const QByteArray toggled =
            R"({"success":true,"message":"","data":{"is_favorite":)" + QByteArray::number(isFavorite) + "}}";
        f.server.on(QStringLiteral("favorites"),
                    QList<ScriptedReply>{ScriptedReply::json(200, toggled),
                                         ScriptedReply::json(200, favourites(2, 0, 0))});
        auto* heart = tab(0)->findChildren<CourseWidget*>().first()->findChild<QAbstractButton*>(
            QStringLiteral("courseCardHeart"));
        QVERIFY(heart);
        heart->click();
        heart->click();
        const auto sent = [&f](const char* method) {
            int count = 0;
            for (const auto& request : f.server.requestsTo(QStringLiteral("favorites")))
                count += request.method == method;
            return count;
        };
        QTRY_VERIFY(sent("POST") == 1 && !engine::isBusy());
        QTRY_COMPARE(sent("GET"), listReads);
        QTRY_COMPARE(rowsIn<CourseWidget>(0), rowsAfter);
        QCOMPARE(sent("POST"), 1);
        QCOMPARE(f.server.requestsTo(QStringLiteral("favorites")).last().method == "GET", listReads == 2);
    }
};

QTEST_MAIN(TestFavoritesPage)
#include "tst_favorites_page.moc"
