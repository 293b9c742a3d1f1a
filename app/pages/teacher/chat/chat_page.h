#pragma once

#include <QWidget>

#include <memory>

class ChatTeacherController;
class QTimer;

// The teacher's conversations about the current lecture, one row a student, refreshed every ten
// seconds; a row opens that student's conversation.
class ChatPage : public QWidget {
    Q_OBJECT
public:
    explicit ChatPage(QWidget* parent = nullptr);
    ~ChatPage() override;

    qint64 lectureId() const { return m_lectureId; }

private:
    void refresh();
    void more();
    void build(QWidget* body);

    std::shared_ptr<ChatTeacherController> m_controller;
    qint64 m_lectureId = 0;
    QString m_lectureName;
};
