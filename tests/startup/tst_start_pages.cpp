// The first-run wizard and the update page as a user drives them: the three levels and the language
// as they are stored, the language switch, and where "Download Now" and "Skip" lead.
#include "engine/async/detach.h"
#include "startup_fixture.h"

#include "Controller/home_controller.h"
#include "Controller/keep_registered.h"
#include "Controller/main_controller.h"
#include "Controller/my_drawer_controller.h"
#include "pages/Initial/initial_settings.h"
#include "pages/Initial/versioning.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>

using testing::ScriptedReply;
using testing::StartupFixture;

namespace {

// Looks only at the page the navigator shows now and gives null when there is no page or no match,
// so callers can poll it while a page is still being drawn. isVisibleTo(page) leaves out buttons
// hidden inside the page, whether or not the window itself is on screen.
QAbstractButton* button(const QString& name) {
    QWidget* page = engine::navigator().currentPage();
    if (!page)
        return nullptr;
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
        if (b->accessibleName() == name && b->isVisibleTo(page))
            return b;
    return nullptr;
}

// Compares the whole text of each label, hidden ones included. A page has to be open already.
bool showsLabel(const QString& text) {
    QWidget* page = engine::navigator().currentPage();
    for (QLabel* l : page->findChildren<QLabel*>())
        if (l->text() == text)
            return true;
    return false;
}

// Opens the wizard and waits for its first tile, named in the language the wizard is drawn in.
void openWizard(StartupFixture& f, const QString& firstTile = QStringLiteral("University")) {
    // The reply is scripted and both controllers are registered before the navigation starts.
    f.server.on(QStringLiteral("sections"), ScriptedReply::json(200, StartupFixture::sectionsReply()));
    registerOrKeep<HomeController>();
    registerOrKeep<MyDrawerController>();
    // The navigation is started and not waited for; the check below runs the event loop until the
    // tile appears.
    engine::detach(nullptr, engine::navigator().clearAndOpen(QStringLiteral("/InitialSettings")));
    QTRY_VERIFY(button(firstTile));
}

// Collects the addresses the system browser is asked to open.
class Browser : public QObject {
    Q_OBJECT
public:
    // The handler is called by its name, "open", through the meta-object, so open() has to stay a
    // slot. Only https addresses come here; other schemes are not routed to this object.
    Browser() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    // The handler is set for the whole process, so it is taken down before the next test row runs.
    ~Browser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

} // namespace

// Each private slot is a test, run once for each row that the slot of the same name ending in
// _data adds. Every test builds its own StartupFixture and sets the program's globals, such as
// currentRoleId or sessionToken, before it opens the page that depends on them.
class StartPages : public QObject {
    Q_OBJECT

private slots:
    void wizardStoresTheThreeLevels_data() {
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("third");
        QTest::newRow("three steps, student")
            << QStringList{"University", "Kuwait University", "Science"} << 3 << "/home"
            << "{\"title\":{\"ar\":\"علوم\",\"en\":\"Science\"},\"id\":112}";
        // Only two taps here: the third level has a single entry, so it is taken without a tap,
        // and the record expected on disk is that entry, Business with id 121.
        QTest::newRow("one third level commits at once, teacher")
            << QStringList{"University", "GUST"} << 2 << "/HomePageTeacher"
            << "{\"title\":{\"ar\":\"إدارة\",\"en\":\"Business\"},\"id\":121}";
    }
    void wizardStoresTheThreeLevels() {
        QFETCH(QStringList, taps);
        QFETCH(int, role);
        QFETCH(QString, route);
        QFETCH(QString, third);
        StartupFixture f;
        currentRoleId = role;
        openWizard(f);
        for (const QString& tap : taps) {
            // The tiles of a step appear some time after the tap on the step before, so each one
            // is waited for.
            QTRY_VERIFY2(button(tap), qPrintable(tap));
            button(tap)->click();
            if (tap == taps.first()) // the first level is in use at once, before it is stored
                QCOMPARE(sectionData.id, std::optional<qint64>(1));
            // Nothing may reach the disk while levels are still being chosen. After the last tap
            // the write may or may not have happened yet, so that tap is let through.
            QVERIFY(f.storage->getFromDisk(QStringLiteral("sectionData")).isNull() || tap == taps.last());
        }
        // The route is the only thing waited for. The three records must be on disk by the time it
        // changes, which is why the checks after it do not poll.
        QTRY_COMPARE(f.route(), route);
        QCOMPARE(f.storage->getFromDisk(QStringLiteral("sectionData")).toString(),
                 QString::fromUtf8("{\"title\":{\"ar\":\"جامعة\",\"en\":\"University\"},\"id\":1}"));
        QCOMPARE(f.storage->getFromDisk(QStringLiteral("subjectData")).toString(), third);
        // This is a substring check, so an id that merely begins with 1, such as 11 or 12, matches
        // too. That lets one check serve both rows.
        QVERIFY(f.storage->getFromDisk(QStringLiteral("unvData"))
                    .toString()
                    .contains(QStringLiteral("\"id\":1")));
        // The record in memory must agree with the stored one: the expected text is parsed and its
        // English title compared, "Science" in the first row.
        QCOMPARE(subjectData.title.en,
                 models::SelectedSections::fromJson(*models::JsonValue::parse(third.toUtf8())).title.en);
    }

    void secondLevelWithoutThirdListOpensAnEmptyStep() {
        StartupFixture f;
        openWizard(f);
        button(QStringLiteral("School"))->click();
        QTRY_VERIFY(button(QStringLiteral("Grade 12")));
        button(QStringLiteral("Grade 12"))->click();
        // The tile going away is the sign that the wizard has moved to the third step. The route
        // stays the same and no subject is stored, so Back can still return to the second level.
        QTRY_VERIFY(!button(QStringLiteral("Grade 12")));
        QCOMPARE(f.route(), QStringLiteral("/InitialSettings"));
        QVERIFY(f.storage->getFromDisk(QStringLiteral("subjectData")).isNull());
        button(QStringLiteral("Back"))->click();
        QTRY_VERIFY(button(QStringLiteral("Grade 12")));
    }

    void languageSwitchesAtOnceAndIsStoredTwice() {
        StartupFixture f;
        f.server.on(QStringLiteral("guest/change_language"),
                    ScriptedReply::json(200, "{\"success\":true,\"message\":\"\",\"data\":null}"));
        openWizard(f);
        auto* language = engine::navigator().currentPage()->findChild<QComboBox*>(QStringLiteral("language"));
        QVERIFY(language);
        QVERIFY(!language->accessibleName().isEmpty());
        QCOMPARE(language->currentIndex(), 0);
        // QComboBox emits activated only for a choice by the user, not when code sets the index,
        // so the signal is sent directly to play that choice.
        emit language->activated(1);
        QTRY_VERIFY(button(QString::fromUtf8("جامعة")));
        QVERIFY(showsLabel(QString::fromUtf8("أهلا بكم في فاسك")));
        // The same value is expected in both stores, the fixture's storage and its second one.
        QCOMPARE(f.storage->getFromDisk(QStringLiteral("lang")), QVariant(QStringLiteral("ar")));
        QCOMPARE(f.second->values.value(QStringLiteral("lang")), QVariant(QStringLiteral("ar")));
        QCOMPARE(f.app->lang().language(), QLocale::Arabic);
        // The sections list and the language change make two requests. Waiting for both first
        // means the count below is not taken too early.
        QVERIFY(f.server.waitForRequests(2));
        QCOMPARE(f.server.requestsTo(QStringLiteral("guest/change_language")).size(), 1);
    }

    // The language box shows the language the wizard is drawn in, on a first run too (nothing
    // stored yet), and an arrow key switches it as a choice from its list does.
    void languageBoxShowsTheShownLanguageAndArrowsSwitchIt_data() {
        QTest::addColumn<QString>("stored"); // empty: a first run
        QTest::addColumn<bool>("arabic");    // the language the wizard is drawn in
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("tile"); // the first level's tile afterwards
        QTest::newRow("first run") << "" << false << int(Qt::Key_Down) << QString::fromUtf8("جامعة");
        QTest::newRow("English stored") << "en" << false << int(Qt::Key_Down) << QString::fromUtf8("جامعة");
        QTest::newRow("Arabic stored") << "ar" << true << int(Qt::Key_Up) << "University";
    }
    // Each row starts in one language, checks the box's index against it (0 English, 1 Arabic),
    // then presses one arrow key and expects the other language's tile and index.
    void languageBoxShowsTheShownLanguageAndArrowsSwitchIt() {
        QFETCH(QString, stored);
        QFETCH(bool, arabic);
        QFETCH(int, key);
        QFETCH(QString, tile);
        StartupFixture f;
        f.server.on(QStringLiteral("guest/change_language"),
                    ScriptedReply::json(200, "{\"success\":true,\"message\":\"\",\"data\":null}"));
        // A first run has no language key at all, so the key is removed rather than set to an
        // empty text.
        if (stored.isEmpty())
            f.second->values.remove(QStringLiteral("lang"));
        else
            f.second->values.insert(QStringLiteral("lang"), stored);
        if (arabic) // as the program switches: the texts and the records' names together
            f.app->setLang(QLocale(QLocale::Arabic, QLocale::Kuwait));
        openWizard(f, arabic ? QString::fromUtf8("جامعة") : QStringLiteral("University"));
        auto* language = engine::navigator().currentPage()->findChild<QComboBox*>(QStringLiteral("language"));
        QVERIFY(language);
        QCOMPARE(language->currentIndex(), arabic ? 1 : 0);
        language->setFocus();
        // On a closed box Down goes to the next entry and Up to the one before: 0 to 1 from
        // English, 1 to 0 from Arabic.
        QTest::keyClick(language, Qt::Key(key));
        QTRY_VERIFY(button(tile));
        QCOMPARE(language->currentIndex(), arabic ? 0 : 1);
    }

    void guestIsOfferedSignIn_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("offered");
        QTest::newRow("guest") << "" << true;
        QTest::newRow("signed in") << "T-1" << false;
    }
    void guestIsOfferedSignIn() {
        QFETCH(QString, token);
        QFETCH(bool, offered);
        StartupFixture f;
        sessionToken = token;
        openWizard(f);
        // openWizard has already waited for the first tile, so the page is drawn and a missing
        // button means it is not offered.
        QCOMPARE(button(QStringLiteral("Login/Register")) != nullptr, offered);
        if (offered) {
            button(QStringLiteral("Login/Register"))->click();
            QTRY_COMPARE(f.route(), QStringLiteral("/Login"));
        }
    }

    void downloadOpensOnlyAnHttpsLink_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("opened");
        QTest::newRow("https") << "https://example.org/vask.dmg" << 1;
        QTest::newRow("http") << "http://example.org/vask.dmg" << 0;
        QTest::newRow("none") << "" << 0;
    }
    void downloadOpensOnlyAnHttpsLink() {
        QFETCH(QString, link);
        QFETCH(int, opened);
        StartupFixture f;
        Browser browser;
        // With isRequired at 1 the page must not show Skip; the next test sets 0 and waits for
        // that button.
        registerOrKeep<MainController>()->isRequired = models::JsonValue(1);
        directDownloadLink = link;
        engine::detach(this, engine::navigator().clearAndOpen(QStringLiteral("/Versioning")));
        QTRY_VERIFY(button(QStringLiteral("Download Now")));
        QVERIFY(!button(QStringLiteral("Skip")));
        button(QStringLiteral("Download Now"))->click();
        // No waiting is needed: QDesktopServices calls the handler within the click.
        QCOMPARE(browser.opened.size(), opened);
    }

    void skipGoesOnByChoiceAndRole_data() {
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("route");
        QTest::newRow("teacher with a choice") << true << 2 << "/HomePageTeacher";
        QTest::newRow("student with a choice") << true << 3 << "/home";
        QTest::newRow("teacher without a choice") << false << 2 << "/InitialSettings";
    }
    void skipGoesOnByChoiceAndRole() {
        QFETCH(bool, complete);
        QFETCH(int, role);
        QFETCH(QString, route);
        StartupFixture f;
        // Skip can lead to the wizard or to a home page, so the sections reply and the controllers
        // are ready before the update page opens.
        f.server.on(QStringLiteral("sections"), ScriptedReply::json(200, StartupFixture::sectionsReply()));
        registerOrKeep<HomeController>();
        registerOrKeep<MyDrawerController>();
        registerOrKeep<MainController>()->isRequired = models::JsonValue(0);
        currentRoleId = role;
        for (auto* level : {&sectionData, &unvData, &subjectData}) {
            // The id is 1 in every row and only the English title changes, so it is the title, not
            // the id, that tells a finished choice from a missing one.
            level->title.en = complete ? QStringLiteral("x") : QString();
            level->id = 1;
        }
        engine::detach(this, engine::navigator().clearAndOpen(QStringLiteral("/Versioning")));
        QTRY_VERIFY(button(QStringLiteral("Skip")));
        button(QStringLiteral("Skip"))->click();
        QTRY_COMPARE(f.route(), route);
    }
};

// The moc file is included below because classes with Q_OBJECT are defined in this .cpp.
QTEST_MAIN(StartPages)
#include "tst_start_pages.moc"
