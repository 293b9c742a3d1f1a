#pragma once

#include "models/cart_model.h"

#include <QProperty>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class CartController;
class QCheckBox;
namespace cart_rows {
class Pill;
class RemoveButton;
} // namespace cart_rows

// One add-on of a course in the cart, with its tick box: ticking adds it, unticking removes it. An
// add-on the student cannot change is grey and its box does nothing.
class CheckCartRow : public QWidget {
    Q_OBJECT
public:
    CheckCartRow(const models::cart::Service& addOn, qint64 courseId, std::function<void()> onCartChanged,
                 bool canChange, QWidget* parent = nullptr);

    // The box shows the state of the cart loaded last.
    QProperty<bool> isChecked;
    QCheckBox* box() const { return m_box; }
    cart_rows::Pill* pill() const { return m_pill; }
    // What a tick or an untick of the box does.
    [[nodiscard]] QCoro::Task<> toggled(bool value);

private:
    models::cart::Service m_addOn;
    qint64 m_courseId;
    std::function<void()> m_onCartChanged;
    bool m_canChange;
    std::shared_ptr<CartController> m_cart;
    QCheckBox* m_box;
    cart_rows::Pill* m_pill;
};

// A course of the cart: picture, name and prices, its add-ons, the discounts it earned and its
// total. A course already bought stays only for its add-ons and has no remove button.
class CourseInCart : public QWidget {
    Q_OBJECT
public:
    CourseInCart(const models::cart::Course& course, std::function<void()> onCartChanged,
                 std::shared_ptr<CartController> cart, QWidget* parent = nullptr);

    // Null for a bought course.
    cart_rows::RemoveButton* removeButton() const { return m_remove; }
    QList<CheckCartRow*> addOns() const { return m_addOns; }
    // The remove button's confirmation and the removal it may start.
    [[nodiscard]] QCoro::Task<> remove();

private:
    models::cart::Course m_course;
    std::function<void()> m_onCartChanged;
    std::shared_ptr<CartController> m_cart;
    cart_rows::RemoveButton* m_remove = nullptr;
    QList<CheckCartRow*> m_addOns;
};
