// VaskPdf loaded from the program's folder, as App loads it, and the view it makes.
#include "sandbox/files.h"

#include "pdf/pdf_face.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

class TestPdfLibrary : public QObject {
    Q_OBJECT

private slots:
    void theLibraryShowsADocumentFromItsBytes() {
        QVERIFY(pdfLibrary());
        QWidget box;
        // Declared after box, so the view is destroyed first, while its parent widget still
        // exists.
        std::unique_ptr<PdfDocumentView> view =
            pdfDocumentViewFactory()(sandbox::notePdf(QStringLiteral("Notes"), {}, 3), &box);
        QVERIFY(view);
        QCOMPARE(view->widget()->parentWidget(), &box);
        // Both spies are connected before the event loop runs again, so the signals of loading are
        // not missed.
        QSignalSpy loaded(view.get(), &PdfDocumentView::loaded);
        QSignalSpy changed(view.get(), &PdfDocumentView::pageChanged);
        // Nothing is counted before the document has loaded.
        QCOMPARE(view->currentPage(), 0);
        QCOMPARE(view->pageCount(), 0);
        QTRY_COMPARE(loaded.size(), 1);
        QCOMPARE(loaded.first().first().toInt(), 3);
        // Pages count from 1. Reaching the first page by loading emits no pageChanged, which is
        // why the jump below leaves exactly one.
        QCOMPARE(view->currentPage(), 1);

        view->jumpTo(3);
        QCOMPARE(view->currentPage(), 3);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toInt(), 3);
        // With three pages the range is 1 to 3; 0, 4 and -1 leave the page at 3 and emit nothing.
        for (const int outside : {0, 4, -1}) {
            view->jumpTo(outside);
            QCOMPARE(view->currentPage(), 3);
        }
        QCOMPARE(changed.size(), 1);
    }

    void bytesThatAreNoPdfMakeNoView_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("a page") << QByteArray("<!doctype html><p>Not found</p>");
        QTest::newRow("nothing") << QByteArray();
        // Forty bytes keep the start of a real PDF but lose the rest, so a check of the opening
        // bytes alone would not refuse it.
        QTest::newRow("a cut pdf") << sandbox::notePdf(QStringLiteral("Notes"), {}, 2).left(40);
    }
    void bytesThatAreNoPdfMakeNoView() {
        QFETCH(QByteArray, bytes);
        QWidget box;
        // Must precede the call; the test also fails if this exact warning never comes.
        QTest::ignoreMessage(QtWarningMsg, "pdf: the note's file is not a PDF that can be read");
        QVERIFY(!pdfDocumentViewFactory()(bytes, &box));
        // A refused document must leave no half-made widget behind in the parent.
        QVERIFY(box.findChildren<QWidget*>().isEmpty());
    }
};

QTEST_MAIN(TestPdfLibrary)
#include "tst_pdf_library.moc"
