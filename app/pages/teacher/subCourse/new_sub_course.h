#pragma once

#include "models/teacherModels/sub_courses.h"

#include <QProperty>
#include <QWidget>

#include <memory>
#include <optional>

class NewCourseController;
class QAbstractButton;
class QCheckBox;
class QLabel;
class RichTextEditor;
namespace teacher_form {
class Field;
}

// The teacher's term form: a new term or service of a course, or an edit of one. Every value lives
// in NewCourseController; the page holds only whether it creates and whether the price is zero.
class NewSubCourse : public QWidget {
    Q_OBJECT
public:
    NewSubCourse(QString courseName, qint64 courseId, bool isNew,
                 std::optional<models::sub_courses::SubCourses> subCourseToEdit = std::nullopt,
                 QWidget* parent = nullptr);
    ~NewSubCourse() override;

    bool isNew() const { return m_isNew; }
    bool isFree() const { return m_isFree.value(); }
    // What Save does: the checks in order, then the create or the edit.
    void save();
    // The two date choices: a day confirmed in the picker, or none for a cancelled one.
    void chooseStartDate(std::optional<QDate> picked);
    void chooseEndDate(std::optional<QDate> picked);

    teacher_form::Field* field(const QString& objectName) const;
    QCheckBox* serviceBox() const { return m_service; }
    QCheckBox* attendanceBox() const { return m_attendance; }
    RichTextEditor* englishEditor() const { return m_englishEditor; }
    RichTextEditor* arabicEditor() const { return m_arabicEditor; }
    QAbstractButton* saveButton() const { return m_save; }

private:
    void buildBar(QWidget* container);
    void buildForm(QWidget* container);
    void showFields();
    void priceRules();
    void copyDescriptions();
    bool validate();
    void openPicker(bool start);

    QString m_courseName;
    qint64 m_courseId;
    bool m_isNew;
    std::optional<models::sub_courses::SubCourses> m_subCourseToEdit;
    QProperty<bool> m_isFree{false};
    std::shared_ptr<NewCourseController> m_controller;
    QList<teacher_form::Field*> m_fields;
    QCheckBox* m_service = nullptr;
    QCheckBox* m_attendance = nullptr;
    QWidget* m_descriptions = nullptr;
    RichTextEditor* m_englishEditor = nullptr;
    RichTextEditor* m_arabicEditor = nullptr;
    QAbstractButton* m_save = nullptr;
};
