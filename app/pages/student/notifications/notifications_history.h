#pragma once

#include <QWidget>

#include <memory>

class NoificationController;
class QVBoxLayout;

// The notifications the server holds for the signed-in user, "New" and "Recent". Opening it sets
// the bell's counter to 0 and loads the history afresh.
class NotificationsHistory : public QWidget {
    Q_OBJECT

public:
    // `isTeacher`: opened from the teacher home; the back arrow then returns there.
    explicit NotificationsHistory(bool isTeacher = false, QWidget* parent = nullptr);
    ~NotificationsHistory() override;

    bool isTeacher() const { return m_isTeacher; }

private:
    void open();
    void build(QWidget* body);

    bool m_isTeacher;
    std::shared_ptr<NoificationController> m_controller;
};
