#pragma once

#include <QFrame>

class QAbstractButton;

// The added-to-cart dialog: "Continue Shopping" closes it, "Go To Cart" opens the cart. While it is
// open no add opens another one.
class ContinueShopping : public QFrame {
    Q_OBJECT
public:
    explicit ContinueShopping(QWidget* parent = nullptr);
    ~ContinueShopping() override;

    QAbstractButton* continueButton() const { return m_continue; }
    QAbstractButton* cartButton() const { return m_cart; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void leave();

    QAbstractButton* m_continue;
    QAbstractButton* m_cart;
};
