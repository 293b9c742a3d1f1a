#pragma once

// The one face of VaskPdf, the only Qt PDF code of the program: the document view App's pages hold,
// the hook that makes it, and the table the library hands back.

#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>

class QWidget;

// A PDF document shown page by page, made by VaskPdf from the document's bytes. Pages count from 1.
class PdfDocumentView : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The view, parented to the widget the factory was given; it goes with this object.
    virtual QWidget* widget() const = 0;
    virtual int pageCount() const = 0;
    // From 1; 0 before the document has loaded.
    virtual int currentPage() const = 0;
    // A page outside 1 to pageCount() is ignored.
    virtual void jumpTo(int page) = 0;
    // The page is drawn this many times its size; fitted (to the view or its width) until zoomed.
    virtual double zoomFactor() const = 0;
    // A step larger or smaller, within 25 % and 800 %; Ctrl with the wheel or with + and - does the same.
    virtual void zoomIn() = 0;
    virtual void zoomOut() = 0;
    // The page as wide as the view.
    virtual void fitWidth() = 0;

signals:
    // Once, on a later turn than the view was made.
    void loaded(int pageCount);
    void pageChanged(int page);
};

// What the VaskPdf library hands back: the only Qt PDF code of the program, kept out of App because
// Qt PDF brings Qt Network with it, which must not load before the first frame.
struct PdfFactories {
    // Bumped whenever this layout changes: App refuses a library built from other sources.
    int abi;
    // Null when the bytes are no PDF it can read.
    std::unique_ptr<PdfDocumentView> (*documentView)(const QByteArray& bytes, QWidget* parent);
};

inline constexpr int PdfAbi = 2;
inline constexpr auto PdfSymbol = "vaskPdf";
using PdfEntryPoint = const PdfFactories* (*)();

// The VaskPdf library's factories, loaded from App's own folder on first use (null, with one console
// line, when it cannot be loaded); later calls give the same answer without trying again.
const PdfFactories* pdfLibrary();

// Makes the view of a document: VaskPdf's, or a test's own. Null (with a console line) when the
// library cannot be loaded or the bytes are no PDF.
using PdfDocumentViewFactory =
    std::function<std::unique_ptr<PdfDocumentView>(const QByteArray& bytes, QWidget* parent)>;
PdfDocumentViewFactory& pdfDocumentViewFactory();
