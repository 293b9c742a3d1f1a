#pragma once

#include "models/lecture_details.h"

#include <QProperty>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class CourseController;
class IconButton;
class PageNumberPicker;
class PdfDocumentView;
class PdfPageControls;
class QAbstractButton;
class QLabel;

// The full page of a note's PDF, read from the local file at `path`. It maximises the main window
// while it is open and gives the window back at its locked size once it is left, however it is left.
// Under the document: the first, previous, next and last page buttons around the page indicator,
// which swaps the buttons for the page picker and back. The bar zooms the page (as Ctrl with the
// wheel, + and - do on the document, whose page keys turn its pages).
class PDFScreen : public QWidget {
    Q_OBJECT
public:
    PDFScreen(models::lecture_details::Note note, QString path, QWidget* parent = nullptr);
    ~PDFScreen() override;

    // Pushes the page over the current one; completes when it has been left.
    [[nodiscard]] static QCoro::Task<> open(models::lecture_details::Note note, QString path);

    // Counted from 1; follows the document.
    QProperty<int> currentPage{1};
    bool showNavigation() const { return m_showNavigation; }

    // Null when the file is no PDF that can be shown.
    PdfDocumentView* document() const { return m_document.get(); }
    IconButton* backButton() const { return m_back; }
    IconButton* zoomInButton() const { return m_zoomIn; }
    IconButton* zoomOutButton() const { return m_zoomOut; }
    IconButton* fitWidthButton() const { return m_fitWidth; }
    IconButton* firstButton() const { return m_first; }
    IconButton* previousButton() const { return m_previous; }
    IconButton* nextButton() const { return m_next; }
    IconButton* lastButton() const { return m_last; }
    QAbstractButton* indicator() const { return m_indicator; }
    PageNumberPicker* picker() const { return m_picker; }
    QWidget* buttonRow() const { return m_row; }

private:
    void buildBar(QWidget* bar);
    QWidget* buildBody();
    QWidget* buildControls();
    void refresh();
    void toggleNavigation();
    void choose(int number);
    void leave();
    void giveWindowBack();

    models::lecture_details::Note m_note;
    QString m_path;
    std::shared_ptr<CourseController> m_course;
    std::unique_ptr<PdfDocumentView> m_document;
    bool m_showNavigation = true;
    bool m_windowGivenBack = false;
    QPropertyNotifier m_pageShown;

    IconButton* m_back = nullptr;
    IconButton* m_zoomIn = nullptr;
    IconButton* m_zoomOut = nullptr;
    IconButton* m_fitWidth = nullptr;
    IconButton* m_first = nullptr;
    IconButton* m_previous = nullptr;
    IconButton* m_next = nullptr;
    IconButton* m_last = nullptr;
    QAbstractButton* m_indicator = nullptr;
    PageNumberPicker* m_picker = nullptr;
    QWidget* m_row = nullptr;
    PdfPageControls* m_controls = nullptr;
};
