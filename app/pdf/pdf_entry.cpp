/*
 * Exports the factory table under an unmangled name, the one PdfSymbol holds for the lookup.
 */
#include "pdf/pdf_face.h"
#include "pdf/pdf_view.h"

// The library's one exported symbol.
extern "C" __attribute__((visibility("default"))) const PdfFactories* vaskPdf() {
    static const PdfFactories factories{.abi = PdfAbi, .documentView = makePdfDocumentView};
    return &factories;
}
