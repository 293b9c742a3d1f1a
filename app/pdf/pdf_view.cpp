/*
 * Shows a PDF held in memory through QPdfView, and turns keys and Ctrl with the wheel into page
 * turns and zoom steps. open() loads the bytes and makes the view, then a zero timer announces the
 * document; until it fires, pageCount() is 0 and jumps are ignored. Page turns go through jumpTo()
 * to Qt's navigator, whose signal brings m_current up to date. Qt counts pages from 0 and this
 * class from 1, so each crossing adds or takes away one.
 */
#include "pdf/pdf_view.h"

#include "pdf/pdf_face.h"

#include <QBuffer>
#include <QKeyEvent>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr double zoomStep = 1.25;
constexpr double smallestZoom = 0.25;
constexpr double largestZoom = 8.0;

class QtPdfDocumentView final : public PdfDocumentView {
public:
    // The buffer reads from the object's own m_bytes, so the caller's array need not outlive the
    // call.
    explicit QtPdfDocumentView(const QByteArray& bytes)
        : m_bytes(bytes)
        , m_buffer(&m_bytes) {}

    ~QtPdfDocumentView() override {
        // The view goes before the document it draws.
        delete m_view.data();
    }

    // False when the bytes are no PDF.
    bool open(QWidget* parent) {
        if (!m_buffer.open(QIODevice::ReadOnly))
            return false;
        // The buffer is all there, so Qt PDF reads it before load() returns.
        m_document.load(&m_buffer);
        // Checked before the view is made, so a failure leaves no widget behind in the parent.
        if (m_document.status() != QPdfDocument::Status::Ready || m_document.pageCount() < 1)
            return false;
        m_view = new QPdfView(parent);
        m_view->setObjectName(QStringLiteral("pdfDocument"));
        m_view->setPageMode(QPdfView::PageMode::SinglePage);
        m_view->setZoomMode(QPdfView::ZoomMode::FitInView);
        m_view->setDocument(&m_document);
        // Keys turn pages and zoom, so the view takes the focus.
        m_view->setFocusPolicy(Qt::StrongFocus);
        // Keys reach the view itself, while wheel events go to its viewport, so both are filtered.
        m_view->installEventFilter(this);
        m_view->viewport()->installEventFilter(this);
        connect(m_view->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, [this](int page) {
            // Holds back page changes until loaded() is due, and drops repeats of the page already
            // known.
            if (!m_loaded || page < 0 || page + 1 == m_current)
                return;
            m_current = page + 1;
            emit pageChanged(m_current);
        });
        // As a reading from a file would: after the caller has connected.
        QTimer::singleShot(0, this, [this] {
            // Both fields are set before the signal, so a slot can already ask for the current
            // page or jump.
            m_loaded = true;
            m_current = 1;
            emit loaded(m_document.pageCount());
        });
        return true;
    }

    QWidget* widget() const override { return m_view; }
    int pageCount() const override { return m_loaded ? m_document.pageCount() : 0; }
    int currentPage() const override { return m_current; }
    void jumpTo(int page) override {
        // pageCount() is 0 until the document is announced, so this also turns away early jumps.
        if (!m_view || page < 1 || page > pageCount())
            return;
        // The view's own zoom: the page is fitted to the view whatever the history held.
        m_view->pageNavigator()->jump(page - 1, {}, m_view->zoomFactor());
    }

    double zoomFactor() const override {
        if (!m_view)
            return 1.0;
        // In the fitted modes the view's own factor does not say how large the page is drawn, so
        // it is worked out below.
        if (m_view->zoomMode() == QPdfView::ZoomMode::Custom || !m_loaded)
            return m_view->zoomFactor();
        // A fitted page: the factor the view draws it at, as it computes it.
        const QSizeF page =
            m_document.pagePointSize(std::max(0, m_current - 1)) * (m_view->logicalDpiX() / 72.0);
        const QMargins margins = m_view->documentMargins();
        const QSize room = m_view->viewport()->size().shrunkBy(margins);
        // Keeps the divisions below from dividing by zero when the page or the view has no size.
        if (page.isEmpty() || room.isEmpty())
            return m_view->zoomFactor();
        // A page of 612 × 792 points at 96 dpi is 816 × 1056 pixels. In a room of 1000 × 528 the
        // width allows about 1.23 and the height 0.5, so fitting the whole page gives 0.5.
        const double across = room.width() / page.width();
        if (m_view->zoomMode() == QPdfView::ZoomMode::FitToWidth)
            return across;
        return std::min(across, room.height() / page.height());
    }
    // Starts from the size on screen, so the first step from a page fitted at 0.5 goes to 0.625.
    void zoomIn() override { zoomTo(zoomFactor() * zoomStep); }
    void zoomOut() override { zoomTo(zoomFactor() / zoomStep); }
    void fitWidth() override {
        if (m_view)
            m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel) {
            const auto* wheel = static_cast<QWheelEvent*>(event);
            // A purely sideways wheel has no vertical delta and passes on. Otherwise each event is
            // one step, whatever its size, and is consumed so that the page does not scroll as
            // well.
            if (wheel->modifiers().testFlag(Qt::ControlModifier) && wheel->angleDelta().y() != 0) {
                wheel->angleDelta().y() > 0 ? zoomIn() : zoomOut();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress && watched == m_view) {
            if (turnedByKey(*static_cast<QKeyEvent*>(event)))
                return true;
        }
        return PdfDocumentView::eventFilter(watched, event);
    }

private:
    void zoomTo(double factor) {
        if (!m_view)
            return;
        // The view stays in this mode until fitWidth(), so the arrows scroll before they turn
        // pages from here on.
        m_view->setZoomMode(QPdfView::ZoomMode::Custom);
        m_view->setZoomFactor(std::clamp(factor, smallestZoom, largestZoom));
    }

    // Ctrl with + or -, and the page keys; on a zoomed page the arrows scroll to its edge first.
    bool turnedByKey(const QKeyEvent& key) {
        const bool control = key.modifiers().testFlag(Qt::ControlModifier);
        // On many keyboards plus is Shift with the equals key, so Ctrl with that key zooms without
        // Shift too.
        if (control && (key.key() == Qt::Key_Plus || key.key() == Qt::Key_Equal)) {
            zoomIn();
            return true;
        }
        if (control && key.key() == Qt::Key_Minus) {
            zoomOut();
            return true;
        }
        // Stands after the zoom keys, which need Ctrl. Other combinations, such as Alt with Left,
        // are left to the view.
        if (key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
            return false;
        // A zoomed page scrolls with the arrows to its edge before they turn it.
        const bool zoomed = m_view->zoomMode() == QPdfView::ZoomMode::Custom;
        const QScrollBar* down = m_view->verticalScrollBar();
        const QScrollBar* across = m_view->horizontalScrollBar();
        const int current = m_current;
        switch (key.key()) {
        case Qt::Key_PageDown:
            // On the last page jumpTo() ignores the number, yet the key counts as handled and the
            // view does not act on it.
            jumpTo(current + 1);
            return true;
        case Qt::Key_PageUp:
            jumpTo(current - 1);
            return true;
        case Qt::Key_Home:
            jumpTo(1);
            return true;
        case Qt::Key_End:
            jumpTo(pageCount());
            return true;
        case Qt::Key_Down:
            // Returning false lets the view scroll. A zoomed page that fits has a scroll bar whose
            // value is already its maximum, so the arrow turns the page at once.
            if (zoomed && down->value() < down->maximum())
                return false;
            jumpTo(current + 1);
            return true;
        case Qt::Key_Up:
            if (zoomed && down->value() > down->minimum())
                return false;
            jumpTo(current - 1);
            return true;
        case Qt::Key_Right:
            if (zoomed && across->value() < across->maximum())
                return false;
            jumpTo(current + 1);
            return true;
        case Qt::Key_Left:
            if (zoomed && across->value() > across->minimum())
                return false;
            jumpTo(current - 1);
            return true;
        default:
            return false;
        }
    }

    // The order matters: members are destroyed from the last to the first, so the document goes
    // before the buffer it reads, and the buffer before its bytes.
    QByteArray m_bytes;
    QBuffer m_buffer;
    QPdfDocument m_document;
    // The parent widget may delete the view first; the pointer then turns null, and the methods
    // that check it fall back.
    QPointer<QPdfView> m_view;
    bool m_loaded = false;
    int m_current = 0; // from 1; 0 before the document has loaded
};

} // namespace

// The caller owns the returned object, and destroying it removes the widget from `parent`.
std::unique_ptr<PdfDocumentView> makePdfDocumentView(const QByteArray& bytes, QWidget* parent) {
    auto view = std::make_unique<QtPdfDocumentView>(bytes);
    if (!view->open(parent))
        return nullptr;
    return view;
}
