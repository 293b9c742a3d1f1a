// The notifications history against a scripted server: the two groups, the bell's counter, the
// empty state, failed loads, the date line and the sheet of a long message.
#include "discovery_fixture.h"

#include "Controller/keep_registered.h"
#include "Controller/notification_controller.h"
#include "binding/notification_binding.h"
#include "engine/async/detach.h"
#include "engine/window/window_manager.h"
#include "pages/student/notifications/notification_bottom_sheet.h"
#include "pages/student/notifications/notifications_history.h"
#include "pages/student/notifications/notifications_loading.h"
#include "pages/student/notifications/notifications_widget.h"
#include "widgets/app_loading.h"
#include "widgets/kit_pages.h"
#include "widgets/my_appbar.h"
#include "widgets/no_items_widget.h"
#include "widgets/title_widget.h"

#include "support/rebuild_counter.h"

#include <QScopeGuard>

using testing::DiscoveryFixture;
using testing::envelope;
using testing::ScriptedReply;

namespace {

// The texts are joined into the JSON as they are, without escaping, so they must not contain a
// quotation mark or a backslash.
QByteArray item(const QByteArray& date, const QByteArray& message, const QByteArray& from) {
    return "{\"date\":\"" + date + "\",\"message\":\"" + message + "\",\"from\":\"" + from + "\"}";
}

// Each argument is a comma-separated run of items. An empty one gives an empty list, not a missing
// key: history("", "") holds "new":[] and "recent":[].
QByteArray history(const QByteArray& fresh, const QByteArray& recent) {
    return envelope(true, "{\"new\":[" + fresh + "],\"recent\":[" + recent + "]}");
}

// Asked of the navigator at each use, so it follows every push. It can be null, which rows() and
// settled() allow for.
QWidget* page() {
    return engine::navigator().currentPage();
}

QList<NotificationsWidget*> rows() {
    return page() ? page()->findChildren<NotificationsWidget*>() : QList<NotificationsWidget*>{};
}

// True for any page without placeholders, not just a loaded history. Tests therefore join it with
// a check that a request went out or that the controller has stopped loading.
bool settled() {
    return page() && !page()->findChild<NotificationsLoading*>();
}

} // namespace

// The bell's counter is a global and not part of the fixture, so the tests that check it give it a
// value other than zero first.
class TestNotificationsHistory : public QObject {
    Q_OBJECT

private slots:
    void showsNewAndRecentAndResetsTheCounter() {
        DiscoveryFixture f;
        f.signInAs(QStringLiteral("tok-1"));
        // Any value but zero would do; it makes the later zero the work of opening the page.
        notificationCount = 5;
        f.server.on(QStringLiteral("user/notifications"),
                    ScriptedReply::json(
                        200, history(item("2023-03-05T15:45:00.000000Z", "Lecture one is up", "Ahmad") + "," +
                                         item("2023-03-04T09:05:00Z", "New coupon", "Vask"),
                                     item("2023-02-01T12:00:00Z", "Order paid", "Vask"))));
        engine::detach(this, engine::navigator().pushNamed(QStringLiteral("/NotificationsHistory")));
        // Right after the push and without waiting: the placeholders have to be there from the
        // first moment, not once the request is under way.
        QVERIFY(page()->findChild<NotificationsLoading*>());
        QVERIFY(f.server.waitForRequests(1));
        // Checked before the list is waited for, since the counter is not tied to the rows being
        // shown.
        QCOMPARE(notificationCount.value(), 0);
        QTRY_VERIFY(settled());

        const QList<NotificationsWidget*> shown = rows();
        // Two new rows and one recent row. The checks by index below rely on the new group coming
        // first and on each group keeping the server's order.
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0]->messageLabel()->accessibleName(), QStringLiteral("Lecture one is up"));
        QCOMPARE(shown[0]->dateLabel()->text(), QStringLiteral("05 Mar 2023 ,3:45 PM"));
        QCOMPARE(shown[0]->fromLabel()->text(), QStringLiteral("'Ahmad'"));
        QCOMPARE(shown[1]->messageLabel()->accessibleName(), QStringLiteral("New coupon"));
        QCOMPARE(shown[2]->messageLabel()->accessibleName(), QStringLiteral("Order paid"));
        QVERIFY(page()->findChild<TitleWidget*>(QStringLiteral("headerNew")));
        QVERIFY(page()->findChild<TitleWidget*>(QStringLiteral("headerRecent")));

        // One plain request with the user's token: no paging, no levels.
        const auto requests = f.server.requestsTo(QStringLiteral("user/notifications"));
        // Ends the test here when nothing was recorded, before the first element is read.
        QVERIFY(!requests.isEmpty());
        QVERIFY(requests[0].rawQuery.isEmpty());
        QCOMPARE(requests[0].header("Authorization"), QByteArray("Bearer tok-1"));
    }

    void groupsAndEmptyState_data() {
        QTest::addColumn<QByteArray>("fresh");
        QTest::addColumn<QByteArray>("recent");
        QTest::addColumn<bool>("newHeader");
        QTest::addColumn<bool>("recentHeader");
        QTest::addColumn<bool>("empty");
        // The same item is used in either group, so a row differs from the next only in where the
        // item stands.
        const QByteArray one = item("2023-03-05T15:45:00Z", "Hello", "Vask");
        QTest::newRow("only recent") << QByteArray() << one << false << true << false;
        QTest::newRow("only new") << one << QByteArray() << true << false << false;
        QTest::newRow("both empty") << QByteArray() << QByteArray() << false << false << true;
    }
    void groupsAndEmptyState() {
        QFETCH(QByteArray, fresh);
        QFETCH(QByteArray, recent);
        QFETCH(bool, newHeader);
        QFETCH(bool, recentHeader);
        QFETCH(bool, empty);
        DiscoveryFixture f;
        f.signInAs(QStringLiteral("tok-1"));
        f.server.on(QStringLiteral("user/notifications"), ScriptedReply::json(200, history(fresh, recent)));
        engine::detach(this, engine::navigator().pushNamed(QStringLiteral("/NotificationsHistory")));
        // The request is asked for as well, because the absence of placeholders alone would also
        // hold for a page that has not begun to load.
        QTRY_VERIFY(settled() && !f.server.requests().isEmpty());
        QTRY_VERIFY(!engine::registry().find<NoificationController>()->isLoading);
        QCOMPARE(page()->findChild<TitleWidget*>(QStringLiteral("headerNew")) != nullptr, newHeader);
        QCOMPARE(page()->findChild<TitleWidget*>(QStringLiteral("headerRecent")) != nullptr, recentHeader);
        auto* none = page()->findChild<NoItemsWidget*>(QStringLiteral("noNotifications"));
        QCOMPARE(none != nullptr, empty);
        // The empty state is a plain message here; it must not offer an action.
        if (none)
            QVERIFY(!none->button());
    }

    // A failed load ends the placeholders: a refused one shows what the controller held, a
    // transport failure says why.
    void aFailedLoadEndsThePlaceholders_data() {
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("error"); // empty: the empty state
        QTest::newRow("refused") << false << "";
        QTest::newRow("offline") << true << "No Internet connection";
    }
    void aFailedLoadEndsThePlaceholders() {
        QFETCH(bool, offline);
        QFETCH(QString, error);
        DiscoveryFixture f;
        f.signInAs(QStringLiteral("tok-1"));
        notificationCount = 3;
        // The refusal is a 200 answer with "success" false, so it tests the reading of the body
        // and not of the HTTP status.
        f.server.on(QStringLiteral("user/notifications"),
                    ScriptedReply::json(200, envelope(false, "null", "Not now")));
        if (offline)
            f.goOffline();
        engine::detach(this, engine::navigator().pushNamed(QStringLiteral("/NotificationsHistory")));
        // The longer limit, 20 seconds instead of the macro's usual 5, leaves time for the offline
        // row to give up.
        QTRY_VERIFY_WITH_TIMEOUT(settled() && !engine::registry().find<NoificationController>()->isLoading,
                                 20000);
        // Opening the history clears the counter even when the load fails, so it does not wait for
        // a good answer.
        QCOMPARE(notificationCount.value(), 0);
        auto* message = page()->findChild<QLabel*>(QStringLiteral("notificationsError"));
        // A missing label reads as an empty text, which is what the refused row expects.
        QCOMPARE(message ? message->text() : QString(), error);
        // The error line and the empty state exclude each other: a page with a reason to show must
        // not also claim that there are no notifications.
        QCOMPARE(page()->findChild<NoItemsWidget*>(QStringLiteral("noNotifications")) != nullptr,
                 error.isEmpty());
        // The server's own message goes to the snack bar, while the page itself shows the empty
        // state.
        if (!offline)
            QCOMPARE(engine::currentSnackBar(), QStringLiteral("Not now"));
    }

    // The load answers its failure in the controller's state, never as an exception to the page.
    void aFailedLoadIsTheControllersState_data() { aFailedLoadEndsThePlaceholders_data(); }
    void aFailedLoadIsTheControllersState() {
        QFETCH(bool, offline);
        QFETCH(QString, error);
        DiscoveryFixture f;
        f.signInAs(QStringLiteral("tok-1"));
        f.server.on(QStringLiteral("user/notifications"),
                    ScriptedReply::json(200, envelope(false, "null", "Not now")));
        if (offline)
            f.goOffline();
        const auto controller = registerOrKeep<NoificationController>();
        // Left over from an imagined earlier load. The refused row expects an empty error, so the
        // new load has to clear this one and not just skip setting its own.
        controller->loadError = QStringLiteral("stale");
        testing::await(controller->getNotifications());
        QCOMPARE(controller->loadError.value(), error);
        QVERIFY(!controller->isLoading);
    }

    // The placeholders shimmer inside the rebuilt body: no change of what it shows, no rebuild.
    void placeholdersShimmerWithoutARebuild() {
        DiscoveryFixture f;
        f.signInAs(QStringLiteral("tok-1"));
        // The reply does not come, which keeps the page on its placeholders for the whole wait.
        f.server.on(QStringLiteral("user/notifications"), ScriptedReply::stalled());
        engine::detach(nullptr, engine::navigator().pushNamed(QStringLiteral("/NotificationsHistory")));
        QVERIFY(f.server.waitForRequests(1));
        // A QPointer turns null when its widget is deleted. Its second check at the end therefore
        // proves that this very widget lasted, not that a new one took its place.
        const QPointer<NotificationsLoading> placeholders = page()->findChild<NotificationsLoading*>();
        QVERIFY(placeholders);
        // Starts counting once the request has gone out, so the first build of the body is left
        // out of the count.
        testing::RebuildCounter rebuilds(page()->findChild<QWidget*>(QStringLiteral("notificationsBody")));
        QTest::qWait(1500); // a full sweep of the shimmer, and then some
        QCOMPARE(rebuilds.removed(), 0);
        QVERIFY(placeholders);
    }

    // Seven bars of an eighth of the window each are more than the room under the app bar: they
    // stand one under another at their size, none drawn over another.
    void placeholdersStandApart() {
        DiscoveryFixture f;
        f.signInAs(QStringLiteral("tok-1"));
        // The program's window keeps its size whatever its page would need.
        engine::windowManager()->setResizable(false);
        // A guard rather than a last statement, because a failing check returns from the slot
        // early and the window would stay locked for the tests that follow.
        const auto unlock = qScopeGuard([] { engine::windowManager()->setResizable(true); });
        f.server.on(QStringLiteral("user/notifications"), ScriptedReply::stalled());
        engine::detach(nullptr, engine::navigator().pushNamed(QStringLiteral("/NotificationsHistory")));
        QVERIFY(f.server.waitForRequests(1));
        QWidget* shown = page();
        // The layout has to have given the bars their final places before these are compared.
        QVERIFY(QTest::qWaitForWindowExposed(shown->window()));
        const QList<AppLoading*> bars = shown->findChildren<AppLoading*>();
        QCOMPARE(bars.size(), 7);
        // Maps each bar into the page's coordinates, so bars with different parents can be
        // compared.
        const auto place = [shown](const AppLoading* bar) {
            return QRect(bar->mapTo(shown, QPoint()), bar->size());
        };
        // Each pair is taken once: 7 bars make 21 pairs. Bars that merely touch pass, since
        // rectangles intersect only when they share a pixel.
        for (qsizetype i = 0; i < bars.size(); ++i) {
            QCOMPARE(bars[i]->height(), bars[0]->height());
            for (qsizetype j = i + 1; j < bars.size(); ++j)
                QVERIFY2(!place(bars[i]).intersects(place(bars[j])),
                         qPrintable(QStringLiteral("%1 and %2").arg(i).arg(j)));
        }
    }

    void theControllerStartsLoadingWithNeitherList() {
        NoificationController controller;
        QVERIFY(controller.isLoading);
        // Before the first answer both lists are absent, which is a different state from two lists
        // that came back empty.
        QVERIFY(!controller.notification.value().newItems);
        QVERIFY(!controller.notification.value().recent);
    }

    void theDateLine_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("shown");
        QTest::newRow("utc") << "en"
                             << "2023-03-05T15:45:00.000000Z"
                             << "05 Mar 2023 ,3:45 PM";
        // The clock time is shown as the server wrote it. Converted to UTC, this one would read
        // 12:45 PM.
        QTest::newRow("offset kept as given") << "en"
                                              << "2023-03-05T15:45:00+03:00"
                                              << "05 Mar 2023 ,3:45 PM";
        QTest::newRow("morning") << "en"
                                 << "2023-11-20T09:05:00Z"
                                 << "20 Nov 2023 ,9:05 AM";
        // The date line keeps its English month name and Latin digits when the interface is
        // Arabic.
        QTest::newRow("arabic interface") << "ar"
                                          << "2023-03-05T15:45:00Z"
                                          << "05 Mar 2023 ,3:45 PM";
        // A text that cannot be read as a date is shown unchanged, and an absent one stays empty,
        // so a bad value does not cost the row.
        QTest::newRow("not a date") << "en"
                                    << "yesterday"
                                    << "yesterday";
        QTest::newRow("absent") << "en"
                                << ""
                                << "";
    }
    void theDateLine() {
        QFETCH(QString, language);
        QFETCH(QString, date);
        QFETCH(QString, shown);
        DiscoveryFixture f;
        if (language == u"ar")
            Translation::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::Kuwait));
        QCOMPARE(NotificationsWidget::formatDate(date), shown);
    }

    // More than six words, counted as blanks plus one, open the whole text.
    void aLongMessageOpensInASheet_data() {
        // Blanks are counted, not words. "one  two three four five six" has six words but six
        // blanks, so it counts as 7 and opens. The last row has seven words but three blanks,
        // counts as 4 and stays closed.
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("sheet");
        QTest::newRow("five blanks") << "one two three four five six" << false;
        QTest::newRow("six blanks") << "one two three four five six seven" << true;
        QTest::newRow("double blanks count") << "one  two three four five six" << true;
        QTest::newRow("line breaks and tabs do not") << "one\ntwo\tthree four five six\nseven" << false;
    }
    void aLongMessageOpensInASheet() {
        QFETCH(QString, message);
        QFETCH(bool, sheet);
        DiscoveryFixture f;
        // The row needs a page to stand on, and the overlay a page to open over; a bare label
        // serves as both.
        engine::detach(this,
                       engine::navigator().push<QLabel>([] { return new QLabel(QStringLiteral("host")); }));
        auto* row = new NotificationsWidget(QStringLiteral("2023-03-05T15:45:00Z"), message,
                                            QStringLiteral("Vask"), page());
        // A child added to a parent that is already visible stays hidden until it is shown.
        row->show();
        QTest::mouseClick(row, Qt::LeftButton);
        // Read straight after the click, so the sheet has to open within the click itself.
        QCOMPARE(engine::navigator().isOverlayOpen(), sheet);
        if (sheet) {
            QWidget* top = engine::navigator().currentPage();
            // Searched from the window down, since the sheet need not be a child of the page it
            // covers.
            auto* body = top ? top->window()->findChild<NotificationBottomSheet*>() : nullptr;
            QVERIFY(body);
            // The sheet must carry the whole text, double blanks included.
            QCOMPARE(body->messageLabel()->accessibleName(), message);
        }
    }

    void theBellOpensTheHistory_data() {
        QTest::addColumn<bool>("teacher");
        QTest::newRow("student home") << false;
        QTest::newRow("teacher home") << true;
    }
    void theBellOpensTheHistory() {
        QFETCH(bool, teacher);
        DiscoveryFixture f;
        f.signInAs(QStringLiteral("tok-1"));
        f.server.on(QStringLiteral("user/notifications"), ScriptedReply::json(200, history("", "")));
        // A plain page stands in for either home, so the bar's own teacher argument is the one
        // thing that differs between the rows.
        engine::detach(this,
                       engine::navigator().push<QLabel>([] { return new QLabel(QStringLiteral("home")); }));
        // Declared after the fixture, so it is destroyed first and detaches itself from the page
        // before the fixture is taken down.
        MyAppbar bar({}, teacher, false, page());
        QAbstractButton* bell = nullptr;
        // The button is told apart by its accessible name; when no button carries it, the pointer
        // stays null and the check below ends the test.
        for (auto* button : bar.findChildren<QAbstractButton*>())
            if (button->accessibleName() == u"Notifications")
                bell = button;
        QVERIFY(bell);
        bell->click();
        QTRY_COMPARE(f.route(), QStringLiteral("/NotificationsHistory"));
        auto* history = qobject_cast<NotificationsHistory*>(page());
        QVERIFY(history);
        // The flag given to the bar has to travel through the route to the page that the bell
        // opens.
        QCOMPARE(history->isTeacher(), teacher);
        QTRY_VERIFY(!f.server.requestsTo(QStringLiteral("user/notifications")).isEmpty());
    }
};

QTEST_MAIN(TestNotificationsHistory)
#include "tst_notifications_history.moc"
