// The student's side menu: the entries each visitor sees, the summary's name, coins and status, what
// each entry, the status pill and the link banner open.
#include "settings_fixture.h"

#include "constants/app_state.h"
#include "pages/DrawerPages/drawer_page.h"
#include "widgets/drawer_item.h"
#include "widgets/tap_frame.h"

#include <QAbstractButton>
#include <QLabel>

using testing::ScriptedReply;
using testing::SettingsFixture;

namespace {

// The side menu on its own page, as the home's drawer holds it.
DrawerPage* openMenu() {
    // The page is taken from the navigator right after the push. If something else is on top the
    // cast gives null, and so does the function.
    engine::detach(nullptr, engine::navigator().push<DrawerPage>([] { return new DrawerPage; }));
    auto* page = qobject_cast<DrawerPage*>(engine::navigator().currentPage());
    // Its entries come on the turn after it is made.
    if (!page || !QTest::qWaitFor([page] { return page->isVisible() && !page->entries().isEmpty(); }))
        return nullptr;
    return page;
}

// Keeps the order of the entries, so comparing with an expected list checks the order too.
QStringList keysOf(const DrawerPage* page) {
    QStringList keys;
    for (DrawerItem* item : page->entries())
        keys << item->titleKey();
    return keys;
}

// Sends the click straight to the middle of this widget, which must not be null.
void tap(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

// Each test makes its own SettingsFixture and opens the menu through openMenu. Where a test needs
// a visitor, flags or a banner from the start, it sets them before that call; one test signs in
// afterwards to see the open menu change.
class SideMenu : public QObject {
    Q_OBJECT

private slots:
    void theEntriesFollowWhoIsLooking_data() {
        QTest::addColumn<QString>("visitor");
        QTest::addColumn<bool>("live");
        QTest::addColumn<bool>("redirected");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("named"); // the name block, else the "Login" button
        QTest::addColumn<bool>("status");
        // The eight entries of a signed-in student. The other lists are parts of this one in the
        // same order.
        const QStringList all{"QR Scan",    "Subscriptions", "Billing",  "Wallet",
                              "Contact Us", "Favorites",     "Settings", "help center"};
        const QStringList guest{"Contact Us", "Settings", "help center"};
        QTest::newRow("guest") << "guest" << true << false << guest << false << false;
        QTest::newRow("guest, server not live") << "guest" << false << false << guest << false << false;
        QTest::newRow("student") << "student" << true << false << all << true << true;
        // Without a live server the student loses Subscriptions, Billing and Wallet, and the
        // status with them, but keeps the name block.
        QTest::newRow("student, server not live")
            << "student" << false << false
            << QStringList{"QR Scan", "Contact Us", "Favorites", "Settings", "help center"} << true << false;
        // After the redirect Subscriptions and Favorites go, while Billing, Wallet and the status
        // stay.
        QTest::newRow("student after the home redirect")
            << "student" << true << true
            << QStringList{"QR Scan", "Billing", "Wallet", "Contact Us", "Settings", "help center"} << true
            << true;
        // Signed in, but the home has not loaded the summary yet: shown as a guest's.
        QTest::newRow("home not yet loaded") << "unloaded" << true << false << guest << false << false;
    }
    void theEntriesFollowWhoIsLooking() {
        QFETCH(QString, visitor);
        QFETCH(bool, live);
        QFETCH(bool, redirected);
        QFETCH(QStringList, entries);
        QFETCH(bool, named);
        QFETCH(bool, status);
        SettingsFixture f;
        if (visitor == u"student")
            f.signInWith(SettingsFixture::noura());
        // Sets the session token alone, with no summary, so a menu that judged by the token would
        // wrongly show the student's entries.
        if (visitor == u"unloaded")
            sessionToken = QStringLiteral("S-7");
        serverIsLive = live;
        homeRedirectDone = redirected;
        DrawerPage* page = openMenu();
        QVERIFY(page);
        QCOMPARE(keysOf(page), entries);
        auto* name = page->findChild<QLabel*>(QStringLiteral("drawerName"));
        QCOMPARE(name != nullptr, named);
        // The name block and the "Login" button exclude each other: exactly one of them must
        // exist.
        QCOMPARE(page->findChild<QAbstractButton*>(QStringLiteral("drawerLogin")) != nullptr, !named);
        if (named) {
            QCOMPARE(name->text(), QStringLiteral("Noura Al-Sabah"));
            QVERIFY(
                page->findChild<QLabel*>(QStringLiteral("drawerPhone"))->text().contains(u"+965 55512345"));
        }
        // One column covers the pill, the coins and the edit icon, which come and go together. A
        // student on a server that is not live has a name but none of the three.
        QCOMPARE(page->findChild<TapFrame*>(QStringLiteral("drawerStatus")) != nullptr, status);
        QCOMPARE(page->findChild<TapFrame*>(QStringLiteral("drawerCoins")) != nullptr, status);
        QCOMPARE(page->findChild<QWidget*>(QStringLiteral("drawerEdit")) != nullptr, status);
        for (DrawerItem* item : page->entries())
            QVERIFY(!item->accessibleName().isEmpty());
    }

    // The menu follows a summary that comes while it is open.
    void theMenuFollowsASummaryThatComesWhileOpen() {
        SettingsFixture f;
        DrawerPage* page = openMenu();
        // A guest's three entries, which grow to the student's eight once the summary is in.
        QCOMPARE(keysOf(page).size(), 3);
        f.signInWith(SettingsFixture::noura());
        // The entries are read afresh on each try, so no pointer to an earlier entry is kept while
        // the menu changes.
        QTRY_COMPARE(keysOf(page).size(), 8);
        QTRY_VERIFY(page->findChild<QLabel*>(QStringLiteral("drawerName")));
    }

    // Every entry, the coins, the edit icon and the "Login" button open their page by name over the
    // home.
    void eachEntryOpensItsPageByName_data() {
        QTest::addColumn<QString>("entry"); // a title key, or an object name
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("route");
        // The routes are compared with their case: "/wallet" and "/setting" begin with a small
        // letter, unlike the others.
        QTest::newRow("QR Scan") << "QR Scan" << true << "/QRScan";
        QTest::newRow("Subscriptions") << "Subscriptions" << true << "/Subscriptions";
        QTest::newRow("Billing") << "Billing" << true << "/Billing";
        QTest::newRow("Wallet") << "Wallet" << true << "/wallet";
        QTest::newRow("Contact Us") << "Contact Us" << true << "/ContactUs";
        QTest::newRow("Favorites") << "Favorites" << true << "/Favorites";
        QTest::newRow("Settings") << "Settings" << true << "/setting";
        QTest::newRow("help center") << "help center" << true << "/HelpCenter";
        QTest::newRow("guest's Settings") << "Settings" << false << "/setting";
        QTest::newRow("coins") << "drawerCoins" << true << "/TotalCoins";
        QTest::newRow("edit") << "drawerEdit" << true << "/Profile";
        QTest::newRow("Login") << "drawerLogin" << false << "/Login";
    }
    void eachEntryOpensItsPageByName() {
        QFETCH(QString, entry);
        QFETCH(bool, signedIn);
        QFETCH(QString, route);
        SettingsFixture f;
        if (signedIn)
            f.signInWith(SettingsFixture::noura());
        DrawerPage* page = openMenu();
        // Tries the entry as an object name first, which finds "drawerCoins", "drawerEdit" and
        // "drawerLogin". The loop then looks for it among the title keys, as with "Wallet", and a
        // match there takes precedence.
        QWidget* target = page->findChild<QWidget*>(entry);
        for (DrawerItem* item : page->entries())
            if (item->titleKey() == entry)
                target = item;
        QVERIFY(target);
        tap(target);
        QTRY_COMPARE(f.route(), route);
        QCOMPARE(engine::navigator().depth(), 3); // over the menu's page, which stays
    }

    // The status pill: the debts tab when the summary says the student is in debt, the upcoming tab
    // otherwise; its colour is the summary's, orange for any colour it does not know.
    void theStatusPillOpensTheTabOfTheDebt_data() {
        QTest::addColumn<QJsonValue>("toDebt");
        QTest::addColumn<QString>("color");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("shown");
        QTest::newRow("in debt, green") << QJsonValue(1) << "green" << 1 << "#27ae60";
        QTest::newRow("no debt, red") << QJsonValue(0) << "red" << 2 << "#ff0000";
        // Only the value 1 counts as debt: 3 leads to tab 2, just as 0 does.
        QTest::newRow("another value, orange") << QJsonValue(3) << "orange" << 2 << "#f88b25";
        // An undefined value stands for a summary without the key. Blue is a colour that the menu
        // does not know, so the orange #f88b25 is expected.
        QTest::newRow("absent, blue") << QJsonValue(QJsonValue::Undefined) << "blue" << 2 << "#f88b25";
    }
    void theStatusPillOpensTheTabOfTheDebt() {
        QFETCH(QJsonValue, toDebt);
        QFETCH(QString, color);
        QFETCH(int, tab);
        QFETCH(QString, shown);
        SettingsFixture f;
        QJsonObject summary = SettingsFixture::noura();
        // The key is taken out first and put back only when the row has a value, so the absent
        // case really sends a summary without it.
        summary.remove("to_debt");
        if (!toDebt.isUndefined())
            summary.insert("to_debt", toDebt);
        summary.insert("color", color);
        f.signInWith(summary);
        DrawerPage* page = openMenu();
        auto* text = page->findChild<QLabel*>(QStringLiteral("drawerStatusText"));
        QVERIFY(text);
        QCOMPARE(text->text(), QStringLiteral("Active"));
        // The case is ignored because a hex colour may be written in either. On failure the whole
        // style sheet is printed.
        QVERIFY2(text->styleSheet().contains(shown, Qt::CaseInsensitive), qPrintable(text->styleSheet()));
        tap(page->findChild<TapFrame*>(QStringLiteral("drawerStatus")));
        QTRY_COMPARE(f.route(), QString(RouteName::billing));
        // The tab travels as the argument of the billing route, as an int.
        QCOMPARE(engine::navigator().arguments(), QVariant(tab));
    }

    // The banner shows only for "1", and only a web address with a host leaves the application.
    void theLinkBannerOpensOnlyWebAddresses_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("banner");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "1"
                               << "https://vask.test/pages/open-day" << true << true;
        QTest::newRow("http") << "1"
                              << "http://vask.test/open" << true << true;
        QTest::newRow("script") << "1"
                                << "javascript:alert(1)" << true << false;
        QTest::newRow("file") << "1"
                              << "file:///etc/passwd" << true << false;
        // With three slashes the address has a web scheme but an empty host, so the banner shows
        // and the tap opens nothing.
        QTest::newRow("no host") << "1"
                                 << "https:///open-day" << true << false;
        QTest::newRow("blank") << "1"
                               << "" << true << false;
        QTest::newRow("spaces around") << "1"
                                       << "  https://vask.test/a  " << true << true;
        QTest::newRow("not shown") << "0"
                                   << "https://vask.test/a" << false << false;
        // The flag is compared as text, so "true" does not count as "1".
        QTest::newRow("true is not 1") << "true"
                                       << "https://vask.test/a" << false << false;
        QTest::newRow("never said") << ""
                                    << "https://vask.test/a" << false << false;
    }
    void theLinkBannerOpensOnlyWebAddresses() {
        QFETCH(QString, shown);
        QFETCH(QString, url);
        QFETCH(bool, banner);
        QFETCH(bool, opened);
        SettingsFixture f;
        // The three values are set before the menu is made, so it is built with them.
        drawerLinkShown = shown;
        drawerLinkTitle = QStringLiteral("Open day");
        drawerLinkUrl = url;
        DrawerPage* page = openMenu();
        auto* link = page->findChild<TapFrame*>(QStringLiteral("drawerLink"));
        QCOMPARE(link != nullptr, banner);
        // Without a banner there is nothing to tap, and the row ends here.
        if (!link)
            return;
        QCOMPARE(link->accessibleName(), QStringLiteral("Open day"));
        tap(link);
        // Read right after the tap, so the address must be opened or turned down within the click.
        QCOMPARE(f.opened.size(), opened ? 1 : 0);
        // For the row with spaces around the address this also shows that they were removed, since
        // the host is read correctly.
        if (opened)
            QCOMPARE(f.opened.first().host(), QStringLiteral("vask.test"));
    }
};

// Makes the QApplication and runs the slots; the moc include below serves the Q_OBJECT class
// declared in this source file.
QTEST_MAIN(SideMenu)
#include "tst_side_menu.moc"
