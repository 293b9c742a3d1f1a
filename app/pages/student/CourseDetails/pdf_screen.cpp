#include "pages/student/CourseDetails/pdf_screen.h"

#include "Controller/course_controller.h"
#include "Controller/keep_registered.h"
#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/host/host.h"
#include "engine/navigation/navigator.h"
#include "engine/window/window_manager.h"
#include "main.h"
#include "pages/pdf_document_view.h"
#include "pages/student/CourseDetails/note_document.h"
#include "pages/student/CourseDetails/page_number_picker.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The page indicator: "current / count" in bold on a rounded, half-transparent grey box.
class PageIndicator : public QAbstractButton {
public:
    explicit PageIndicator(QWidget* parent)
        : QAbstractButton(parent) {
        setObjectName(QStringLiteral("pageIndicator"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFont(theme::font(qMax(14.0, kitW() / 32), QFont::Bold));
    }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        // Room for the widest indicator of this document, so the row does not jump between pages.
        return {metrics.horizontalAdvance(m_widest) + 24, metrics.height() + 12};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
    void setWidest(const QString& widest) {
        m_widest = widest;
        updateGeometry();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor box(Qt::gray);
        box.setAlphaF(0.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(box);
        painter.drawRoundedRect(rect(), height() / 4.0, height() / 4.0);
        painter.setPen(Qt::black);
        painter.drawText(rect(), Qt::AlignCenter, text());
        if (hasFocus()) {
            painter.setPen(QPen(theme::primary, 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 4, 4);
        }
    }

private:
    QString m_widest = QStringLiteral("0 / 0");
};

// The white bar under the document, with a soft grey shadow along its top edge.
class ShadowBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        QLinearGradient shadow(0, 0, 0, shadowHeight);
        shadow.setColorAt(0, QColor(0, 0, 0, 60));
        shadow.setColorAt(1, QColor(0, 0, 0, 0));
        painter.fillRect(QRect(0, 0, width(), shadowHeight), shadow);
    }

public:
    static constexpr int shadowHeight = 4;
};

IconButton* pageButton(const char* asset, const char* name, QWidget* parent) {
    auto* button = new IconButton(QStringLiteral("assets/images/") + QString::fromLatin1(asset), {28, 28},
                                  Translation::translate(QString::fromLatin1(name)), false, parent);
    button->setObjectName(QString::fromLatin1(asset).section(u'.', 0, 0));
    button->setFocusPolicy(Qt::StrongFocus);
    button->setFixedSize(44, 44);
    return button;
}

} // namespace

PDFScreen::PDFScreen(models::lecture_details::Note note, QString path, QWidget* parent)
    : QWidget(parent)
    , m_note(std::move(note))
    , m_path(std::move(path))
    , m_course(registerOrKeep<CourseController>()) {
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
    auto* bar = new QWidget(this);
    buildBar(bar);
    column->addWidget(bar);
    column->addWidget(buildBody(), 1);
    column->addWidget(buildControls());

    m_pageShown = currentPage.addNotifier([this] { refresh(); });
    refresh();
}

PDFScreen::~PDFScreen() {
    // Removed from below, or with the whole stack: the window is given back all the same.
    giveWindowBack();
}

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
}

QWidget* PDFScreen::buildBody() {
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    m_document = makeNoteDocument(m_path, body);
    if (!m_document) {
        layout->addWidget(noteUnreadable(body), 1);
        return body;
    }
    layout->addWidget(m_document->widget(), 1);
    connect(m_document.get(), &PdfDocumentView::loaded, this, [this] {
        currentPage = 1;
        refresh();
    });
    connect(m_document.get(), &PdfDocumentView::pageChanged, this, [this](int page) { currentPage = page; });
    return body;
}

QWidget* PDFScreen::buildControls() {
    const double w = kitW();
    auto* bar = new ShadowBar(this);
    bar->setObjectName(QStringLiteral("pdfControls"));
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(0, ShadowBar::shadowHeight + 4, 0, 6);
    column->setSpacing(4);

    m_picker = new PageNumberPicker(bar);
    connect(m_picker, &PageNumberPicker::chosen, this, [this](int number) { choose(number); });
    column->addWidget(m_picker, 0, Qt::AlignHCenter);

    // The buttons read as the pages run, left to right, in Arabic too.
    m_row = new QWidget(bar);
    m_row->setObjectName(QStringLiteral("pdfButtonRow"));
    m_row->setLayoutDirection(Qt::LeftToRight);
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(w / 40));
    m_first = pageButton("ic_first_page.svg", "First page", m_row);
    m_previous = pageButton("ic_previous_page.svg", "Previous page", m_row);
    m_indicator = new PageIndicator(m_row);
    m_next = pageButton("ic_next_page.svg", "Next page", m_row);
    m_last = pageButton("ic_last_page.svg", "Last page", m_row);
    row->addStretch(1);
    for (QWidget* control :
         {static_cast<QWidget*>(m_first), static_cast<QWidget*>(m_previous),
          static_cast<QWidget*>(m_indicator), static_cast<QWidget*>(m_next), static_cast<QWidget*>(m_last)})
        row->addWidget(control, 0, Qt::AlignVCenter);
    row->addStretch(1);
    column->addWidget(m_row);
    if (isLargeScreen)
        column->addSpacing(px(w / 30));

    connect(m_first, &QAbstractButton::clicked, this, [this] {
        currentPage = 1;
        if (m_document)
            m_document->jumpTo(1);
    });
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
    // Without a document there are no pages to move through.
    bar->setVisible(m_document != nullptr);
    return bar;
}

void PDFScreen::refresh() {
    const int count = m_document ? m_document->pageCount() : 0;
    const QString shown = QStringLiteral("%1 / %2").arg(currentPage.value()).arg(count);
    m_indicator->setText(shown);
    m_indicator->setAccessibleName(shown);
    const QString widest = QString::number(qMax(count, 1)) + QStringLiteral(" / ") + QString::number(count);
    static_cast<PageIndicator*>(m_indicator)->setWidest(widest.size() > shown.size() ? widest : shown);
    for (IconButton* button : {m_first, m_previous, m_next, m_last})
        button->setVisible(m_showNavigation);
    m_picker->setVisible(!m_showNavigation);
    // 1 to the page count, or 1 to 1 before the document has its pages.
    m_picker->setRange(qMax(count, 1));
    m_picker->setValue(m_document && m_document->currentPage() > 0 ? m_document->currentPage() : 1);
}

void PDFScreen::toggleNavigation() {
    m_showNavigation = !m_showNavigation;
    refresh();
}

void PDFScreen::choose(int number) {
    const int count = m_document ? m_document->pageCount() : 0;
    m_course->pdfPageIndex = number - 1;
    m_course->isPdfLastPage = number == count;
    if (m_document)
        m_document->jumpTo(number);
    refresh();
}

void PDFScreen::leave() {
    giveWindowBack();
    if (engine::navigator().currentPage() == this)
        engine::navigator().back();
}

void PDFScreen::giveWindowBack() {
    if (m_windowGivenBack)
        return;
    m_windowGivenBack = true;
    if (engine::WindowManager* window = engine::windowManager())
        window->unmaximize();
    engine::detach(nullptr, lockWindow());
}
