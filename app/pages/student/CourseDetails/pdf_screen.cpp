/*
 * Shows one note full screen: a bar with back, title and zoom, the document or a message in its
 * place, and the page controls. Page moves mostly go to the document, whose pageChanged sets
 * currentPage; a notifier on that property then calls refresh(), which redraws the controls. The
 * window is maximized on construction and given back once, by leave() or by the destructor,
 * whichever comes first.
 */
#include "pages/student/CourseDetails/pdf_screen.h"

#include "Controller/course_controller.h"
#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/host/host.h"
#include "engine/navigation/navigator.h"
#include "engine/registry/registry.h"
#include "engine/window/window_manager.h"
#include "main.h"
#include "pages/pdf_page_controls.h"
#include "pages/student/CourseDetails/note_document.h"
#include "pdf/pdf_face.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_support.h"
#include "widgets/page_number_picker.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

PDFScreen::PDFScreen(models::lecture_details::Note note, QString path, QWidget* parent)
    : QWidget(parent)
    , m_note(std::move(note))
    , m_path(std::move(path))
    , m_course(engine::registry().find<CourseController>()) {
    setObjectName(QStringLiteral("PDFScreen"));
    setLayoutDirection(kitDirection());
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);

    // The document gets the room of the whole screen while the page is open. Orientations are a
    // tablet's matter: a desktop window has none to allow.
    engine::detach(nullptr, maximizeWindow());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The order matters: buildControls() reads m_document, which buildBody() sets, and hides the
    // zoom buttons, which buildBar() creates.
    auto* bar = new QWidget(this);
    buildBar(bar);
    column->addWidget(bar);
    column->addWidget(buildBody(), 1);
    column->addWidget(buildControls());

    // The notifier is kept in a member because its subscription ends when it is destroyed. It
    // comes after the controls, since refresh() uses m_controls.
    m_pageShown = currentPage.addNotifier([this] { refresh(); });
    refresh();
}

PDFScreen::~PDFScreen() {
    // Removed from below, or with the whole stack: the window is given back all the same.
    giveWindowBack();
}

// Note and path are taken by value so that they live in the coroutine's own frame. The builder
// copies its captures into the page and leaves them intact.
QCoro::Task<> PDFScreen::open(models::lecture_details::Note note, QString path) {
    auto push = engine::navigator().push<PDFScreen>(
        [note = std::move(note), path = std::move(path)] { return new PDFScreen(note, path); });
    const QVariant closed = co_await push;
    Q_UNUSED(closed);
}

void PDFScreen::buildBar(QWidget* bar) {
    const BarTop top = barTop(bar);
    BarRow* row = top.row;
    m_back = top.back;
    connect(m_back, &QAbstractButton::clicked, this, [this] { leave(); });
    const QString title = m_note.name.translated();
    auto* label = new ElidedLabel(title, row);
    label->setObjectName(QStringLiteral("pdfTitle"));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(theme::font(kitW() / 22, QFont::Bold));
    card_parts::setTextColour(label, Qt::black);
    label->setAccessibleName(title);
    row->setCentre(label);
    // Zoom acts on the document; without one there is nothing to zoom.
    const auto zoomButton = [this, row](const char* asset, const char* name, void (PdfDocumentView::*act)()) {
        auto* button = new IconButton(QStringLiteral("assets/images/") + QString::fromLatin1(asset), {24, 24},
                                      Translation::translate(QString::fromLatin1(name)), false, row);
        // The object name is the asset's name up to the first dot: "zoom_out.svg" gives
        // "zoom_out".
        button->setObjectName(QString::fromLatin1(asset).section(u'.', 0, 0));
        button->setFocusPolicy(Qt::StrongFocus);
        button->setFixedSize(40, 40);
        // The document is looked up at click time, as the bar is built before it exists.
        connect(button, &QAbstractButton::clicked, this, [this, act] {
            if (m_document)
                (m_document.get()->*act)();
        });
        row->addAction(button);
        return button;
    };
    m_zoomOut = zoomButton("zoom_out.svg", "Zoom out", &PdfDocumentView::zoomOut);
    m_zoomIn = zoomButton("zoom_in.svg", "Zoom in", &PdfDocumentView::zoomIn);
    m_fitWidth = zoomButton("fit_width.svg", "Fit width", &PdfDocumentView::fitWidth);
}

QWidget* PDFScreen::buildBody() {
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    m_document = makeNoteDocument(m_path, body);
    // Without a document the message fills the body and no document signals are connected.
    if (!m_document) {
        layout->addWidget(noteUnreadable(body), 1);
        return body;
    }
    layout->addWidget(m_document->widget(), 1);
    connect(m_document.get(), &PdfDocumentView::loaded, this, [this] {
        // Setting a QProperty to the value it already has notifies nobody, so refresh() is also
        // called directly to pick up the new page count.
        currentPage = 1;
        refresh();
        // The page keys and the zoom keys reach the document without a click first.
        m_document->widget()->setFocus();
    });
    connect(m_document.get(), &PdfDocumentView::pageChanged, this, [this](int page) { currentPage = page; });
    return body;
}

QWidget* PDFScreen::buildControls() {
    auto* bar = new PdfPageControls(this);
    m_picker = bar->picker();
    m_row = bar->buttonRow();
    m_first = bar->firstButton();
    m_previous = bar->previousButton();
    m_indicator = bar->indicator();
    m_next = bar->nextButton();
    m_last = bar->lastButton();
    m_controls = bar;
    connect(m_picker, &PageNumberPicker::chosen, this, [this](int number) { choose(number); });
    // Sets currentPage itself as well as jumping, while the other buttons leave that to
    // pageChanged.
    connect(m_first, &QAbstractButton::clicked, this, [this] {
        currentPage = 1;
        if (m_document)
            m_document->jumpTo(1);
    });
    // Previous and next start from the document's own page and stop at the ends: of 12 pages,
    // previous does nothing on 1 and next does nothing on 12.
    connect(m_previous, &QAbstractButton::clicked, this, [this] {
        if (m_document && m_document->currentPage() > 1)
            m_document->jumpTo(m_document->currentPage() - 1);
    });
    connect(m_next, &QAbstractButton::clicked, this, [this] {
        if (m_document && m_document->currentPage() < m_document->pageCount())
            m_document->jumpTo(m_document->currentPage() + 1);
    });
    connect(m_last, &QAbstractButton::clicked, this, [this] {
        if (m_document)
            m_document->jumpTo(m_document->pageCount());
    });
    connect(m_indicator, &QAbstractButton::clicked, this, [this] { toggleNavigation(); });
    // Without a document there are no pages to move through, nor anything to zoom.
    bar->setVisible(m_document != nullptr);
    for (IconButton* zoom : {m_zoomIn, m_zoomOut, m_fitWidth})
        zoom->setVisible(m_document != nullptr);
    return bar;
}

// Redraws the controls from the property, the document and the navigation flag. With no document
// the count is 0 and the last argument is 1.
void PDFScreen::refresh() {
    const int count = m_document ? m_document->pageCount() : 0;
    // 1 to the page count, or 1 to 1 before the document has its pages.
    m_controls->showPages(currentPage.value(), count, m_showNavigation,
                          m_document && m_document->currentPage() > 0 ? m_document->currentPage() : 1);
}

void PDFScreen::toggleNavigation() {
    m_showNavigation = !m_showNavigation;
    refresh();
}

void PDFScreen::choose(int number) {
    const int count = m_document ? m_document->pageCount() : 0;
    // The picker counts from 1 and pdfPageIndex from 0: choosing 5 of 12 stores 4 and false,
    // choosing 12 stores 11 and true.
    m_course->pdfPageIndex = number - 1;
    m_course->isPdfLastPage = number == count;
    if (m_document)
        m_document->jumpTo(number);
    refresh();
}

// The window is given back before the page is popped. The pop happens only while this page is the
// current one, so another page on top is not closed by mistake.
void PDFScreen::leave() {
    giveWindowBack();
    if (engine::navigator().currentPage() == this)
        engine::navigator().back();
}

void PDFScreen::giveWindowBack() {
    if (m_windowGivenBack)
        return;
    // Set before the work, so the destructor's call after leave() returns at once and the window
    // is not unmaximized a second time.
    m_windowGivenBack = true;
    if (engine::WindowManager* window = engine::windowManager())
        window->unmaximize();
    engine::detach(nullptr, lockWindow());
}
