#pragma once

#include <QWidget>

class IconButton;
class PageNumberPicker;
class QAbstractButton;

// The bar under a PDF viewer: the first, previous, next and last page buttons around the page
// indicator, or the page picker above the indicator. Laid out left to right in both languages, as
// the pages run. The owner connects the buttons and says what the bar shows.
class PdfPageControls : public QWidget {
    Q_OBJECT

public:
    explicit PdfPageControls(QWidget* parent = nullptr);

    // The indicator reads "current / count"; the picker runs from 1 to the count (to 1 while it is 0)
    // with `selected` chosen. `arrows`: the buttons, else the picker.
    void showPages(int current, int count, bool arrows, int selected);

    IconButton* firstButton() const { return m_first; }
    IconButton* previousButton() const { return m_previous; }
    IconButton* nextButton() const { return m_next; }
    IconButton* lastButton() const { return m_last; }
    QAbstractButton* indicator() const { return m_indicator; }
    PageNumberPicker* picker() const { return m_picker; }
    QWidget* buttonRow() const { return m_row; }

    static constexpr int shadowHeight = 4;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IconButton* m_first = nullptr;
    IconButton* m_previous = nullptr;
    IconButton* m_next = nullptr;
    IconButton* m_last = nullptr;
    QAbstractButton* m_indicator = nullptr;
    PageNumberPicker* m_picker = nullptr;
    QWidget* m_row = nullptr;
};
