/*
 * Shows a downloaded PDF with controls for moving through its pages. Page state here counts from 0
 * while the document and the picker count from 1, so values are converted wherever they cross. A
 * step button sets the target page and asks the document to jump; the document's pageChanged
 * signal then updates the current page, and refresh() passes it to the controls. The picker
 * instead sets the current page directly.
 */
#include "pages/teacher/lecture/view_pdf.h"

#include "engine/navigation/navigator.h"
#include "pages/pdf_page_controls.h"
#include "pages/student/CourseDetails/note_document.h"
#include "pages/viewer_bar.h"
#include "pdf/pdf_face.h"
#include "widgets/kit_support.h"
#include "widgets/page_number_picker.h"

#include <QAbstractButton>
#include <QDebug>
#include <QVBoxLayout>

ViewPdf::ViewPdf(models::lecture_details::Note note, QString path, QWidget* parent)
    : QWidget(parent)
    , m_note(std::move(note))
    , m_path(std::move(path)) {
    setObjectName(QStringLiteral("ViewPdf"));
    setAccessibleName(m_note.name.translated());
    setLayoutDirection(kitDirection());
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildBar());
    column->addWidget(buildBody(), 1);

    // refresh() uses m_controls without a null check, so the document handlers connected in
    // buildBody() must not run before this assignment.
    m_controls = new PdfPageControls(this);
    column->addWidget(m_controls);
    connect(m_controls->firstButton(), &QAbstractButton::clicked, this, &ViewPdf::firstPage);
    connect(m_controls->previousButton(), &QAbstractButton::clicked, this, &ViewPdf::previousPage);
    connect(m_controls->nextButton(), &QAbstractButton::clicked, this, &ViewPdf::nextPage);
    connect(m_controls->lastButton(), &QAbstractButton::clicked, this, &ViewPdf::lastPage);
    connect(m_controls->indicator(), &QAbstractButton::clicked, this, &ViewPdf::toggleArrows);
    connect(m_controls->picker(), &PageNumberPicker::chosen, this, &ViewPdf::choose);
    // Without a document there are no pages to move through.
    m_controls->setVisible(m_document != nullptr);
    refresh();
}

// Defined here because destroying the unique_ptr needs the complete PdfDocumentView, which the
// header only declares.
ViewPdf::~ViewPdf() = default;

QCoro::Task<> ViewPdf::open(models::lecture_details::Note note, QString path) {
    auto push = engine::navigator().push<ViewPdf>(
        [note = std::move(note), path = std::move(path)] { return new ViewPdf(note, path); });
    const QVariant closed = co_await push;
    Q_UNUSED(closed);
}

QWidget* ViewPdf::buildBar() {
    const ViewerBar bar = viewerBar(m_note.name.translated(), QStringLiteral("viewPdf"), this);
    m_back = bar.back;
    connect(m_back, &QAbstractButton::clicked, this, [this] {
        // back() acts on the navigator, not on this page. The test keeps a click that arrives when
        // another page is current from closing that one.
        if (engine::navigator().currentPage() == this)
            engine::navigator().back();
    });
    return bar.bar;
}

QWidget* ViewPdf::buildBody() {
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    m_document = makeNoteDocument(m_path, body);
    // With no document, the notice takes its place, m_pageCount stays 0 and the constructor hides
    // the controls.
    if (!m_document) {
        layout->addWidget(noteUnreadable(body), 1);
        return body;
    }
    layout->addWidget(m_document->widget(), 1);
    connect(m_document.get(), &PdfDocumentView::loaded, this, [this](int count) {
        m_pageCount = count;
        // The document opens at the page asked for.
        if (m_targetPage > 0)
            m_document->jumpTo(m_targetPage + 1);
        refresh();
    });
    // Page 3 of the document becomes index 2 here; a report of 0 is held at index 0.
    connect(m_document.get(), &PdfDocumentView::pageChanged, this, [this](int page) {
        m_currentPage = qMax(0, page - 1);
        refresh();
    });
    return body;
}

void ViewPdf::firstPage() {
    m_targetPage = 0;
    showTarget();
}

// Starts from the page shown, not from the last target: if the document has reported page 7, the
// index is 6, the target becomes 5 and the jump goes to page 6. On the first page nothing moves.
void ViewPdf::previousPage() {
    m_targetPage = m_currentPage;
    if (m_targetPage <= 0)
        return;
    --m_targetPage;
    showTarget();
}

// With 5 pages the last index is 4, where the step stops. Before loading, the count of 0 makes the
// limit -1, so index 0 stops as well.
void ViewPdf::nextPage() {
    m_targetPage = m_currentPage;
    if (m_targetPage >= m_pageCount - 1)
        return;
    ++m_targetPage;
    showTarget();
}

// qMax keeps the target at 0 while the page count is still 0.
void ViewPdf::lastPage() {
    m_targetPage = qMax(0, m_pageCount - 1);
    showTarget();
}

// Picking 5 stores index 4 and jumps to page 5 without waiting for pageChanged. m_targetPage is
// left alone, which doesn't disturb later steps, as they begin at m_currentPage.
void ViewPdf::choose(int number) {
    m_currentPage = qMax(0, number - 1);
    if (m_document)
        m_document->jumpTo(m_currentPage + 1);
    refresh();
}

void ViewPdf::toggleArrows() {
    m_showPageArrows = !m_showPageArrows;
    refresh();
}

void ViewPdf::showTarget() {
    if (m_document)
        m_document->jumpTo(m_targetPage + 1); // the document counts from 1
}

// The controls keep their display only through this call, so each change to the current page, the
// page count or the arrows has to be followed by it.
void ViewPdf::refresh() {
    m_controls->showPages(m_currentPage + 1, m_pageCount, m_showPageArrows, m_currentPage + 1);
}
