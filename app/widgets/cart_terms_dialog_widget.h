#pragma once

#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class CartController;
class MyDrawerController;
class QAbstractButton;

// The checkout's terms and conditions, as the content of its dialog: the title, the terms (grey
// bars while they load, a retry when they did not come) and "Agree", which closes the dialog and
// pays: the locked friends-coupon order `orderId` with the balance chosen, or a new order.
class CartTermsDialogWidget : public QWidget {
    Q_OBJECT
public:
    CartTermsDialogWidget(const QString& termsText, bool isLockedOrder, qint64 orderId,
                          QWidget* parent = nullptr);
    ~CartTermsDialogWidget() override;

    QAbstractButton* agreeButton() const { return m_agree; }
    // What "Agree" does; nothing while the terms are not there or a payment runs.
    void agree();

private:
    void buildTerms(QWidget* container);
    [[nodiscard]] QCoro::Task<> retryTerms();
    // Closes the dialog, then sends the payment; the controller keeps itself alive meanwhile.
    [[nodiscard]] static QCoro::Task<> pay(std::shared_ptr<CartController> cart, bool isLockedOrder,
                                           qint64 orderId);

    std::shared_ptr<CartController> m_cart;
    std::shared_ptr<MyDrawerController> m_drawer;
    QString m_initialText;
    bool m_isLockedOrder;
    qint64 m_orderId;
    QAbstractButton* m_agree = nullptr;
};
