#pragma once

#include "models/lecture_details.h"

#include <QWidget>

#include <memory>

class IconButton;
class PdfDocumentView;

// A note's PDF in the header of the lecture and course pages: its pages under a dark veil, with one
// large icon in the middle that opens the full page (PDFScreen) on the same file.
class EmbeddedPDFScreen : public QWidget {
    Q_OBJECT
public:
    EmbeddedPDFScreen(models::lecture_details::Note note, QString path, QWidget* parent = nullptr);
    ~EmbeddedPDFScreen() override;

    // Null when the file is no PDF that can be shown.
    PdfDocumentView* document() const { return m_document.get(); }
    IconButton* openButton() const { return m_open; }

private:
    models::lecture_details::Note m_note;
    QString m_path;
    std::unique_ptr<PdfDocumentView> m_document;
    IconButton* m_open = nullptr;
};
