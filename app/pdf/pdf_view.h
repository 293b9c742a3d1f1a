#pragma once

#include <QByteArray>

#include <memory>

class PdfDocumentView;
class QWidget;

// Qt PDF's view of the document in `bytes`, one page at a time, fitted to the view; null when the
// bytes are no PDF it can read.
std::unique_ptr<PdfDocumentView> makePdfDocumentView(const QByteArray& bytes, QWidget* parent);
