#pragma once

#include <QString>
#include <QWidget>

// A teacher's public page: photo, counts, follow, biography, categories and courses.
class TeacherDetails : public QWidget {
    Q_OBJECT

public:
    TeacherDetails(QString name, QString prePage, qint64 id, QWidget* parent = nullptr);
    ~TeacherDetails() override;

    qint64 teacherId() const { return m_id; }

private:
    QString m_name;
    QString m_prePage;
    qint64 m_id;
};
