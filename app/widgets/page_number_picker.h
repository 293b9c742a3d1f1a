#pragma once

#include <QList>
#include <QWidget>

class QAbstractButton;

// A horizontal number picker: five numbers of the range at a time, the selected one in the middle,
// drawn in orange inside a light grey circle. A tap on a number, or the arrow keys, Home and End
// while it has the focus, choose a number; the owner then sets the value it shows.
class PageNumberPicker : public QWidget {
    Q_OBJECT
public:
    explicit PageNumberPicker(QWidget* parent = nullptr);

    // From 1 to `maximum` (at least 1).
    void setRange(int maximum);
    void setValue(int value);
    int maximum() const { return m_maximum; }
    int value() const { return m_value; }
    // The numbers shown, from left to right (empty cells left out).
    QList<int> shownNumbers() const;
    // The cell that shows `number`, or null.
    QAbstractButton* cellOf(int number) const;

    static constexpr int shownCount = 5;

signals:
    void chosen(int number);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();
    void choose(int number);

    QList<QAbstractButton*> m_cells;
    int m_maximum = 1;
    int m_value = 1;
};
