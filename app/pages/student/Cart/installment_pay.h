#pragma once

#include <QList>
#include <QProperty>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class CartController;
class QAbstractButton;

// The payment of the instalments and debts chosen on the billing pages (route "/InstallmentPay",
// arguments: the amount due and the list of payment ids): the amount, the balance to use and what
// is left to pay, and "Proceed to Payment". It starts from its own figures: no coupon, no coins,
// no debts and no balance applied, so the balance can never be more than what is due.
class InstallmentPay : public QWidget {
    Q_OBJECT
public:
    explicit InstallmentPay(QWidget* parent = nullptr);
    ~InstallmentPay() override;

    // The amount due as given (a decimal text), and the payments it pays.
    QString amountDue() const { return m_due.value(); }
    const QList<qint64>& paymentIds() const { return m_paymentIds; }
    QString failure() const { return m_failure.value(); }

    // The figures shown: the amount due and what is left to pay after the balance.
    QString amountDueText() const;
    QString payNowText() const;

    [[nodiscard]] QCoro::Task<> pay();
    void retry();
    QAbstractButton* proceedButton() const { return m_proceed; }

private:
    [[nodiscard]] QCoro::Task<> load();
    void buildPanel(QWidget* container);

    std::shared_ptr<CartController> m_cart;
    QProperty<QString> m_due;
    QList<qint64> m_paymentIds;
    bool m_argumentsRead = false;
    QProperty<QString> m_failure;
    QAbstractButton* m_proceed = nullptr;
};
