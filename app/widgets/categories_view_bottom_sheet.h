#pragma once

#include <QWidget>

// A pick-one sheet of the course form: the institutes (mode 1) or the chosen institute's
// specialties (mode 2). A tap writes the choice into the form's controller and closes the sheet;
// the lists are read once, when the sheet is built.
class CategoriesViewBottomSheet : public QWidget {
    Q_OBJECT
public:
    explicit CategoriesViewBottomSheet(int mode, QWidget* parent = nullptr);

    int mode() const { return m_mode; }
    // What a tap on the row of item `index` does.
    void choose(int index);

private:
    int m_mode;
};
