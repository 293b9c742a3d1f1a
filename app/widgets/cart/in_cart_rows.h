#pragma once

#include "models/cart_model.h"
#include "models/course_details.h"

#include <QProperty>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class QCheckBox;
namespace cart_rows {
class RemoveButton;
}

// The cart page's rows of terms, lectures and services. Each has a remove button that asks first;
// a term with attendance has the attendance tick box too.

// A term of the cart ("sub_courses"), or a course's attendance offer when its id is 0.
class SubCourseInCart : public QWidget {
    Q_OBJECT
public:
    SubCourseInCart(const models::course_details::SubCourse& subCourse, std::function<void()> onCartChanged,
                    QWidget* parent = nullptr);

    // The attendance box shows the state of the cart loaded last.
    QProperty<bool> isChecked{false};
    cart_rows::RemoveButton* removeButton() const { return m_remove; }
    // Null without attendance.
    QCheckBox* attendanceBox() const { return m_box; }
    [[nodiscard]] QCoro::Task<> remove();
    [[nodiscard]] QCoro::Task<> toggled(bool value);

private:
    models::course_details::SubCourse m_subCourse;
    std::function<void()> m_onCartChanged;
    cart_rows::RemoveButton* m_remove;
    QCheckBox* m_box = nullptr;
};

// A single lecture of the cart.
class LectureInCart : public QWidget {
    Q_OBJECT
public:
    LectureInCart(const models::cart::Lecture& lecture, std::function<void()> onCartChanged,
                  QWidget* parent = nullptr);
    cart_rows::RemoveButton* removeButton() const { return m_remove; }
    [[nodiscard]] QCoro::Task<> remove();

private:
    models::cart::Lecture m_lecture;
    std::function<void()> m_onCartChanged;
    cart_rows::RemoveButton* m_remove;
};

// An add-on in the cart without its course ("services"); the attendance offer when its id is 0.
class ServiceInCart : public QWidget {
    Q_OBJECT
public:
    ServiceInCart(const models::cart::Service& service, std::function<void()> onCartChanged,
                  QWidget* parent = nullptr);
    cart_rows::RemoveButton* removeButton() const { return m_remove; }
    // The text its help button shows.
    QString helpText() const;
    [[nodiscard]] QCoro::Task<> remove();

private:
    models::cart::Service m_service;
    std::function<void()> m_onCartChanged;
    cart_rows::RemoveButton* m_remove;
};
