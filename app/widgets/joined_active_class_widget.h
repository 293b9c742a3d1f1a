#pragma once

#include <QWidget>

class QAbstractButton;

// The content of the status dialogs: the given text view and the "Done" button, which replaces the
// whole page stack with the student home.
class JoinedActiveClassWidget : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of `text`.
    explicit JoinedActiveClassWidget(QWidget* text, QWidget* parent = nullptr);
    QAbstractButton* doneButton() const { return m_done; }

private:
    QAbstractButton* m_done;
};
