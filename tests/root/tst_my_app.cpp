/*
 * Starts the application's root object inside the test process and checks what it leaves behind:
 * the answer to a close request, the look, the language, the stored window size and the pages that
 * stay open. Each test builds its own root::Fixture, whose destructor resets the global navigator,
 * registry and language state, so that tests don't see each other's. Stored values and globals
 * that start-up reads must be set before start(). Pages and sheets may appear only in a later turn
 * of the event loop, so most checks come after processEvents() or a polling QTRY macro.
 */
#include "engine/async/detach.h"
#include "root_fixture.h"

#include "core/log_capture.h"

#include "app_controller.h"
#include "widgets/are_you_sure_exit_bottom_sheet.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

// QLocale compares the territory as well as the language, so Arabic for another country would not
// equal the constant below.
const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale arabic(QLocale::Arabic, QLocale::Kuwait);

// A page that shows one translated text, and a field the user typed into.
class ProbePage : public QWidget {
public:
    // No language event comes at construction, so the first text is set here by hand.
    ProbePage() {
        auto* layout = new QVBoxLayout(this);
        label = new QLabel(this);
        field = new QLineEdit(this);
        field->setAccessibleName(QStringLiteral("Field"));
        layout->addWidget(label);
        layout->addWidget(field);
        retranslate();
    }
    // Looks the text up again at each call. The accessible name is a copy of the label's text and
    // would stay in the old language if it were not set along with it.
    void retranslate() {
        label->setText(Translation::translate(QStringLiteral("Follow")));
        label->setAccessibleName(label->text());
    }
    QLabel* label;
    QLineEdit* field;

protected:
    // Only the label is renewed; the field keeps what was typed. The base class gets the event in
    // either case, so the widget's own handling still runs.
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LanguageChange)
            retranslate();
        QWidget::changeEvent(event);
    }
};

// Exists only to be missing from the registry; its name is what the last test looks for in the
// log.
class Unregistered : public engine::Controller {};

} // namespace

class TestMyApp : public QObject {
    Q_OBJECT

private slots:
    void closeRequestOpensTheExitSheetAndKeepsTheWindowOpen() {
        root::Fixture process;
        testing::LogCapture log;
        process.start();

        // QWidget::close() returns false when the close event was refused. The request is turned
        // down at once, and the sheet is looked for only after the events have run.
        QVERIFY(!process.window()->close());
        QCoreApplication::processEvents();

        QVERIFY(process.window()->isVisible());
        QVERIFY(log.anyContains(QStringLiteral("setWindowShouldCloseHandler")));
        QVERIFY(engine::navigator().isOverlayOpen());
        QVERIFY(engine::navigator().currentPage()->findChild<AreYouSureExitBottomSheet*>());
    }

    // Close requests that come one after another, before the first sheet is answered, show one.
    void quickCloseRequestsShowOneExitSheet() {
        root::Fixture process;
        testing::LogCapture log;
        process.start();

        // The first two requests come with no event loop turn between them, so the second arrives
        // before any queued work of the first has run. The third comes after the events, when the
        // sheet is already open. Both cases must leave one sheet.
        QVERIFY(!process.window()->close());
        QVERIFY(!process.window()->close());
        QCoreApplication::processEvents();
        QVERIFY(!process.window()->close());
        QCoreApplication::processEvents();

        // Counts the sheets under the window, since an open overlay alone would not tell one sheet
        // from two stacked ones.
        QCOMPARE(process.window()->findChildren<AreYouSureExitBottomSheet*>().size(), 1);
        QVERIFY(engine::navigator().isOverlayOpen());
        // Once it is answered, the next request opens it again.
        engine::navigator().back();
        // Going back may delete the sheet only some turns later, so the count is polled until it
        // reaches 0. Asking again earlier could find the old sheet still there.
        QTRY_COMPARE(process.window()->findChildren<AreYouSureExitBottomSheet*>().size(), 0);
        QVERIFY(!process.window()->close());
        QCoreApplication::processEvents();
        QCOMPARE(process.window()->findChildren<AreYouSureExitBottomSheet*>().size(), 1);
    }

    void theLightThemeIsTheApplicationsLook() {
        root::Fixture process;
        testing::LogCapture quiet;
        process.start();

        const AppTheme theme = AppTheme::light();
        QCOMPARE(theme.fontFamily, QStringLiteral("Nunito"));
        QCOMPARE(theme.primary, QColor(0xF8, 0x8B, 0x25));
        QCOMPARE(theme.onPrimary, QColor(Qt::white));
        // rgb() leaves out the alpha, so the colour and its opacity of 0.8 are compared apart; the
        // float comparison allows for rounding.
        QCOMPARE(theme.secondary.rgb(), QColor(0x00, 0x73, 0xFA).rgb());
        QCOMPARE(theme.secondary.alphaF(), 0.8f);
        QCOMPARE(theme.onSecondary, QColor(Qt::black));
        QCOMPARE(theme.error, QColor(0xB0, 0x00, 0x20));
        QCOMPARE(theme.onError, QColor(Qt::white));
        QCOMPARE(theme.background, QColor(Qt::white));
        QCOMPARE(theme.onBackground, QColor(Qt::black));
        QCOMPARE(theme.hint, QColor(0x66, 0x66, 0x66));
        QCOMPARE(theme.tabIndicator, QColor(0x43, 0x5D, 0xA5));
        QCOMPARE(theme.tabUnselected, QColor(0x33, 0x35, 0x34));
        QCOMPARE(theme.icon, QColor(Qt::black));
        QCOMPARE(theme.scaffoldBackground, QColor(Qt::white));

        // From here on the check is of what start() applied to the application, not of the theme's
        // values.
        const QPalette palette = QApplication::palette();
        QCOMPARE(palette.color(QPalette::Highlight), theme.primary);
        QCOMPARE(palette.color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(palette.color(QPalette::PlaceholderText), theme.hint);
        QVERIFY(QApplication::font().families().contains(QStringLiteral("Nunito")));
        // The tab indicator's colour, 0x43 0x5D 0xA5, as it is written in the style sheet.
        QVERIFY(qApp->styleSheet().contains(QStringLiteral("#435da5")));
    }

    // The client's texts follow the language; the toolkit's own locale and direction do not.
    void localeIsTheClientsLanguageWithEnglishForTheToolkit() {
        root::Fixture process;
        testing::LogCapture quiet;
        // Must come before start(), which opens the stores through setUp() when nobody has done so
        // yet.
        process.preferences->setValue(QStringLiteral("lang"), QStringLiteral("ar"));
        process.start();

        // The bare code "ar" becomes Arabic for Kuwait, while the default QLocale below stays
        // English and the layout runs left to right.
        QCOMPARE(MyApp::locale(), arabic);
        QCOMPARE(MyApp::supportedLocales(), QList<QLocale>{english});
        QCOMPARE(MyApp::fallbackLocale(), QStringLiteral("ar_AR"));
        QCOMPARE(QLocale(), english);
        QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
    }

    void aLanguageChangeRedrawsTextsAndKeepsTheStack() {
        root::Fixture process;
        testing::LogCapture quiet;
        process.start();
        // Filled by the page builders when the navigator runs them, and null until then, so
        // processEvents() has to come before their first use.
        ProbePage* first = nullptr;
        ProbePage* second = nullptr;
        engine::detach(this, engine::navigator().pushPage(QStringLiteral("/First"),
                                                          [&] { return first = new ProbePage(); }));
        engine::detach(this, engine::navigator().pushPage(QStringLiteral("/Second"),
                                                          [&] { return second = new ProbePage(); }));
        QCoreApplication::processEvents();
        // Typed text is the probe for a rebuilt page: a new page would come up with an empty
        // field.
        second->field->setText(QStringLiteral("typed"));
        QCOMPARE(second->label->text(), QStringLiteral("Follow"));

        Translation::changeLocale(QStringLiteral("ar"));
        QCoreApplication::processEvents();

        // The page shown at start plus the two pushed here. Comparing the page's pointer as well
        // shows that it is the same object and not a fresh one under the same route.
        QCOMPARE(engine::navigator().depth(), 3);
        QCOMPARE(engine::navigator().currentRoute(), QStringLiteral("/Second"));
        QCOMPARE(engine::navigator().currentPage(), second);
        QCOMPARE(second->label->text(), QStringLiteral("متابعة"));
        // The page covered by the second one is translated too, so going back would not show the
        // old language.
        QCOMPARE(first->label->text(), QStringLiteral("متابعة"));
        QCOMPARE(second->field->text(), QStringLiteral("typed"));
        QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
    }

    // "typed" and "second" are the values expected afterwards in the two stores, and a null
    // QVariant stands for no value. The device's answer may use a hyphen or an underscore.
    void firstRunStoresTheDevicesLanguage_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<std::optional<QString>>("device");
        QTest::addColumn<QVariant>("typed");
        QTest::addColumn<QVariant>("second");
        const QVariant en(QStringLiteral("en"));
        const QVariant ar(QStringLiteral("ar"));
        const std::optional<QString> silent;
        QTest::newRow("en-GB") << QVariant() << std::optional(QStringLiteral("en-GB")) << en << en;
        QTest::newRow("ar_KW") << QVariant() << std::optional(QStringLiteral("ar_KW")) << ar << ar;
        // A language that is neither English nor Arabic is stored as "en" in the first store,
        // while the second one gets nothing.
        QTest::newRow("fr_FR: the typed store only")
            << QVariant() << std::optional(QStringLiteral("fr_FR")) << en << QVariant();
        QTest::newRow("no answer counts as en") << QVariant() << silent << en << en;
        // The device says English, but the stored "ar" wins and the second store is not written.
        QTest::newRow("a stored language stays")
            << ar << std::optional(QStringLiteral("en_US")) << ar << QVariant();
    }
    void firstRunStoresTheDevicesLanguage() {
        QFETCH(QVariant, stored);
        QFETCH(std::optional<QString>, device);
        QFETCH(QVariant, typed);
        QFETCH(QVariant, second);
        root::Fixture process;
        testing::LogCapture quiet;
        if (!stored.isNull())
            process.preferences->setValue(QStringLiteral("lang"), stored);
        process.setUp();
        // Read between setUp() and start(), with the stores open but the root object not yet run.
        // start() sees AppController registered and does not open the stores again.
        const QLocale before = MyApp::locale();

        process.start(device);

        QCOMPARE(process.preferences->value(QStringLiteral("lang")), typed);
        QCOMPARE(process.second->value(QStringLiteral("lang")), second);
        // The detected language shows from the next start on.
        QCOMPARE(MyApp::locale(), before);
    }

    void preferredLanguagesAreOnlyPrinted_data() {
        QTest::addColumn<std::optional<QStringList>>("languages");
        QTest::addColumn<QString>("line");
        QTest::newRow("listed") << std::optional(
                                       QStringList{QStringLiteral("de-DE"), QStringLiteral("en-US")})
                                << QStringLiteral("de-DE, en-US");
        QTest::newRow("none") << std::optional<QStringList>()
                              << QStringLiteral("unable to get preferred languages");
    }
    void preferredLanguagesAreOnlyPrinted() {
        QFETCH(std::optional<QStringList>, languages);
        QFETCH(QString, line);
        root::Fixture process;
        testing::LogCapture log;
        // The device's locale is the same in both rows, so only the list of languages can change
        // the printed line.
        process.start(QStringLiteral("en_US"), languages);
        QVERIFY(log.lines.contains(line));
    }

    void theFirstFrameRecordsTheWindowSize_data() {
        QTest::addColumn<std::optional<QSizeF>>("locked");
        // The same size the fixture gives its window.
        QTest::newRow("known") << std::optional(QSizeF(600, 900));
        QTest::newRow("not yet known") << std::optional<QSizeF>();
    }
    void theFirstFrameRecordsTheWindowSize() {
        QFETCH(std::optional<QSizeF>, locked);
        root::Fixture process;
        testing::LogCapture quiet;
        // Set after the fixture is built and before start(). The fixture's destructor clears it
        // again, so a size can't carry over into the next row.
        lockedWindowSize = locked;
        process.start();

        const QVariant height = process.preferences->value(QStringLiteral("sizeDesktopWindowsheight"));
        const QVariant width = process.preferences->value(QStringLiteral("sizeDesktopWindowswidth"));
        // With a known size of 600 by 900, height and width are stored under separate keys as 900
        // and 600. Without one both keys stay unset, rather than holding a zero.
        if (locked) {
            QCOMPARE(height, QVariant(900.0));
            QCOMPARE(width, QVariant(600.0));
        } else {
            QVERIFY(height.isNull());
            QVERIFY(width.isNull());
        }
    }

    void startUpLeavesHeartsMonitorAndSplashInPlace() {
        root::Fixture process;
        testing::LogCapture quiet;
        // These globals are not reset by the fixture, so artboards left by an earlier test could
        // otherwise meet the wait below before this start-up has loaded its own.
        heartArtboardFavourite.reset();
        heartArtboardPlain.reset();
        process.start();

        QTRY_VERIFY(heartArtboardFavourite && heartArtboardPlain);
        QVERIFY(heartArtboardFavourite->hasStateMachine());
        QVERIFY(heartArtboardPlain->hasStateMachine());
        // The favourite and the plain heart must be different drawings, not one loaded twice.
        QVERIFY(heartArtboardFavourite->svg() != heartArtboardPlain->svg());

        QVERIFY(engine::registry().isRegistered<ConnectionManagerController>());
        // Compared by class name, which QCOMPARE checks as text and not as a pointer.
        QCOMPARE(engine::navigator().currentPage()->metaObject()->className(), "Splash");

        // Registered under the home page: closing a page leaves the monitor in place.
        engine::detach(
            this, engine::navigator().pushPage(QStringLiteral("/Probe"), [] { return new ProbePage(); }));
        // Closes the probe page, so that whatever was registered for it is let go before the
        // registry is asked again.
        engine::navigator().back();
        QCoreApplication::processEvents();
        QVERIFY(engine::registry().isRegistered<ConnectionManagerController>());
    }

    void statusRepliesOpenTheKitsDialogs() {
        root::Fixture process;
        testing::LogCapture quiet;
        process.start();

        // Goes through a global presenter that the fixture clears at its end. The overlay is
        // checked without running events, so the dialog has to open within this call.
        presentStatusDialog(432, {});
        QVERIFY(engine::navigator().isOverlayOpen());
    }

    // A route whose page needs a controller that nobody registered stays where it was.
    void aPageWithoutItsControllerIsNotOpened() {
        root::Fixture process;
        testing::LogCapture log;
        process.start();
        // Gives the failing push a page to fall back on, so staying put can be told from ending up
        // on the first page.
        engine::detach(
            this, engine::navigator().pushPage(QStringLiteral("/Probe"), [] { return new ProbePage(); }));
        QCoreApplication::processEvents();

        engine::detach(this,
                       engine::navigator().pushPage(QStringLiteral("/NeedsController"), []() -> QWidget* {
                           // The lookup fails inside the builder, before there is a page to
                           // return, and the push has to end there without leaving a half-opened
                           // route.
                           engine::registry().find<Unregistered>();
                           return new ProbePage();
                       }));
        QCoreApplication::processEvents();

        QCOMPARE(engine::navigator().currentRoute(), QStringLiteral("/Probe"));
        // The page shown at start and the first probe; a failed push that still took a place would
        // make it 3.
        QCOMPARE(engine::navigator().depth(), 2);
        // The log has to name both the route and the missing class, since nothing on screen tells
        // why the page did not open.
        QVERIFY(log.anyContains(QStringLiteral("/NeedsController")));
        QVERIFY(log.anyContains(QStringLiteral("Unregistered")));
    }
};

// Creates a QApplication, which the widgets, the palette and the style sheet checked above need.
QTEST_MAIN(TestMyApp)
#include "tst_my_app.moc"
