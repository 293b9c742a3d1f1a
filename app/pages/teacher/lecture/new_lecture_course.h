#pragma once

#include "models/teacherModels/lectures.h"

#include <QWidget>

#include <memory>
#include <optional>

class NewCourseController;
class QAbstractButton;
namespace teacher_form {
class Field;
}

// The teacher's lecture form: a new lecture of a term, or an edit of one. Its three values live in
// NewCourseController.
class NewLectureCourse : public QWidget {
    Q_OBJECT
public:
    NewLectureCourse(QString courseName, QString subCourseName, qint64 subCourseId, bool isNew,
                     std::optional<models::lectures::Lectures> lectureToEdit = std::nullopt,
                     QWidget* parent = nullptr);
    ~NewLectureCourse() override;

    bool isNew() const { return m_isNew; }
    // What Save does: the create or the edit, which check the fields first.
    void save();
    teacher_form::Field* nameField() const { return m_nameEn; }
    teacher_form::Field* arabicNameField() const { return m_nameAr; }
    teacher_form::Field* priceField() const { return m_price; }
    QAbstractButton* saveButton() const { return m_save; }

private:
    bool validate();

    QString m_courseName;
    QString m_subCourseName;
    qint64 m_subCourseId;
    bool m_isNew;
    std::optional<models::lectures::Lectures> m_lectureToEdit;
    std::shared_ptr<NewCourseController> m_controller;
    teacher_form::Field* m_nameEn = nullptr;
    teacher_form::Field* m_nameAr = nullptr;
    teacher_form::Field* m_price = nullptr;
    QAbstractButton* m_save = nullptr;
};
