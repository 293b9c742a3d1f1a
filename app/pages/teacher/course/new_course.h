#pragma once

#include "models/teacherModels/courses.h"

#include <QProperty>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class NewCourseController;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class RichTextEditor;

// The teacher's course form, for a new course or an edit of `course`: the fields of
// NewCourseController, the picture and the intro, and Save. An edit stays under a white cover for
// two seconds after its values are in.
class NewCourse : public QWidget {
    Q_OBJECT

public:
    NewCourse(bool isNew, models::courses::Courses course = {}, QWidget* parent = nullptr);
    ~NewCourse() override;

    bool isNew() const { return m_isNew; }
    // The typed price is 0: the discount and attendance fields are gone.
    QProperty<bool> isFree{false};
    QProperty<bool> formRevealed{false};

    // What Save does: the checks, then the update.
    void save();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct FieldCheck {
        QLabel* message;
        std::function<std::optional<QString>()> check;
    };

    QWidget* buildForm(QWidget* parent);
    QWidget* buildPicture(QWidget* parent);
    QWidget* buildIntro(QWidget* parent);
    QLineEdit* addLine(QWidget* parent, const QString& objectName, const QString& labelKey,
                       QProperty<QString>& field, bool numeric);
    QLabel* addMessage(QWidget* parent, const QString& objectName,
                       std::function<std::optional<QString>()> check);
    QAbstractButton* addChoice(QWidget* parent, const QString& objectName, const QString& labelKey,
                               QProperty<QString>& field);
    void priceChanged(const QString& text);
    bool validateForm();
    QCoro::Task<> open();
    void reveal();
    void pickImage();
    void pickIntro();

    std::shared_ptr<NewCourseController> m_controller;
    bool m_isNew;
    models::courses::Courses m_course;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_loader = nullptr;
    QWidget* m_cover = nullptr;
    RichTextEditor* m_descriptionEn = nullptr;
    RichTextEditor* m_descriptionAr = nullptr;
    QList<FieldCheck> m_checks;
};
