// The pay-link sheet: the subject and anchor it shares under, a long link cut on screen but shared
// whole, a dismissal that shares nothing; and the application's share sheet it hands the link to.
#include "drawer_fixture.h"

#include "utils/pay_link.h"
#include "widgets/kit_support.h"
#include "widgets/my_pay_link_bottom_sheet.h"
#include "widgets/share_sheet.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrlQuery>

namespace {

// Opens the pay-link sheet over a fixture window, presses its controls and looks at what was
// handed on to be shared. In the first three tests the fixture records each share request, so
// text, subject and anchor can be compared directly. The last test installs the application's own
// wiring instead, which puts up a real share sheet, and then follows the text to the clipboard or
// into a mailto address. Sheets are reached through the navigator's current page, so a test must
// have its sheet open before it looks for controls.
MyPayLinkBottomSheet* openSheet(const QString& link, std::shared_ptr<MyDrawerController> drawer) {
    // The task is detached rather than awaited, because the test has to go on and press buttons
    // while the sheet is open. The next statement relies on the sheet being built by the time
    // detach returns.
    engine::detach(nullptr, engine::navigator().showBottomSheet(
                                [link, drawer] { return new MyPayLinkBottomSheet(link, drawer); }));
    return engine::navigator().currentPage()->findChild<MyPayLinkBottomSheet*>();
}

// Gives null both when no overlay is open and when the open one holds no T, so a caller can check
// the result with a single QVERIFY.
template <class T> T* onTop() {
    QWidget* top = engine::navigator().isOverlayOpen() ? engine::navigator().currentPage() : nullptr;
    return top ? top->findChild<T*>() : nullptr;
}

} // namespace

// Takes the addresses the desktop would open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Has to be a slot taking a QUrl: QDesktopServices calls it by the name given to
    // setUrlHandler.
    void open(const QUrl& url) { opened.append(url); }
};

class PayLinkSheet : public QObject {
    Q_OBJECT

private slots:
    void theShareSubjectAndAnchor_data() {
        QTest::addColumn<QByteArray>("summary");
        QTest::addColumn<bool>("largeScreen");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QRect>("anchor"); // null: none
        // QRect built from two points includes both corners, so this one is 401 wide and 631 high.
        const QRect anchor(QPoint(400, 550), QPoint(800, 1180));
        QTest::newRow("both names") << QByteArray(R"({"id":7,"first_name":"Sara","last_name":"Ali"})")
                                    << false << "Pay to Teacher :Sara Ali" << QRect();
        // The space between the names is written even when a name is missing, hence the trailing
        // space here and the lone space after the colon when there are none.
        QTest::newRow("first name only")
            << QByteArray(R"({"id":7,"first_name":"Sara"})") << false << "Pay to Teacher :Sara " << QRect();
        QTest::newRow("no names") << QByteArray(R"({"id":7})") << false << "Pay to Teacher : " << QRect();
        QTest::newRow("a large screen") << QByteArray(R"({"id":7,"first_name":"Sara","last_name":"Ali"})")
                                        << true << "Pay to Teacher :Sara Ali" << anchor;
    }
    // The summary loads after the sheet opened: the name is read when "Share" is pressed.
    void theShareSubjectAndAnchor() {
        QFETCH(QByteArray, summary);
        QFETCH(bool, largeScreen);
        QFETCH(QString, subject);
        QFETCH(QRect, anchor);
        testing::DrawerFixture f;
        // Decides whether the request carries an anchor, so it is set before the sheet opens and
        // "Share" is pressed.
        isLargeScreen = largeScreen;
        const QString link = payLink(7).value();
        MyPayLinkBottomSheet* sheet = openSheet(link, f.drawer);
        QVERIFY(sheet);
        QCOMPARE(sheet->titleLabel()->accessibleName(), QStringLiteral("My Pay link"));
        f.loadSummary(summary);

        QAbstractButton* share = sheet->shareButton();
        QCOMPARE(share->accessibleName(), QStringLiteral("Share"));
        QTest::mouseClick(share, Qt::LeftButton, {}, share->rect().center());
        // Closed at once, without waiting for the share sheet.
        QVERIFY(!engine::navigator().isOverlayOpen());
        QCOMPARE(f.shared.size(), 1);
        QCOMPARE(f.shared.first().text, link);
        QCOMPARE(f.shared.first().subject, subject);
        // A missing anchor is turned into the null QRect the table uses for "none". The check
        // after it is still needed, as it tells a missing anchor from a null one that was passed
        // along.
        QCOMPARE(f.shared.first().anchor.value_or(QRect()), anchor);
        QCOMPARE(f.shared.first().anchor.has_value(), largeScreen);
        QVERIFY(f.server.unexpected().isEmpty());
    }

    void aLongLinkStaysOnOneLineAndIsSharedWhole() {
        testing::DrawerFixture f;
        // The 400 extra letters make the link far wider than the window, so the label has to
        // shorten it.
        const QString link = payLink(7).value() + QStringLiteral("&pad=") + QString(400, u'a');
        MyPayLinkBottomSheet* sheet = openSheet(link, f.drawer);
        const QSize window = f.host->window()->size();
        ElidedLabel* label = sheet->linkLabel();
        // Retried because the label can only cut its text once the layout has given it a width.
        QTRY_VERIFY(label->text() != link);
        QVERIFY(label->text().endsWith(QChar(0x2026)));
        QVERIFY(!label->text().contains(u'\n'));
        QVERIFY(label->height() < 2 * label->fontMetrics().height());
        // The label shows the cut text, while its accessible name keeps the whole link.
        QCOMPARE(label->accessibleName(), link);
        // A label that asked for the full width of its text would have stretched the window.
        QCOMPARE(f.host->window()->size(), window);

        sheet->shareButton()->click();
        QCOMPARE(f.shared.size(), 1);
        QCOMPARE(f.shared.first().text, link);
    }

    void dismissingSharesNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("a click outside") << "click";
        QTest::newRow("Escape") << "Escape";
    }
    void dismissingSharesNothing() {
        QFETCH(QString, how);
        testing::DrawerFixture f;
        f.loadSummary(R"({"id":7,"first_name":"Sara","last_name":"Ali"})");
        QVERIFY(openSheet(payLink(7).value(), f.drawer));
        QWidget* barrier = engine::navigator().currentPage();
        // The click lands 5 pixels below the top edge of the page, clear of the sheet at the
        // bottom. Escape goes to the widget holding the focus, as a key pressed by a user would.
        if (how == u"click")
            QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(barrier->width() / 2, 5));
        else
            QTest::keyClick(f.host->window()->focusWidget(), Qt::Key_Escape);
        QVERIFY(!engine::navigator().isOverlayOpen());
        // Lets queued events run first, so that a share posted late would still be caught by the
        // check below.
        QCoreApplication::processEvents();
        QVERIFY(f.shared.isEmpty());
    }

    void theShareSheetCopiesOrMails_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("Copy link") << "Copy link";
        QTest::newRow("Send by e-mail") << "Send by e-mail";
    }
    // The sheet the wiring installs, with a text whose own "%", "&", "=", "+" and "#" must arrive as
    // they are.
    void theShareSheetCopiesOrMails() {
        QFETCH(QString, button);
        testing::DrawerFixture f;
        installAppWiring(); // the program's share sheet in place of the recorder
        UrlRecorder desktop;
        // Sends mailto addresses to the recorder, so pressing the mail button starts no mail
        // program.
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &desktop, "open");
        // A known text lets the copy case show that the clipboard changed and the mail case that
        // it did not.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // Left unescaped in a mailto address, the "&" before "link" would start another query item
        // and "#top" would be split off as a fragment. "%3A" needs its percent sign escaped too,
        // or decoding would turn it into a colon.
        const engine::ShareRequest request{
            QStringLiteral("https://vask.page.link/?a=1&link=https%3A%2F%2Fx%3Fid%3D7+8#top"),
            QStringLiteral("Pay to Teacher :سارة Ali & co"), std::nullopt};
        engine::share(request);
        ShareSheet* sheet = onTop<ShareSheet>();
        QVERIFY(sheet);
        QAbstractButton* pressed = button == u"Copy link" ? sheet->copyButton() : sheet->mailButton();
        QCOMPARE(pressed->accessibleName(), button);
        QTest::mouseClick(pressed, Qt::LeftButton, {}, pressed->rect().center());
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QVERIFY(!engine::navigator().isOverlayOpen());

        if (button == u"Copy link") {
            QCOMPARE(QGuiApplication::clipboard()->text(), request.text);
            QVERIFY(desktop.opened.isEmpty());
            bool toast = false;
            // The toast is found by its accessible name among the window's labels, and a hidden
            // label does not count.
            for (QLabel* note : f.host->window()->findChildren<QLabel*>())
                toast = toast || (note->isVisible() && note->accessibleName() == u"Copied");
            QVERIFY(toast);
            return;
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QCOMPARE(desktop.opened.size(), 1);
        const QUrl mail = desktop.opened.first();
        QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
        const QUrlQuery query(mail);
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), request.subject);
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), request.text);
        // Exactly subject and body: an "&" that leaked out of either text would add a third item.
        QCOMPARE(query.queryItems().size(), 2);
    }
};

QTEST_MAIN(PayLinkSheet)
#include "tst_pay_link_sheet.moc"
