#pragma once

#include <QWidget>

#include <memory>

class MyDrawerController;
class QAbstractButton;

// "Are You Sure You Want To Log Out": "OK" signs out (the start page follows), "Dismmiss" closes.
class LogoutBottomSheet : public QWidget {
    Q_OBJECT
public:
    explicit LogoutBottomSheet(QWidget* parent = nullptr);
    QAbstractButton* okButton() const { return m_ok; }
    QAbstractButton* dismissButton() const { return m_dismiss; }

private:
    std::shared_ptr<MyDrawerController> m_drawer;
    QAbstractButton* m_ok;
    QAbstractButton* m_dismiss;
};
