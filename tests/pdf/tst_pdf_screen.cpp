/*
 * Drives the full-page PDF viewer and its embedded form with simulated clicks, keys and wheel
 * turns, then checks the page number, the zoom, the window's state and the values kept in the
 * course controller. A test builds a PdfFixture, has it write a PDF with a chosen number of pages,
 * and usually enters through openScreen, which opens the page and waits for its document to load.
 * Loading, page turns and window changes may finish after the event that starts them, so such
 * results are awaited with the QTRY macros before plain comparisons follow. The factory for
 * document views is shared by the whole program and is set again before each test.
 */
#include "pdf_fixture.h"

#include "engine/window/window_manager.h"
#include "pages/student/CourseDetails/embedded_pdf_screen.h"
#include "pages/student/CourseDetails/pdf_screen.h"
#include "pdf/pdf_face.h"
#include "pdf/pdf_view.h"
#include "widgets/kit_support.h"
#include "widgets/page_number_picker.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QWheelEvent>

namespace {

// RemovedFromBelow takes the page off the stack while another route lies on top of it, so neither
// its back button nor its back key is involved.
enum class Leave { BackButton, BackKey, RemovedFromBelow };

// The full page over the fixture's home, once its document has loaded.
PDFScreen* openScreen(const QString& path) {
    // The opening is detached, not awaited: the wait below watches the navigator's current page
    // instead.
    engine::detach(nullptr, PDFScreen::open(testing::noteOf(901, {}), path));
    PDFScreen* page = nullptr;
    // Two states end the wait: a page without a document, which is how an unreadable file shows,
    // and a page whose document has counted its pages. A document that still reports 0 pages keeps
    // it waiting.
    const bool opened = QTest::qWaitFor([&] {
        page = qobject_cast<PDFScreen*>(engine::navigator().currentPage());
        return page && (!page->document() || page->document()->pageCount() > 0);
    });
    // Null after a timeout, so callers check the pointer before they use it.
    return opened ? page : nullptr;
}

// Whether the page is drawn: some pixels as dark as its text.
bool hasText(const QImage& image) {
    // Only samples with a grey value below 80 are counted, and the 21st ends the search, so a few
    // stray dark pixels do not pass for text. An empty image gives false.
    int dark = 0;
    // Every second pixel in both directions is enough to find text and reads a quarter of the
    // picture.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (qGray(image.pixel(x, y)) < 80 && ++dark > 20)
                return true;
    return false;
}

// Maps the control's top left corner into the row's coordinates, so controls nested at different
// depths can be compared. The row must be an ancestor of the control, as mapTo requires.
QPoint leftOf(QWidget* control, QWidget* row) {
    return control->mapTo(row, QPoint(0, 0));
}

} // namespace

// Lets the enum travel through a QTest data column. It stands at global scope and ahead of the
// first addColumn<Leave>, where the macro has to be.
Q_DECLARE_METATYPE(Leave)

class TestPdfScreen : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and each data row, so no test depends on a
    // factory that an earlier one left behind.
    void init() {
        pdfDocumentViewFactory() = [](const QByteArray& bytes, QWidget* parent) {
            return makePdfDocumentView(bytes, parent);
        };
    }

    // The page buttons move through the document and stop at its ends.
    void pageButtonsStopAtTheEnds_data() {
        // The taps run in order from page 1. "next, next, previous" goes 1, 2, 3, 2, and "last,
        // next" on five pages reaches 5 and stays there.
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<int>("shown");
        QTest::newRow("previous on the first page") << 5 << QStringList{"previous"} << 1;
        QTest::newRow("next") << 5 << QStringList{"next", "next"} << 3;
        QTest::newRow("next, then previous") << 5 << QStringList{"next", "next", "previous"} << 2;
        QTest::newRow("last") << 5 << QStringList{"last"} << 5;
        QTest::newRow("next on the last page") << 5 << QStringList{"last", "next"} << 5;
        QTest::newRow("last on the last page") << 5 << QStringList{"last", "last"} << 5;
        QTest::newRow("first") << 5 << QStringList{"next", "last", "first"} << 1;
        QTest::newRow("next on a page alone") << 1 << QStringList{"next", "last"} << 1;
    }
    void pageButtonsStopAtTheEnds() {
        QFETCH(int, pages);
        QFETCH(QStringList, taps);
        QFETCH(int, shown);
        testing::PdfFixture f;
        PDFScreen* page = openScreen(f.file(testing::pdfOf(pages)));
        QVERIFY(page && page->document());
        // The indicator shows the current page and the count, "1 / 5" for five pages, before
        // anything is tapped.
        QCOMPARE(page->indicator()->text(), QStringLiteral("1 / %1").arg(pages));
        for (const QString& tap : taps) {
            // A name other than first, previous or next falls through to the last button, so a new
            // row has to spell its taps exactly.
            IconButton* button = tap == u"first"      ? page->firstButton()
                                 : tap == u"previous" ? page->previousButton()
                                 : tap == u"next"     ? page->nextButton()
                                                      : page->lastButton();
            // The buttons stay visible at the ends of the document too, where a tap has no effect.
            QVERIFY(button->isVisible());
            QTest::mouseClick(button, Qt::LeftButton);
            // Runs what the tap queued before the next one comes, so that each tap counts from the
            // page the previous one reached.
            QCoreApplication::processEvents();
        }
        // Only the document's page is awaited. The screen's own value and the indicator's text
        // must have followed by then, so they are compared at once.
        QTRY_COMPARE(page->document()->currentPage(), shown);
        QCOMPARE(page->currentPage.value(), shown);
        QCOMPARE(page->indicator()->text(), QStringLiteral("%1 / %2").arg(shown).arg(pages));
        QCOMPARE(page->indicator()->accessibleName(), page->indicator()->text());
    }

    // The indicator swaps the buttons for the picker and back; a number chosen there, by a tap or
    // the keys, is the page shown and what the course controller keeps of it.
    void thePickerChoosesThePage() {
        testing::PdfFixture f;
        PDFScreen* page = openScreen(f.file(testing::pdfOf(5)));
        QVERIFY(page && page->document());
        PageNumberPicker* picker = page->picker();
        QVERIFY(!picker->isVisible());

        // The indicator is a toggle: this click hides the page buttons and shows the picker, and
        // the one at the end of the test reverses it.
        QTest::mouseClick(page->indicator(), Qt::LeftButton);
        QVERIFY(!page->showNavigation());
        QVERIFY(picker->isVisible());
        QVERIFY(!page->firstButton()->isVisible() && !page->lastButton()->isVisible());
        QCOMPARE(picker->maximum(), 5);
        // The picker offers the current page and up to two on either side: 1 to 3 on page 1, and 1
        // to 5 once page 3 is chosen below.
        QCOMPARE(picker->shownNumbers(), (QList<int>{1, 2, 3}));

        // Each page is drawn with its own heading: the picture changes with the page.
        QWidget* drawn = page->document()->widget();
        QImage first;
        // The page may be drawn after its count is known, so the grab is repeated until it holds
        // text. The comma expression leaves the last grab in `first` for the comparison with page
        // 3.
        QTRY_VERIFY((first = drawn->grab().toImage(), hasText(first)));
        QTest::mouseClick(picker->cellOf(3), Qt::LeftButton);
        QTRY_COMPARE(page->document()->currentPage(), 3);
        // Both halves are needed: the text check rules out a blank page in between, the comparison
        // rules out page 1 still standing there.
        QTRY_VERIFY(hasText(drawn->grab().toImage()) && drawn->grab().toImage() != first);
        // The controller counts from 0 while the viewer counts from 1, so page 3 is kept as 2.
        QCOMPARE(f.course->pdfPageIndex.value(), 2);
        QVERIFY(!f.course->isPdfLastPage.value());
        QCOMPARE(picker->value(), 3);
        QCOMPARE(picker->shownNumbers(), (QList<int>{1, 2, 3, 4, 5}));

        // The cell for 5 exists only because page 3 is current; from page 1 the picker offered
        // nothing beyond 3.
        QTest::mouseClick(picker->cellOf(5), Qt::LeftButton);
        QTRY_COMPARE(page->document()->currentPage(), 5);
        QCOMPARE(f.course->pdfPageIndex.value(), 4);
        QVERIFY(f.course->isPdfLastPage.value());
        QCOMPARE(page->indicator()->text(), QStringLiteral("5 / 5"));

        // From page 5 the keys lead to 4 with Left, to 1 with Home, stay at 1 with another Left,
        // and reach 5 with End.
        picker->setFocus();
        QTest::keyClick(picker, Qt::Key_Left);
        QTRY_COMPARE(page->document()->currentPage(), 4);
        QCOMPARE(f.course->pdfPageIndex.value(), 3);
        QVERIFY(!f.course->isPdfLastPage.value());
        QTest::keyClick(picker, Qt::Key_Home);
        QTRY_COMPARE(page->document()->currentPage(), 1);
        QTest::keyClick(picker, Qt::Key_Left); // nothing before the first page
        QCOMPARE(page->document()->currentPage(), 1);
        QTest::keyClick(picker, Qt::Key_End);
        QTRY_COMPARE(page->document()->currentPage(), 5);
        QVERIFY(f.course->isPdfLastPage.value());

        QTest::mouseClick(page->indicator(), Qt::LeftButton);
        QVERIFY(page->showNavigation());
        QVERIFY(!picker->isVisible());
        QVERIFY(page->firstButton()->isVisible() && page->lastButton()->isVisible());
    }

    // The document takes the keys as soon as the page shows: the page keys turn its pages, and
    // the arrows too where the page cannot scroll that way.
    void theKeysTurnThePages_data() {
        // Each row starts on page 1 of four. "right, then left" goes 1, 2, 3, 2, and Page Down
        // after End stays on 4.
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("page");
        QTest::newRow("page down") << QList<int>{Qt::Key_PageDown} << 2;
        QTest::newRow("page down past the end") << QList<int>{Qt::Key_End, Qt::Key_PageDown} << 4;
        QTest::newRow("page up") << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp} << 2;
        QTest::newRow("page up on the first") << QList<int>{Qt::Key_PageUp} << 1;
        QTest::newRow("end") << QList<int>{Qt::Key_End} << 4;
        QTest::newRow("home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 1;
        QTest::newRow("down on a fitted page") << QList<int>{Qt::Key_Down} << 2;
        QTest::newRow("right, then left") << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Left} << 2;
    }
    void theKeysTurnThePages() {
        QFETCH(QList<int>, keys);
        QFETCH(int, page);
        testing::PdfFixture f;
        PDFScreen* screen = openScreen(f.file(testing::pdfOf(4)));
        QVERIFY(screen && screen->document());
        QWidget* document = screen->document()->widget();
        // The window's focus: where its keys go while it is active.
        QTRY_COMPARE(f.host->window()->focusWidget(), document);
        // The keys are sent straight to the document widget, which would work without focus; the
        // check above shows that real key presses would arrive there too.
        for (const int key : keys)
            QTest::keyClick(document, Qt::Key(key));
        QTRY_COMPARE(screen->document()->currentPage(), page);
        QCOMPARE(screen->indicator()->text(), QStringLiteral("%1 / 4").arg(page));
    }

    // The bar's buttons, Ctrl with + and -, and Ctrl with the wheel zoom the page; "Fit width"
    // makes it as wide as the view again.
    void thePageZooms() {
        testing::PdfFixture f;
        PDFScreen* screen = openScreen(f.file(testing::pdfOf(2)));
        QVERIFY(screen && screen->document());
        PdfDocumentView* document = screen->document();
        for (IconButton* button : {screen->zoomInButton(), screen->zoomOutButton(), screen->fitWidthButton()})
            QVERIFY(button->isVisible() && !button->accessibleName().isEmpty());
        QCOMPARE(screen->zoomInButton()->accessibleName(), QStringLiteral("Zoom in"));

        // The fitted zoom depends on the width of the view, so the steps are compared with one
        // another and not with fixed numbers.
        const double fitted = document->zoomFactor();
        QTest::mouseClick(screen->zoomInButton(), Qt::LeftButton);
        const double larger = document->zoomFactor();
        QVERIFY2(larger > fitted, qPrintable(QStringLiteral("%1 after %2").arg(larger).arg(fitted)));
        // One step back from `larger` must land below it. The two steps in that follow then end
        // above it.
        QTest::keyClick(document->widget(), Qt::Key_Minus, Qt::ControlModifier);
        QVERIFY(document->zoomFactor() < larger);
        QTest::keyClick(document->widget(), Qt::Key_Plus, Qt::ControlModifier);
        // Ctrl with = also zooms in, as on many keyboards + shares that key and needs Shift.
        QTest::keyClick(document->widget(), Qt::Key_Equal, Qt::ControlModifier);
        QVERIFY(document->zoomFactor() > larger);

        // A scroll area gets its wheel events on its viewport, which Qt gives this object name.
        QWidget* viewport = document->widget()->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"));
        QVERIFY(viewport);
        const double before = document->zoomFactor();
        const QPointF centre = QRectF(viewport->rect()).center();
        // An angle of -120 is one notch of a common mouse wheel, turned towards the user, which
        // zooms out while Ctrl is held.
        QWheelEvent wheel(centre, viewport->mapToGlobal(centre), {}, {0, -120}, Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        QVERIFY(document->zoomFactor() < before);

        // Far more clicks than are needed, so the zoom runs into its lower limit.
        for (int i = 0; i < 40; ++i)
            QTest::mouseClick(screen->zoomOutButton(), Qt::LeftButton);
        // The zoom stops at a quarter of the natural size, however many clicks follow.
        QCOMPARE(document->zoomFactor(), 0.25);

        QTest::mouseClick(screen->fitWidthButton(), Qt::LeftButton);
        QTRY_VERIFY(document->zoomFactor() > 0.25);
    }

    // With one page the first is also the last: the Right key has nowhere to go, and a tap on the
    // only cell leaves the controller at index 0 with the last page marked as reached.
    void aPageAloneOffersOnlyOne() {
        testing::PdfFixture f;
        PDFScreen* page = openScreen(f.file(testing::pdfOf(1)));
        QVERIFY(page && page->document());
        QCOMPARE(page->indicator()->text(), QStringLiteral("1 / 1"));
        QTest::mouseClick(page->indicator(), Qt::LeftButton);
        QCOMPARE(page->picker()->shownNumbers(), QList<int>{1});
        QTest::keyClick(page->picker(), Qt::Key_Right);
        QCOMPARE(page->document()->currentPage(), 1);
        QTest::mouseClick(page->picker()->cellOf(1), Qt::LeftButton);
        QCOMPARE(f.course->pdfPageIndex.value(), 0);
        QVERIFY(f.course->isPdfLastPage.value());
    }

    // The page maximises the window, and gives it back at its locked size however it is left, and
    // only then: a later page that maximises the window keeps it so.
    void theWindowIsGivenBackOnceHoweverThePageIsLeft_data() {
        QTest::addColumn<Leave>("leave");
        QTest::newRow("back button") << Leave::BackButton;
        QTest::newRow("back key") << Leave::BackKey;
        QTest::newRow("removed from below") << Leave::RemovedFromBelow;
    }
    void theWindowIsGivenBackOnceHoweverThePageIsLeft() {
        QFETCH(Leave, leave);
        testing::PdfFixture f;
        engine::WindowManager* window = engine::windowManager();
        // Read before the page opens, because opening it maximises the window and this size would
        // be lost.
        const QSize locked = f.host->window()->size();
        // An unusual place, so that a window put back at a default position is noticed. The
        // position is read back because the platform may adjust what was asked for.
        f.host->window()->move(123, 45);
        const QPoint place = f.host->window()->pos();
        PDFScreen* page = openScreen(f.file(testing::pdfOf(2)));
        QVERIFY(page);
        QTRY_VERIFY(window->isMaximized());
        QVERIFY(window->isResizable() && window->isMaximizable());

        switch (leave) {
        case Leave::BackButton:
            QTest::mouseClick(page->backButton(), Qt::LeftButton);
            break;
        case Leave::BackKey:
            // Escape is the key that goes back here.
            QTest::keyClick(page, Qt::Key_Escape);
            break;
        case Leave::RemovedFromBelow:
            // Home now covers the viewer, and the window has to stay maximised, since the viewer
            // is still on the stack. clearAndOpen then removes both pages at once.
            engine::detach(nullptr, engine::navigator().pushNamed(QStringLiteral("/home")));
            QTRY_COMPARE(engine::navigator().currentRoute(), QStringLiteral("/home"));
            QVERIFY(window->isMaximized());
            engine::detach(nullptr, engine::navigator().clearAndOpen(QStringLiteral("/Splash")));
            break;
        }
        // The page has to go first; the window may be restored a little later, so size and
        // position are looked at only once it is no longer maximised.
        QTRY_VERIFY(!qobject_cast<PDFScreen*>(engine::navigator().currentPage()));
        QTRY_VERIFY(!window->isMaximized());
        QCOMPARE(f.host->window()->size(), locked);
        QTRY_COMPARE(f.host->window()->pos(), place); // where it stood, not at the screen's edge
        QVERIFY(!window->isResizable());
        QVERIFY(!window->isMaximizable());

        // Stands for a later page that maximises the window itself.
        QCoro::waitFor(maximizeWindow());
        // Runs the deletions queued with deleteLater, which processEvents alone may leave waiting.
        // If the old page gave the window back a second time on its destruction, the check below
        // would fail.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QVERIFY(window->isMaximized());
    }

    // The buttons read left to right in both languages; the embedded viewer's open icon turns
    // with the writing direction.
    void theButtonRowStaysLeftToRight_data() {
        QTest::addColumn<bool>("arabic");
        QTest::newRow("english") << false;
        QTest::newRow("arabic") << true;
    }
    void theButtonRowStaysLeftToRight() {
        QFETCH(bool, arabic);
        testing::PdfFixture f;
        // The language is chosen before the page is built, so the page is made in its direction
        // from the start.
        if (arabic)
            Translation::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::Kuwait));
        PDFScreen* page = openScreen(f.file(testing::pdfOf(3)));
        QVERIFY(page);
        QCOMPARE(page->layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight);
        QWidget* row = page->buttonRow();
        // The expected order on screen, left to right, in both languages: the page itself turns to
        // right-to-left in Arabic, but its button row does not.
        const QList<QWidget*> order{page->firstButton(), page->previousButton(), page->indicator(),
                                    page->nextButton(), page->lastButton()};
        for (int i = 1; i < order.size(); ++i)
            QVERIFY2(leftOf(order[i - 1], row).x() < leftOf(order[i], row).x(),
                     qPrintable(order[i]->accessibleName()));
        QCOMPARE(page->firstButton()->accessibleName(),
                 arabic ? QStringLiteral("الصفحة الأولى") : QStringLiteral("First page"));

        EmbeddedPDFScreen embedded(testing::noteOf(901, {}), f.file(testing::pdfOf(3)));
        QCOMPARE(embedded.openButton()->isMirrored(), arabic);
    }

    // The open icon of the embedded viewer opens the full page on the same file.
    void theEmbeddedViewerOpensTheFullPage() {
        testing::PdfFixture f;
        const QString path = f.file(testing::pdfOf(4));
        // The host's view is passed as the parent and would delete the viewer if a failed check
        // ended the test early. On the normal way out it is deleted by hand, before the fixture
        // goes.
        auto* embedded = new EmbeddedPDFScreen(testing::noteOf(901, {}), path, f.host->view());
        embedded->resize(400, 300);
        embedded->show();
        QVERIFY(embedded->document());
        QTRY_COMPARE(embedded->document()->pageCount(), 4);
        QVERIFY(!embedded->openButton()->accessibleName().isEmpty());

        QTest::mouseClick(embedded->openButton(), Qt::LeftButton);
        PDFScreen* page = nullptr;
        // The assignment is part of the condition, so each retry asks the navigator again and
        // `page` ends up holding the screen that was found.
        QTRY_VERIFY((page = qobject_cast<PDFScreen*>(engine::navigator().currentPage())));
        QVERIFY(page->document());
        QTRY_COMPARE(page->document()->pageCount(), 4);
        delete embedded;
    }

    // In a page's header, however wide the window, the embedded viewer's title stays inside its bar
    // and the open icon inside the pages under it.
    void theEmbeddedViewerFitsAHeader_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("header");
        QTest::newRow("the locked window, the course page's header") << QSize(460, 690) << 212;
        QTest::newRow("a maximised window, the course page's header") << QSize(1960, 1080) << 332;
        QTest::newRow("a maximised window, the lecture page's header") << QSize(1960, 1080) << 490;
    }
    void theEmbeddedViewerFitsAHeader() {
        QFETCH(QSize, window);
        QFETCH(int, header);
        testing::PdfFixture f;
        f.host->window()->setFixedSize(window);
        // The icon's expected width is derived from the window's width, so the manager has to
        // report the new size before the viewer is built.
        QCOMPARE(engine::windowManager()->size(), QSizeF(window));
        auto* embedded =
            new EmbeddedPDFScreen(testing::noteOf(901, {}), f.file(testing::pdfOf(2)), f.host->view());
        embedded->resize(window.width(), header);
        embedded->show();
        QVERIFY(QTest::qWaitForWindowExposed(embedded->window()));
        auto* title = embedded->findChild<QLabel*>(QStringLiteral("pdfTitle"));
        QVERIFY(title);
        // The title fits when one line of its font is no taller than the bar around it; on failure
        // the font's pixel size is printed.
        QVERIFY2(QFontMetrics(title->font()).height() <= title->parentWidget()->height(),
                 qPrintable(QString::number(title->font().pixelSize())));
        QWidget* body = embedded->findChild<QWidget*>(QStringLiteral("pdfBody"));
        IconButton* open = embedded->openButton();
        // geometry() is in the parent's coordinates, so this comparison holds while the button is
        // a direct child of the body. It is retried because the layout may still be settling.
        QTRY_VERIFY2(body->rect().contains(open->geometry()),
                     qPrintable(QStringLiteral("%1 in %2").arg(open->height()).arg(body->height())));
        // The integer quotient only decides whether there is room. At 460 wide it is 65, and the
        // expected icon is 65.7 rounded to 66. At 1960 it is 280, more than half of a 332 or 490
        // header, so the exact width is not compared there.
        QVERIFY(open->iconSize().height() <= open->height());
        // Where there is room, a seventh of the window's width.
        if (window.width() / 7 < body->height() / 2)
            QCOMPARE(open->iconSize().width(), qRound(window.width() / 7.0));
        delete embedded;
    }

    // A file that is missing or no PDF shows a message in both viewers, and no page controls.
    void anUnreadableFileShowsAMessage_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("no pdf") << QByteArray("<!doctype html><p>Sign in first</p>");
        QTest::newRow("missing") << QByteArray();
    }
    void anUnreadableFileShowsAMessage() {
        QFETCH(QByteArray, bytes);
        testing::PdfFixture f;
        // The empty row stands for a file that was never written: its path lies in the fixture's
        // folder, but nothing is there.
        const QString path = bytes.isEmpty() ? f.folder.filePath(QStringLiteral("gone.pdf")) : f.file(bytes);
        PDFScreen* page = openScreen(path);
        QVERIFY(page);
        QVERIFY(!page->document());
        auto* message = page->findChild<QLabel*>(QStringLiteral("noteUnreadable"));
        QVERIFY(message && message->isVisible());
        QCOMPARE(message->text(), QStringLiteral("The note cannot be shown"));
        QVERIFY(!page->indicator()->isVisible());

        // This viewer is never shown, so the test asks only whether the message exists, not
        // whether it is visible.
        EmbeddedPDFScreen embedded(testing::noteOf(901, {}), path);
        QVERIFY(!embedded.document());
        QVERIFY(embedded.findChild<QLabel*>(QStringLiteral("noteUnreadable")));
    }
};

// The include below must follow the class: a Q_OBJECT class defined in a .cpp file needs its
// generated code compiled into the same file.
QTEST_MAIN(TestPdfScreen)
#include "tst_pdf_screen.moc"
