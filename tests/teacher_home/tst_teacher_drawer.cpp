// The teacher drawer over a page: its header and name as the profile summary loads, its entries (the
// notification centre only with activity), what each opens, and the pay link it builds.
#include "drawer_fixture.h"

#include "engine/overlay/side_drawer.h"
#include "pages/teacher/drawerPages/drawer_page_teacher.h"
#include "utils/pay_link.h"
#include "widgets/app_image.h"
#include "widgets/drawer_item.h"
#include "widgets/kit_support.h"
#include "widgets/my_pay_link_bottom_sheet.h"

#include <QBuffer>
#include <QImage>
#include <QSvgRenderer>

using testing::ScriptedReply;

namespace {

// Encodes a small real picture in memory, so the image widget has something it can decode. At 8 by
// 4 it has the header's proportions, twice as wide as high.
QByteArray png() {
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The drawer as the teacher home holds it: over the current page, opened.
struct OpenDrawer {
    // Needs a page already on top, so a test builds its DrawerFixture before this.
    OpenDrawer() {
        QWidget* home = engine::navigator().currentPage();
        // On screen, as the teacher home is when its logo is tapped.
        onScreen = QTest::qWaitFor([home] { return home->isVisible(); });
        drawer = new engine::SideDrawer(
            home, [] { return new DrawerPageTeacher; }, 1 / 1.4);
        drawer->open();
    }
    // Null if the drawer holds some other widget, so the header test verifies it before use.
    DrawerPageTeacher* page() const { return qobject_cast<DrawerPageTeacher*>(drawer->content()); }
    // Looks an entry up by its untranslated key, which works in any language. Hidden entries are
    // found as well, unlike in listed(), and an unknown key gives null.
    DrawerItem* entry(const QString& key) const {
        for (DrawerItem* item : page()->entries())
            if (item->titleKey() == key)
                return item;
        return nullptr;
    }
    // Keeps the drawer's own order and leaves out hidden entries, so one comparison covers both
    // order and visibility.
    QStringList listed() const {
        QStringList keys;
        for (DrawerItem* item : page()->entries())
            if (item->isVisibleTo(page()))
                keys << item->titleKey();
        return keys;
    }
    bool onScreen;
    engine::SideDrawer* drawer;
};

// The order matters: the entries test drops the last one to get the list without the notification
// centre, and its icon list follows the same sequence. A new entry has to be placed in both.
const QStringList allEntries{"My Pay link", "Billing", "Contact Us", "Profile", "Settings", "Not.Center"};

} // namespace

class TeacherDrawer : public QObject {
    Q_OBJECT

private slots:
    // Runs after every data row, so a picture cached in one row cannot stand in for a load in the
    // next.
    void cleanup() { AppImage::clearCache(); }

    void theHeaderAndNameFollowTheSummary_data() {
        QTest::addColumn<QByteArray>("summary"); // "%IMAGE%" stands for a picture the server has
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("payLink");
        QTest::newRow("not loaded") << QByteArray() << false << "" << false;
        QTest::newRow("no image") << QByteArray(R"({"id":7,"first_name":"Sara","last_name":"Ali"})") << false
                                  << "Sara Ali" << true;
        QTest::newRow("an image") << QByteArray(R"({"id":7,"first_name":"Sara","last_name":"Ali",)"
                                                R"("image":"%IMAGE%"})")
                                  << true << "Sara Ali" << true;
        // Without an id the image is ignored even though the server has it, and the pay link stays
        // disabled, while the name is still shown.
        QTest::newRow("an image but no id")
            << QByteArray(R"({"first_name":"Sara","last_name":"Ali","image":"%IMAGE%"})") << false
            << "Sara Ali" << false;
        // The name is the first name, a space and the last name, so a missing last name leaves the
        // space at the end: "Sara ".
        QTest::newRow("first name only")
            << QByteArray(R"({"id":7,"first_name":"Sara"})") << false << "Sara " << true;
        // The first name decides: without it nothing is shown, even though a last name is there.
        // The pay link depends on the id alone.
        QTest::newRow("last name only") << QByteArray(R"({"id":7,"last_name":"Ali"})") << false << "" << true;
    }
    // The drawer opens before the summary has loaded, as it may on the teacher home.
    void theHeaderAndNameFollowTheSummary() {
        QFETCH(QByteArray, summary);
        QFETCH(bool, picture);
        QFETCH(QString, name);
        QFETCH(bool, payLink);
        testing::DrawerFixture f;
        f.server.on(QStringLiteral("pics/me.png"),
                    ScriptedReply{.status = 200, .headers = {{"Content-Type", "image/png"}}, .body = png()});
        OpenDrawer open;
        DrawerPageTeacher* page = open.page();
        QVERIFY(page);
        const int headerHeight = px(kitW() / 2);
        // These checks describe the drawer before any summary: no picture, an empty name, a
        // disabled pay link and a header already at its full height.
        QVERIFY(!page->headerImage());
        QCOMPARE(page->header()->height(), headerHeight);
        QCOMPARE(page->nameLabel()->fullText(), QString());
        QVERIFY(!open.entry("My Pay link")->isEnabled());

        // The server's address is known only at run time, so the marker is replaced here. The row
        // without a summary skips the load and has to stay in its first state.
        if (!summary.isEmpty())
            f.loadSummary(
                summary.replace("%IMAGE%", f.server.url(QStringLiteral("pics/me.png")).toEncoded()));
        QTRY_COMPARE(page->nameLabel()->fullText(), name);
        QCOMPARE(page->nameLabel()->accessibleName(), name);
        if (picture) {
            // Two waits, because the image widget appears first and finishes its download later.
            QTRY_VERIFY(page->headerImage());
            QTRY_COMPARE(page->headerImage()->state(), AppImage::State::Loaded);
            QCOMPARE(page->headerImage()->size(), QSize(px(kitW()), px(kitW() / 2)));
        } else {
            QVERIFY(!page->headerImage());
        }
        // The height is the same with and without a picture, so the entries below do not move when
        // one arrives.
        QCOMPARE(page->header()->height(), headerHeight);
        QCOMPARE(open.entry("My Pay link")->isEnabled(), payLink);
        QVERIFY(f.server.unexpected().isEmpty());
    }

    void theEntriesInTheirOrder_data() {
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("listed");
        // The first five entries, which is all but Not.Center at the end.
        const QStringList withoutCentre = allEntries.mid(0, 5);
        QTest::newRow("with activity") << QByteArray(R"({"active_semesters":3})") << "en" << allEntries;
        QTest::newRow("without activity") << QByteArray(R"({"active_semesters":0})") << "en" << withoutCentre;
        // Only a count of 0 hides the notification centre. A reply without the field leaves it
        // showing, as before any reply.
        QTest::newRow("a home that does not say") << QByteArray("{}") << "en" << allEntries;
        QTest::newRow("without activity, in Arabic")
            << QByteArray(R"({"active_semesters":0})") << "ar" << withoutCentre;
    }
    void theEntriesInTheirOrder() {
        QFETCH(QByteArray, home);
        QFETCH(QString, language);
        QFETCH(QStringList, listed);
        testing::DrawerFixture f;
        Translation::setCurrentLocale(Translation::getLocaleFromLanguage(language));
        OpenDrawer open;
        QCOMPARE(open.listed(), allEntries); // nothing known yet: all of them

        // The row's text is placed unquoted into the reply as its data object, so it has to be
        // valid JSON itself.
        f.server.on(QStringLiteral("teacher/home"),
                    ScriptedReply::json(200, "{\"success\":true,\"message\":\"\",\"data\":" + home + "}"));
        testing::await(f.teacher->getHome());
        QTRY_COMPARE(open.listed(), listed);

        const QStringList icons{"mypaylink.svg",     "billing.svg", "contact.svg",
                                "profileDrawer.svg", "setting.svg", "notiCenter.svg"};
        // All six entries are returned even when the centre is hidden, so its icon and name are
        // checked in every row.
        const QList<DrawerItem*> entries = open.page()->entries();
        QCOMPARE(entries.size(), icons.size());
        // Icons are matched to entries by position, so both lists must keep the same order.
        for (qsizetype i = 0; i < entries.size(); ++i) {
            DrawerItem* item = entries.at(i);
            QCOMPARE(item->icon(), QStringLiteral("assets/images/") + icons.at(i));
            // Rendering the file catches an icon that is missing or broken, which comparing the
            // path alone would not.
            QVERIFY2(QSvgRenderer(assetPath(item->icon())).isValid(), qPrintable(item->icon()));
            QCOMPARE(item->accessibleName(), Translation::translate(item->titleKey()));
            // An Arabic name equal to its key would mean that the entry is shown untranslated.
            if (language == u"ar")
                QVERIFY2(item->accessibleName() != item->titleKey(), qPrintable(item->titleKey()));
        }
        QCOMPARE(open.page()->layoutDirection(), language == u"ar" ? Qt::RightToLeft : Qt::LeftToRight);
        // The locale holds for the whole process, so it is put back for the tests that follow.
        Translation::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void eachEntryOpensItsPage_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("hookSet");
        QTest::addColumn<QString>("route"); // the route on top afterwards
        QTest::addColumn<QString>("console");
        QTest::newRow("Billing") << "Billing" << false << "/BillingTeacher"
                                 << "";
        QTest::newRow("Profile") << "Profile" << false << "/TeacherDetailsPage"
                                 << "";
        QTest::newRow("Not.Center") << "Not.Center" << false << "/NotificationCenter"
                                    << "";
        QTest::newRow("Contact Us") << "Contact Us" << true << "/"
                                    << "";
        QTest::newRow("Settings") << "Settings" << true << "/"
                                  << "";
        QTest::newRow("Contact Us, no page yet") << "Contact Us" << false << "/"
                                                 << "no route for the contact page";
        QTest::newRow("Settings, no page yet") << "Settings" << false << "/"
                                               << "no route for the settings page";
    }
    void eachEntryOpensItsPage() {
        QFETCH(QString, entry);
        QFETCH(bool, hookSet);
        QFETCH(QString, route);
        QFETCH(QString, console);
        testing::DrawerFixture f;
        // Records which hook was called and with what flag, so a wrong hook and a second call both
        // show in the comparison.
        QList<std::pair<QString, bool>> hooks;
        // Stand-ins for the contact and settings pages, which do not exist yet; or none.
        if (hookSet) {
            kitPages().openContactUs = [&hooks](bool fromDrawer) { hooks.append({"contact", fromDrawer}); };
            kitPages().openSettings = [&hooks](bool fromDrawer) { hooks.append({"settings", fromDrawer}); };
        } else {
            // The hooks live in a shared object and may still be set from an earlier row, so they
            // are emptied to get the case without a page.
            kitPages().openContactUs = {};
            kitPages().openSettings = {};
        }
        OpenDrawer open;
        QVERIFY(open.onScreen);
        // The message has to be announced before the click. Qt Test then also fails the row if it
        // is never printed.
        if (!console.isEmpty())
            QTest::ignoreMessage(QtInfoMsg, qPrintable(console));
        DrawerItem* item = open.entry(entry);
        // A press and release at the entry's centre go the way a user's click does, which is why
        // the page had to be on screen first.
        QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());

        // Compared without waiting, so the route has to change within the click. A route of "/"
        // means that no page was pushed.
        QCOMPARE(f.route(), route);
        if (hookSet) {
            const QString hook =
                entry == u"Settings" ? QStringLiteral("settings") : QStringLiteral("contact");
            // Exactly one call, with true to say that it came from the drawer.
            QCOMPARE(hooks, (QList<std::pair<QString, bool>>{{hook, true}}));
        }
        // The drawer stays open under what it opened.
        QVERIFY(open.drawer->isOpen());
        // With another page on top the drawer's veil must not show above it. Going back has to
        // bring the veil up again, as the drawer was never closed.
        if (route != u"/") {
            QVERIFY(!open.drawer->veil()->isVisible());
            engine::navigator().back();
            QVERIFY(open.drawer->veil()->isVisible());
        }
        QVERIFY(f.server.unexpected().isEmpty());
    }

    // The pay-link entry builds the link of the loaded teacher and opens the sheet with it.
    void thePayLinkEntryOpensTheSheet() {
        testing::DrawerFixture f;
        OpenDrawer open;
        f.loadSummary(R"({"id":41,"first_name":"Sara","last_name":"Ali"})");
        DrawerItem* item = open.entry("My Pay link");
        // The entry is disabled until the summary brings an id, and a click on it before then
        // would do nothing.
        QTRY_VERIFY(item->isEnabled());
        QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());
        QVERIFY(engine::navigator().isOverlayOpen());
        // The sheet is sought among the children of the page the navigator now reports as current.
        auto* sheet = engine::navigator().currentPage()->findChild<MyPayLinkBottomSheet*>();
        QVERIFY(sheet);
        QCOMPARE(sheet->linkLabel()->fullText(), payLink(41).value());
        QVERIFY(open.drawer->isOpen());
        // Opening the sheet must not share anything by itself.
        QVERIFY(f.shared.isEmpty());
    }

    void thePayLink_data() {
        // A null variant is kept apart from an id of 0, so both can be tested, although neither
        // yields a link.
        QTest::addColumn<QVariant>("id");    // null: not known yet
        QTest::addColumn<QString>("origin"); // empty: the built-in one
        QTest::addColumn<QString>("appId");  // empty: the built-in one
        QTest::addColumn<QString>("link");   // empty: none
        QTest::newRow("the built-in host and app")
            << QVariant(qint64(7)) << ""
            << ""
            << "https://vask.page.link/?amv=0&apn=com.marlo.kelvo&ibi=com.marlo.zeph"
               "&link=https%3A%2F%2Fvask.page.link%2FPayToTeacher%3Fid%3D7";
        // This id is 2^53 + 1. Passed through a double it would come back ending in 992, so the
        // row shows that the id stays an integer all the way.
        QTest::newRow("an id beyond a double's digits")
            << QVariant(qint64(9007199254740993)) << ""
            << ""
            << "https://vask.page.link/?amv=0&apn=com.marlo.kelvo&ibi=com.marlo.zeph"
               "&link=https%3A%2F%2Fvask.page.link%2FPayToTeacher%3Fid%3D9007199254740993";
        // The port is kept and the path of the origin dropped. The & in the app identifier becomes
        // %26, since bare it would start a new query parameter. Only ibi follows the identifier;
        // apn stays the same.
        QTest::newRow("another host, with a port and a path, and another app")
            << QVariant(qint64(12)) << "http://127.0.0.1:8123/links/"
            << "org.example.pay&app"
            << "http://127.0.0.1:8123/?amv=0&apn=com.marlo.kelvo&ibi=org.example.pay%26app"
               "&link=http%3A%2F%2F127.0.0.1%3A8123%2FPayToTeacher%3Fid%3D12";
        QTest::newRow("no id yet") << QVariant() << ""
                                   << ""
                                   << "";
        QTest::newRow("an id of 0") << QVariant(qint64(0)) << ""
                                    << ""
                                    << "";
    }
    void thePayLink() {
        QFETCH(QVariant, id);
        QFETCH(QString, origin);
        QFETCH(QString, appId);
        QFETCH(QString, link);
        // Both settings are globals that payLink() reads, so they have to be set before the call.
        // An empty column stands for the built-in value.
        dynamicLinkOrigin = origin.isEmpty() ? builtInDynamicLinkOrigin() : QUrl(origin);
        mobileAppIdentifier = appId.isEmpty() ? builtInMobileAppIdentifier() : appId;
        const std::optional<qint64> teacherId =
            id.isNull() ? std::nullopt : std::optional<qint64>(id.value<qint64>());
        const std::optional<QString> built = payLink(teacherId);
        // Restored before the first comparison, because a failing QCOMPARE leaves the test at once
        // and would pass this row's host and app on to the next.
        dynamicLinkOrigin = builtInDynamicLinkOrigin();
        mobileAppIdentifier = builtInMobileAppIdentifier();
        // An absent link is compared as an empty string, which matches the rows that expect none.
        QCOMPARE(built.value_or(QString()), link);
        if (!built)
            return;
        // The inner link comes back whole, with the teacher's id.
        const QUrl inner(QUrlQuery(QUrl(*built)).queryItemValue(QStringLiteral("link"), QUrl::FullyDecoded));
        // The inner address is percent-encoded as one query value, so decoding it turns
        // "%3Fid%3D7" back into "?id=7" and it can be read as an address of its own.
        QCOMPARE(inner.path(), QStringLiteral("/PayToTeacher"));
        QCOMPARE(QUrlQuery(inner).queryItemValue(QStringLiteral("id")), QString::number(*teacherId));
    }
};

QTEST_MAIN(TeacherDrawer)
#include "tst_teacher_drawer.moc"
