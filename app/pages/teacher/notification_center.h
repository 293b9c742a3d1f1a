#pragma once

#include <QWidget>

#include <memory>

class NotificationTeacherController;
class QVBoxLayout;

// The teacher's notification centre: target groups with their pickers, a title, a body and Send.
class NotificationCenter : public QWidget {
    Q_OBJECT
public:
    explicit NotificationCenter(QWidget* parent = nullptr);
    ~NotificationCenter() override;

private:
    void load();
    void build(QWidget* body);
    void buildForm(QWidget* body, QVBoxLayout* layout);

    std::shared_ptr<NotificationTeacherController> m_controller;
};
