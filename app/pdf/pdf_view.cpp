#include "pdf/pdf_view.h"

#include "pages/pdf_document_view.h"

#include <QBuffer>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPointer>
#include <QTimer>

namespace {

class QtPdfDocumentView final : public PdfDocumentView {
public:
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
        if (m_document.status() != QPdfDocument::Status::Ready || m_document.pageCount() < 1)
            return false;
        m_view = new QPdfView(parent);
        m_view->setObjectName(QStringLiteral("pdfDocument"));
        m_view->setPageMode(QPdfView::PageMode::SinglePage);
        m_view->setZoomMode(QPdfView::ZoomMode::FitInView);
        m_view->setDocument(&m_document);
        connect(m_view->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, [this](int page) {
            if (!m_loaded || page < 0 || page + 1 == m_current)
                return;
            m_current = page + 1;
            emit pageChanged(m_current);
        });
        // As a reading from a file would: after the caller has connected.
        QTimer::singleShot(0, this, [this] {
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
        if (!m_view || page < 1 || page > pageCount())
            return;
        // The view's own zoom: the page is fitted to the view whatever the history held.
        m_view->pageNavigator()->jump(page - 1, {}, m_view->zoomFactor());
    }

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    QPdfDocument m_document;
    QPointer<QPdfView> m_view;
    bool m_loaded = false;
    int m_current = 0; // from 1; 0 before the document has loaded
};

} // namespace

std::unique_ptr<PdfDocumentView> makePdfDocumentView(const QByteArray& bytes, QWidget* parent) {
    auto view = std::make_unique<QtPdfDocumentView>(bytes);
    if (!view->open(parent))
        return nullptr;
    return view;
}
