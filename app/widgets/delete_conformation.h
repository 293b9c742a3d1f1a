#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;

// The delete confirmation sheet: "Delete" runs the delete action, without waiting for it, and
// closes the sheet; "cancel" only closes it.
class DeleteConformation : public QWidget {
    Q_OBJECT
public:
    explicit DeleteConformation(std::function<void()> deleteAction, QWidget* parent = nullptr);
    QAbstractButton* deleteButton() const { return m_delete; }
    QAbstractButton* cancelButton() const { return m_cancel; }

private:
    QAbstractButton* m_delete;
    QAbstractButton* m_cancel;
};
