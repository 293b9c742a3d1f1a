/*
 * Turns a note's file into a document view, or supplies the centred message a viewer shows
 * instead. The file is read into memory first, and the bytes go to the factory that
 * pdfDocumentViewFactory() returns.
 */
#include "pages/student/CourseDetails/note_document.h"

#include "pdf/pdf_face.h"
#include "utils/note_paths.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/theme.h"

#include <QDebug>
#include <QLabel>

std::unique_ptr<PdfDocumentView> makeNoteDocument(const QString& path, QWidget* parent) {
    const QByteArray bytes = readPdfFile(path);
    // An empty file ends here too, logged as unreadable.
    if (bytes.isEmpty()) {
        qWarning().noquote() << QStringLiteral("pdf: the note's file cannot be read");
        return nullptr;
    }
    const PdfDocumentViewFactory& make = pdfDocumentViewFactory();
    // With no factory set the result is null, so callers must test it.
    return make ? make(bytes, parent) : nullptr;
}

QLabel* noteUnreadable(QWidget* parent) {
    const QString text = Translation::translate(QStringLiteral("The note cannot be shown"));
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("noteUnreadable"));
    label->setAccessibleName(text);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(theme::font(18, QFont::Medium));
    card_parts::setTextColour(label, theme::darkGrey);
    return label;
}
