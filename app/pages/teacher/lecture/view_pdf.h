#pragma once

#include "models/lecture_details.h"

#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class IconButton;
class PdfDocumentView;
class PdfPageControls;

// The teacher's page of a lecture note's downloaded PDF, titled with the note's name, with the
// first, previous, next and last page buttons or the page picker under it. Pages count from 0 here.
class ViewPdf : public QWidget {
    Q_OBJECT

public:
    ViewPdf(models::lecture_details::Note note, QString path, QWidget* parent = nullptr);
    ~ViewPdf() override;

    // Pushes the page over the current one; completes when it has been left.
    [[nodiscard]] static QCoro::Task<> open(models::lecture_details::Note note, QString path);

    // The page the document last reported as shown, counted from 0.
    int currentPage() const { return m_currentPage; }
    int pageCount() const { return m_pageCount; }
    // The page the controls last asked for; the document opens at it.
    int targetPage() const { return m_targetPage; }
    bool showPageArrows() const { return m_showPageArrows; }

    // Null when the file is no PDF that can be shown.
    PdfDocumentView* document() const { return m_document.get(); }
    IconButton* backButton() const { return m_back; }
    PdfPageControls* controls() const { return m_controls; }

    // The buttons' steps: each starts from the page shown.
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    // A number of the picker, counted from 1.
    void choose(int number);
    void toggleArrows();

private:
    QWidget* buildBar();
    QWidget* buildBody();
    void showTarget();
    void refresh();

    models::lecture_details::Note m_note;
    QString m_path;
    std::unique_ptr<PdfDocumentView> m_document;
    int m_currentPage = 0;
    int m_pageCount = 0;
    int m_targetPage = 0;
    bool m_showPageArrows = true;

    IconButton* m_back = nullptr;
    PdfPageControls* m_controls = nullptr;
};
