/*
 * Exercises the kit's dialogs, bottom sheets and small views, either built directly as objects or
 * opened through the shared navigator. Tests that go through the navigator find the open widget
 * below the current page, click its buttons, then read the route, the depth or the overlay state.
 * Process-wide hooks, such as the one that ends the process and the one that opens web links, are
 * swapped for recorders, so their effects can be counted. Results that may arrive through the
 * event loop are polled with the QTRY macros, and the rest are compared at once.
 */
#include "engine/async/detach.h"
#include "kit_fixture.h"

#include "support/scripted_server.h"

#include "engine/store/file_key_value_store.h"
#include "services/local_storge.h"
#include "services/network_service/network_service.h"
#include "utils/safe_links.h"
#include "widgets/app_image.h"
#include "widgets/app_loading.h"
#include "widgets/are_you_sure_exit_bottom_sheet.h"
#include "widgets/custom_dialog.h"
#include "widgets/dash_line_view.h"
#include "widgets/delete_conformation.h"
#include "widgets/help_bottom_sheet.h"
#include "widgets/joined_active_class_widget.h"
#include "widgets/kit_support.h"
#include "widgets/my_divider.h"
#include "widgets/no_items_widget.h"
#include "widgets/status_dialogs.h"
#include "widgets/theme.h"

#include <QDesktopServices>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>

using engine::navigator;

namespace {

// The coloured runs of a rich-text label: [colour, text] for each fragment.
QStringList runs(const QLabel* label) {
    // QTextDocument parses the label's HTML the way a rich-text view does, so the tests compare
    // what would be drawn and not the markup. A fragment ends where the character format changes,
    // which gives one entry for each coloured run.
    QTextDocument document;
    document.setHtml(label->text());
    QStringList parts;
    // Blocks are paragraphs. Their fragments go into one flat list with no mark between
    // paragraphs, so a label of several paragraphs reads as one sequence.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Only the colour name is upper-cased, and one space separates it from the text. A run
            // that itself starts with a space therefore shows two: " payment" in green becomes
            // "#1DAB87  payment".
            parts << fragment.charFormat().foreground().color().name(QColor::HexRgb).toUpper() + u' ' +
                         fragment.text();
        }
    return parts;
}

} // namespace

// Slots ending in _data fill the table for the slot of the same name, which QtTest then runs once
// for each row.
class TestDialogsAndViews : public QObject {
    Q_OBJECT

    std::unique_ptr<kit::Fixture> fixture;

private slots:
    // QtTest calls this before each test function and again before each data row, so no row starts
    // with the fixture of the one before.
    void init() { fixture = std::make_unique<kit::Fixture>(); }
    // Runs after a failed test too. The old fixture is destroyed here, before init() builds the
    // next; assigning over it in init() would construct the new one while the old one was still
    // alive.
    void cleanup() { fixture.reset(); }

    void statusDialogsShowTheirTextsColoursAndHeader_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("icon");
        // The text's pixel size is 600 divided by this number, rounded: 14.8 gives 40.54, so 41,
        // and 16.6 gives 36.14, so 36.
        QTest::addColumn<double>("divisor");
        QTest::newRow("430") << 430 << QString()
                             << QStringList{"#333534 Go to the administration to complete",
                                            "#1DAB87  payment"}
                             << "assets/images/term_and_condition.svg" << 14.8;
        // An empty icon does not mean an empty circle: the test then expects a valid SvgView
        // there, in place of a view that carries an asset path.
        QTest::newRow("431") << 431 << QString()
                             << QStringList{"#333534 You are already ", "#1DAB87 joined",
                                            "#333534  this session"}
                             << "" << 14.8;
        QTest::newRow("432") << 432 << QString()
                             << QStringList{"#333534 You account is ", "#F27070 blocked",
                                            "#333534  Please pay all debts first"}
                             << "assets/images/error.svg" << 16.6;
        // The angle brackets check that a message is shown as plain characters. Put into the rich
        // text unescaped, "<now>" would be parsed as a tag and vanish from the run. The row also
        // shows that a message is enough to get a dialog for status 200.
        QTest::newRow("message") << 200 << QStringLiteral("Joined <now>")
                                 << QStringList{"#333534 Joined <now>"} << "" << 16.6;
    }
    void statusDialogsShowTheirTextsColoursAndHeader() {
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QStringList, texts);
        QFETCH(QString, icon);
        QFETCH(double, divisor);
        // The dialog is built without the navigator, so the test owns it. The unique_ptr also
        // frees it when a failing check returns early.
        std::unique_ptr<QWidget> widget(statusDialog(status, message));
        auto* dialog = qobject_cast<CustomDialog*>(widget.get());
        QVERIFY(dialog);
        auto* content = qobject_cast<JoinedActiveClassWidget*>(dialog->content());
        QVERIFY(content);
        auto* text = content->findChild<QLabel*>();
        QCOMPARE(runs(text), texts);
        QCOMPARE(text->font().pixelSize(), qRound(600 / divisor));
        QCOMPARE(text->font().weight(), QFont::Bold);
        QCOMPARE(content->doneButton()->text(), QStringLiteral("Done"));
        if (icon.isEmpty()) {
            // Checked on its own line first: QVERIFY returns on failure, so the static_cast below
            // is reached only with a real SvgView.
            QVERIFY(qobject_cast<SvgView*>(dialog->circleView()));
            QVERIFY(static_cast<SvgView*>(dialog->circleView())->isValid());
        } else {
            QCOMPARE(dialog->circleView()->property("asset").toString(), icon);
        }
        // The list must be empty; if it is not, its entries are joined into the failure message.
        QVERIFY2(kit::unnamed(dialog).isEmpty(), qPrintable(kit::unnamed(dialog).join(u' ')));
    }

    void otherStatusesWithoutAMessageHaveNoDialog() {
        QCOMPARE(statusDialog(200), nullptr);
        // showStatusDialog() reports whether it opened anything. The 431 case after it shows that
        // the overlay check can turn true, so the earlier "not open" means something.
        QCOMPARE(showStatusDialog(500), false);
        QVERIFY(!navigator().isOverlayOpen());
        QVERIFY(showStatusDialog(431));
        QVERIFY(navigator().isOverlayOpen());
    }

    void doneReplacesTheStackWithHome() {
        // Two routes are pushed first so that a depth of 1 at the end proves they were removed,
        // and not merely covered by the home page.
        kit::push({QStringLiteral("/Wallet"), QStringLiteral("/Page")});
        showStatusDialog(430);
        auto* content = navigator().currentPage()->findChild<JoinedActiveClassWidget*>();
        QVERIFY(content);
        content->doneButton()->click();
        kit::settle();
        QCOMPARE(navigator().currentRoute(), QStringLiteral("/home"));
        QCOMPARE(navigator().depth(), 1);
        QVERIFY(!navigator().isOverlayOpen());
    }

    void customDialogCircleHoldsIconOrHeader_data() {
        QTest::addColumn<bool>("showIcon");
        QTest::addColumn<bool>("withHeader");
        QTest::addColumn<QString>("holds");
        QTest::newRow("icon, header ignored") << true << true << "icon";
        QTest::newRow("header") << false << true << "header";
        QTest::newRow("no header: empty circle") << false << false << "nothing";
    }
    void customDialogCircleHoldsIconOrHeader() {
        QFETCH(bool, showIcon);
        QFETCH(bool, withHeader);
        QFETCH(QString, holds);
        auto* header = withHeader ? new QLabel(QStringLiteral("header")) : nullptr;
        if (header)
            header->setAccessibleName(header->text());
        CustomDialog dialog(QStringLiteral("assets/images/error.svg"), showIcon,
                            new QLabel(QStringLiteral("x")), header);
        QWidget* view = dialog.circleView();
        // Null must be tested first. In the row without a header both view and header are null, so
        // comparing them first would report "header" for an empty circle.
        const QString seen = !view            ? QStringLiteral("nothing")
                             : view == header ? QStringLiteral("header")
                                              : QStringLiteral("icon");
        QCOMPARE(seen, holds);
    }

    void deleteRunsTheActionAndClosesTheSheet_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("Delete") << true;
        QTest::newRow("cancel") << false;
    }
    void deleteRunsTheActionAndClosesTheSheet() {
        QFETCH(bool, confirm);
        int deleted = 0;
        // Shared with the coroutine, which may set the flag after a failing check has already left
        // this function.
        auto closed = std::make_shared<bool>(false);
        // The lambda captures nothing and takes its data as parameters. A coroutine copies its
        // parameters into its own frame, while captures stay in the lambda object, which is a
        // temporary here and is gone before the coroutine resumes.
        engine::detach(nullptr, [](std::shared_ptr<bool> done, int* count) -> QCoro::Task<> {
            auto sheet = navigator().showBottomSheet(
                [count] { return new DeleteConformation([count] { ++*count; }); });
            // Suspends until the sheet has closed, so the flag below stands for the end of the
            // sheet's task and not just for its disappearance from the screen.
            co_await sheet;
            *done = true;
        }(closed, &deleted));
        // Needs no wait: a QCoro task starts running at once, so the sheet has been requested by
        // the time detach() returns.
        auto* sheet = navigator().currentPage()->findChild<DeleteConformation*>();
        QVERIFY(sheet);
        QVERIFY2(kit::unnamed(sheet).isEmpty(), qPrintable(kit::unnamed(sheet).join(u' ')));
        (confirm ? sheet->deleteButton() : sheet->cancelButton())->click();
        // Compared straight after the click, so the action has to run inside it. The closing of
        // the task is polled below, because the waiting coroutine may resume only from the event
        // loop.
        QCOMPARE(deleted, confirm ? 1 : 0);
        QVERIFY(!navigator().isOverlayOpen());
        QTRY_VERIFY(*closed);
    }

    // The action pushes a page while the sheet is still being dealt with. Closing the sheet by
    // simply popping the top of the stack after the action would remove /Cart instead, and the
    // route check would fail.
    void deleteActionThatOpensAPageKeepsIt() {
        engine::detach(nullptr, navigator().showBottomSheet([] {
            return new DeleteConformation(
                [] { engine::detach(nullptr, navigator().pushNamed(QStringLiteral("/Cart"))); });
        }));
        navigator().currentPage()->findChild<DeleteConformation*>()->deleteButton()->click();
        QCOMPARE(navigator().currentRoute(), QStringLiteral("/Cart"));
    }

    void exitSheetYesFlushesBothStoresThenQuits() {
        auto second = std::make_shared<kit::CountingStore>();
        // The preferences store may already have been flushed before this point, so only the
        // difference from this count is compared.
        const int typedBefore = kit::preferences()->flushes;
        setLanguageStore(second);
        QList<int> ended;
        // Starts at -1 so that "the hook never ran" can be told from "the hook ran with no flush".
        int flushesAtEnd = -1;
        int typedFlushesAtEnd = -1;
        // Stands in for ending the process. The counters are read inside the hook, which proves
        // the order: a flush that came after the quit would leave 0 here and fail the comparison.
        kitPages().endProcess = [&](int code) {
            ended << code;
            flushesAtEnd = second->flushes;
            typedFlushesAtEnd = kit::preferences()->flushes - typedBefore;
        };
        kit::preferences()->setValue(QStringLiteral("lang"), QStringLiteral("ar"));
        engine::detach(this, navigator().showBottomSheet([] { return new AreYouSureExitBottomSheet; }));
        auto* sheet = navigator().currentPage()->findChild<AreYouSureExitBottomSheet*>();
        QVERIFY2(kit::unnamed(sheet).isEmpty(), qPrintable(kit::unnamed(sheet).join(u' ')));
        sheet->yesButton()->click();
        // The whole list is compared, so this asks for exit code 0 and also for a single call; two
        // calls would give {0, 0}.
        QTRY_COMPARE(ended, QList<int>{0});
        QCOMPARE(flushesAtEnd, 1);
        QCOMPARE(typedFlushesAtEnd, 1);
        QVERIFY(NetworkService::dropsReplies()); // nothing that comes back acts any more
        // The dropping of replies is a static switch and the language store is set globally, so
        // both are put back for the tests that run later in this process.
        NetworkService::answerRepliesAgain();
        setLanguageStore(nullptr);
    }

    void exitSheetNoOnlyCloses() {
        bool ended = false;
        kitPages().endProcess = [&](int) { ended = true; };
        engine::detach(this, navigator().showBottomSheet([] { return new AreYouSureExitBottomSheet; }));
        navigator().currentPage()->findChild<AreYouSureExitBottomSheet*>()->noButton()->click();
        QVERIFY(!navigator().isOverlayOpen());
        // Gives a quit that was queued rather than called directly the chance to run before the
        // test concludes that none happened.
        QCoreApplication::processEvents();
        QVERIFY(!ended);
    }

    void helpSheetShowsTitleOnlyWithHtmlFalse_data() {
        // Three states, not two: a value that is absent behaves like true, and only an explicit
        // false gives the title and the plain body.
        QTest::addColumn<std::optional<bool>>("html");
        QTest::addColumn<bool>("title");
        QTest::addColumn<int>("format");
        QTest::newRow("not given: body as HTML") << std::optional<bool>() << false << int(Qt::RichText);
        QTest::newRow("true: body as HTML") << std::optional<bool>(true) << false << int(Qt::RichText);
        QTest::newRow("false: title and plain body")
            << std::optional<bool>(false) << true << int(Qt::PlainText);
    }
    void helpSheetShowsTitleOnlyWithHtmlFalse() {
        QFETCH(std::optional<bool>, html);
        QFETCH(bool, title);
        QFETCH(int, format);
        HelpBottomSheet sheet(QStringLiteral("Attendance"), QStringLiteral("<b>Weekly</b> sessions"), html);
        QCOMPARE(sheet.titleLabel() != nullptr, title);
        QCOMPARE(int(sheet.bodyLabel()->textFormat()), format);
        // As HTML the accessible name loses its tags, so a screen reader hears "Weekly sessions".
        // As plain text the tags are visible characters and stay in the name.
        QCOMPARE(sheet.bodyLabel()->accessibleName(),
                 title ? QStringLiteral("<b>Weekly</b> sessions") : QStringLiteral("Weekly sessions"));
    }

    // The server's HTML on the sheet: a picture it names is not read, and a link leaves only as a
    // web address.
    void helpSheetHtmlLoadsNothingAndLeavesOnlyByWebLinks() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString picture = folder.filePath(QStringLiteral("tall.png"));
        // The picture has to exist and be readable, or the height check would pass merely because
        // the file was missing. At 900 pixels tall it would push the label's size hint to at least
        // that height if it were loaded.
        QImage tall(8, 900, QImage::Format_RGB32);
        tall.fill(Qt::red);
        QVERIFY(tall.save(picture));
        QStringList handed;
        // Records the addresses in place of opening a browser, and returns true as a successful
        // open would.
        webLinkOpener() = [&handed](const QUrl& url) {
            handed.append(url.toString());
            return true;
        };
        const QString body =
            QStringLiteral("<p>Lab</p><img src=\"%1\"><a href=\"https://example.com/a\">a</a>")
                .arg(QUrl::fromLocalFile(picture).toString());
        HelpBottomSheet sheet(QString(), body, true);
        QVERIFY2(sheet.bodyLabel()->sizeHint().height() < 900,
                 qPrintable(QString::number(sheet.bodyLabel()->sizeHint().height())));
        // With openExternalLinks on, QLabel opens links by itself and does not emit linkActivated,
        // so the filter behind that signal would be bypassed.
        QVERIFY(!sheet.bodyLabel()->openExternalLinks());
        // The signal is emitted by hand, first with a file address and then with a web address.
        // Only the second may reach the recorder, as the list comparison at the end requires.
        emit sheet.bodyLabel()->linkActivated(QUrl::fromLocalFile(picture).toString());
        emit sheet.bodyLabel()->linkActivated(QStringLiteral("https://example.com/a"));
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the hook holding a reference to the local list.
        webLinkOpener() = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
        QCOMPARE(handed, QStringList{QStringLiteral("https://example.com/a")});
    }

    void noItemsButtonUnlessHidden_data() {
        QTest::addColumn<bool>("hide");
        QTest::newRow("shown") << false;
        QTest::newRow("hidden") << true;
    }
    void noItemsButtonUnlessHidden() {
        QFETCH(bool, hide);
        int pressed = 0;
        NoItemsWidget view(QStringLiteral("assets/images/error.svg"), QStringLiteral("Nothing"),
                           QStringLiteral("Add a course"), QStringLiteral("Browse"), hide,
                           [&] { ++pressed; });
        QCOMPARE(view.button() != nullptr, !hide);
        // The count is the same in both rows: hiding the button takes away no label.
        QCOMPARE(view.findChildren<QLabel*>().size(), 3);
        QVERIFY2(kit::unnamed(&view).isEmpty(), qPrintable(kit::unnamed(&view).join(u' ')));
        if (!hide) {
            view.button()->click();
            QCOMPARE(pressed, 1);
        }
    }

    void dividerMetrics_data() {
        QTest::addColumn<bool>("thin");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("large");
        QTest::addColumn<double>("band");
        QTest::addColumn<double>("above");
        QTest::addColumn<double>("below");
        QTest::newRow("default, narrow") << false << false << false << 6.0 << 20.0 << 20.0;
        QTest::newRow("default, large") << false << false << true << 10.0 << 15.0 << 15.0;
        // Thin fixes the band at 5 for width 600 with or without large, while the space around it
        // still follows the other flags: compact gives 12 above and none below, large gives 15 on
        // both sides.
        QTest::newRow("thin and compact") << true << true << false << 5.0 << 12.0 << 0.0;
        QTest::newRow("thin, large") << true << false << true << 5.0 << 15.0 << 15.0;
    }
    void dividerMetrics() {
        QFETCH(bool, thin);
        QFETCH(bool, compact);
        QFETCH(bool, large);
        QFETCH(double, band);
        QFETCH(double, above);
        QFETCH(double, below);
        // The leading :: is required, because this slot has the same name as the free function and
        // hides it inside the class.
        const DividerMetrics m = ::dividerMetrics(600, thin, compact, large);
        QCOMPARE(m.band, band);
        QCOMPARE(m.above, above);
        // QCOMPARE allows doubles a small relative error, which shrinks to nothing at zero, so the
        // compact row's 0.0 has to be exact.
        QCOMPARE(m.below, below);
    }

    void dashLineSegments_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("large");
        QTest::addColumn<int>("segments");
        QTest::addColumn<double>("height");
        QTest::newRow("large 600") << 600.0 << true << 3 << 600.0 / 170;
        QTest::newRow("narrow 420") << 420.0 << false << 3 << 4.2;
        // The segment count is a whole number that drops with the width: large gives 3 at 600 but
        // 1 at 379.
        QTest::newRow("large 379") << 379.0 << true << 1 << 379.0 / 170;
    }
    void dashLineSegments() {
        QFETCH(double, width);
        QFETCH(bool, large);
        QFETCH(int, segments);
        QFETCH(double, height);
        const DashMetrics m = dashMetrics(width, large);
        QCOMPARE(m.segments, segments);
        QCOMPARE(m.height, height);
        // The dash width ignores the large flag: 600 gives 1.5 and 420 gives 1.05.
        QCOMPARE(m.width, width / 400);
    }

    void appLoadingRadiusDefaultsTo15() {
        QCOMPARE(AppLoading(100, 20).radius(), 15.0);
        QCOMPARE(AppLoading(100, 20, 4).radius(), 4.0);
    }

    void appImageShowsTheErrorPictureOrTheAsset_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<AppImage::State>("state");
        QTest::newRow("empty URL") << "" << AppImage::State::Failed;
        QTest::newRow("missing asset") << "assets/images/none.svg" << AppImage::State::Failed;
        // A loopback address keeps the failure on this machine. It is reported asynchronously,
        // which is why the state is polled.
        QTest::newRow("unreachable address") << "http://127.0.0.1:9/picture.png" << AppImage::State::Failed;
        QTest::newRow("SVG asset") << "assets/images/icon.svg" << AppImage::State::Loaded;
    }
    void appImageShowsTheErrorPictureOrTheAsset() {
        QFETCH(QString, url);
        QFETCH(AppImage::State, state);
        auto* placeholder = new QLabel(QStringLiteral("…"));
        placeholder->setAccessibleName(QStringLiteral("Loading"));
        AppImage image(url, 120, 80, std::nullopt, placeholder);
        QCOMPARE(image.size(), QSize(120, 80));
        // No radius was given, and here that means square corners, unlike AppLoading with its
        // default of 15.
        QCOMPARE(image.radius(), 0.0);
        QTRY_COMPARE(image.state(), state);
        // Holds for the Failed rows as well: the error picture takes the place of the missing one,
        // so the image is not left null.
        QVERIFY(!image.image().isNull());
        // isHidden() rather than !isVisible(): the image itself is not shown in this test, so a
        // child would count as not visible even if nobody had hidden it.
        QVERIFY(placeholder->isHidden());
    }

    void anImageClosedWhileLoadingReportsNothing() {
        testing::ScriptedServer server;
        // The reply never completes, which keeps the image in its loading state until the page is
        // deleted.
        server.on(QStringLiteral("picture.png"), testing::ScriptedReply::stalled());
        auto* page = new QWidget;
        auto* image = new AppImage(server.url(QStringLiteral("picture.png")).toString(), 120, 80,
                                   std::nullopt, nullptr, page);
        QSignalSpy changes(image, &AppImage::stateChanged);
        // Without this wait the page could be deleted before the request had left, and the test
        // would not cover a load in progress.
        QVERIFY(server.waitForRequests(1));
        delete page;
        // Delivers whatever the aborted request left in the queue, so that a late state change
        // would still reach the spy.
        QCoreApplication::processEvents();
        QCOMPARE(changes.count(), 0);
    }
};

// Creates the application object that widgets need and runs the slots. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDialogsAndViews)
#include "tst_dialogs_and_views.moc"
