#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class CourseTeacherController;

// The subscribers of one of the teacher's courses ("Course"), terms ("SubCourse") or lectures
// ("ClassCourse"): a header with the item's name, its count and its institute, then a row for each
// subscriber with the name, the subscription day and the phone; a withdrawn one dimmed, with the
// day he withdrew. It loads through CourseTeacherController as it opens.
class Subscribers : public QWidget {
    Q_OBJECT
public:
    Subscribers(QString type, qint64 id, QString title, QWidget* parent = nullptr);
    ~Subscribers() override;

    QString type() const { return m_type; }

private:
    void load();
    void buildBar(QWidget* container);
    void buildBody(QWidget* container);

    QString m_type;
    qint64 m_id;
    QString m_title;
    std::shared_ptr<CourseTeacherController> m_controller;
};
