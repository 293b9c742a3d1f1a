#include "pages/student/CourseDetails/embedded_pdf_screen.h"

#include "engine/async/detach.h"
#include "pages/student/CourseDetails/note_document.h"
#include "pages/student/CourseDetails/pdf_screen.h"
#include "pdf/pdf_face.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Black at 40 % over the document; it also keeps the document from taking clicks.
class Veil : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, 102));
    }
};

// The document, the veil over all of it, and the open icon centred on top.
class VeiledBody : public QWidget {
public:
    using QWidget::QWidget;
    QWidget* document = nullptr;
    QWidget* veil = nullptr;
    IconButton* icon = nullptr;
    int iconSide = 0;

protected:
    void resizeEvent(QResizeEvent*) override {
        if (document)
            document->setGeometry(rect());
        if (veil)
            veil->setGeometry(rect());
        if (icon) {
            // A seventh of the window's width, but never more than the pages under it can hold, as in
            // a wide window's short header.
            const int side = std::max(1, std::min(iconSide, height() * 3 / 5 - 8));
            icon->setIconSize({side, side});
            QRect place(QPoint(), icon->sizeHint());
            place.moveCenter(rect().center());
            icon->setGeometry(place);
        }
    }
};

} // namespace

EmbeddedPDFScreen::EmbeddedPDFScreen(models::lecture_details::Note note, QString path, QWidget* parent)
    : QWidget(parent)
    , m_note(std::move(note))
    , m_path(std::move(path)) {
    setObjectName(QStringLiteral("EmbeddedPDFScreen"));
    setLayoutDirection(kitDirection());
    const double w = kitW();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new BarRow(56, this);
    const QString title = m_note.name.translated();
    auto* label = new ElidedLabel(title, bar);
    label->setObjectName(QStringLiteral("pdfTitle"));
    label->setAlignment(Qt::AlignCenter);
    // Within its bar however wide the window is.
    label->setFont(theme::font(std::min(w / 22, 24.0), QFont::Bold));
    card_parts::setTextColour(label, Qt::black);
    label->setAccessibleName(title);
    bar->setCentre(label);
    column->addWidget(bar);

    auto* body = new VeiledBody(this);
    body->setObjectName(QStringLiteral("pdfBody"));
    column->addWidget(body, 1);
    m_document = makeNoteDocument(m_path, body);
    body->document = m_document ? m_document->widget() : noteUnreadable(body);
    body->veil = new Veil(body);
    const int side = px(w / 7);
    // The icon turns with the writing direction (mirrorInRtl).
    m_open = new IconButton(QStringLiteral("assets/images/ic_new_tab.svg"), {side, side},
                            Translation::translate(QStringLiteral("Open in a new page")), true, body);
    m_open->setObjectName(QStringLiteral("openPdf"));
    m_open->setFocusPolicy(Qt::StrongFocus);
    body->icon = m_open;
    body->iconSide = side;
    connect(m_open, &QAbstractButton::clicked, this, [this] {
        // Not awaited: it completes when the full page is left.
        engine::detach(this, PDFScreen::open(m_note, m_path));
    });
}

EmbeddedPDFScreen::~EmbeddedPDFScreen() = default;
