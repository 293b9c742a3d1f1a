#pragma once

#include "models/installments.h"

#include <QProperty>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class CartController;
class QAbstractButton;

// The cart's instalment block: the heading, one card per way of paying the cart, the schedule of
// the chosen one and Pay Now. Picking another card reloads its plan; Pay Now goes to the checkout
// (a guest to sign in, and anyone to the store purchase while the server is not live).
class CartInstallmentsWidget : public QWidget {
    Q_OBJECT
public:
    explicit CartInstallmentsWidget(const models::Installments& plan, QWidget* parent = nullptr);
    ~CartInstallmentsWidget() override;

    // A tap on the card at `position`.
    [[nodiscard]] QCoro::Task<> choose(int position);
    void payNow();
    QAbstractButton* payButton() const { return m_pay; }
    // What the store purchase is named after: the cart's first course, term or lecture.
    static QString storeDisplayName(const std::shared_ptr<CartController>& cart);

private:
    void build(QWidget* container);

    models::Installments m_plan;
    std::shared_ptr<CartController> m_cart;
    // The position tapped whose plan is on its way; -1 when none.
    QProperty<int> m_asked{-1};
    QAbstractButton* m_pay = nullptr;
};
