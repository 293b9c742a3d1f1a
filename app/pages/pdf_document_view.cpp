#include "pdf/pdf_face.h"

#include "engine/host/own_library.h"

#include <QDebug>

namespace {

const PdfFactories* load() {
    QString error;
    const auto entry = reinterpret_cast<PdfEntryPoint>(
        engine::loadLibrarySymbol(engine::ownFolder(), QStringLiteral("VaskPdf"), PdfSymbol, error));
    const PdfFactories* factories = entry ? entry() : nullptr;
    if (entry && (!factories || factories->abi != PdfAbi || !factories->documentView)) {
        factories = nullptr;
        error = QStringLiteral("it was built from other sources");
    }
    if (!factories)
        qWarning().noquote() << QStringLiteral("pdf: cannot load VaskPdf, notes are not shown: ") + error;
    return factories;
}

} // namespace

const PdfFactories* pdfLibrary() {
    static const PdfFactories* const factories = load();
    return factories;
}

PdfDocumentViewFactory& pdfDocumentViewFactory() {
    static PdfDocumentViewFactory factory = [](const QByteArray& bytes,
                                               QWidget* parent) -> std::unique_ptr<PdfDocumentView> {
        const PdfFactories* pdf = pdfLibrary();
        if (!pdf)
            return nullptr;
        std::unique_ptr<PdfDocumentView> view = pdf->documentView(bytes, parent);
        if (!view)
            qWarning().noquote() << QStringLiteral("pdf: the note's file is not a PDF that can be read");
        return view;
    };
    return factory;
}
