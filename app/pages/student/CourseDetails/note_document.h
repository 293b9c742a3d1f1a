#pragma once

#include <QString>

#include <memory>

class PdfDocumentView;
class QLabel;
class QWidget;

// The document of the note file at `path`, read whole, with its view parented to `parent`; null
// when the file cannot be read or shown.
std::unique_ptr<PdfDocumentView> makeNoteDocument(const QString& path, QWidget* parent);

// What a viewer shows in the document's place when it has none.
QLabel* noteUnreadable(QWidget* parent);
