#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QKeyEvent;
class QScrollArea;
class TapFrame;

// A pick-one sheet of the course form: the institutes (mode 1) or the chosen institute's
// specialties (mode 2); of the paid-class form: the teacher's courses (mode 3) or the centre's rooms
// with their seats and description (mode 4). A tap writes the choice into the form's controller (a
// room into `roomChosen`) and closes the sheet; the lists are read once, when the sheet is built.
// Down and Up go through the rows, Return picks.
class CategoriesViewBottomSheet : public QWidget {
    Q_OBJECT
public:
    explicit CategoriesViewBottomSheet(int mode, QWidget* parent = nullptr);
    CategoriesViewBottomSheet(int mode, std::function<void(qint64 id)> roomChosen, QWidget* parent = nullptr);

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
    std::function<void(qint64 id)> m_roomChosen;
    QList<TapFrame*> m_rows;
    QScrollArea* m_scroller = nullptr;
};
