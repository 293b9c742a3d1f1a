#pragma once

#include <QList>
#include <QWidget>

class QKeyEvent;
class QScrollArea;
class TapFrame;

// A pick-one sheet of the course form: the institutes (mode 1) or the chosen institute's
// specialties (mode 2). A tap writes the choice into the form's controller and closes the sheet;
// the lists are read once, when the sheet is built. Down and Up go through the rows, Return picks.
class CategoriesViewBottomSheet : public QWidget {
    Q_OBJECT
public:
    explicit CategoriesViewBottomSheet(int mode, QWidget* parent = nullptr);

    int mode() const { return m_mode; }
    // What a tap on the row of item `index` does.
    void choose(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool stepped(const QKeyEvent& key);

    int m_mode;
    QList<TapFrame*> m_rows;
    QScrollArea* m_scroller = nullptr;
};
