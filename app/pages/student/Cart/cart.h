#pragma once

#include <QProperty>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class CartController;
class QAbstractButton;
class QScrollArea;

// The student's cart (route "/Cart"): earlier debts, the items in four sections, the totals and the
// instalment block that leads on to pay, with "Clear" to empty it all. Everything it shows is
// CartController's; it loads the cart and the plans each time it opens.
class Cart : public QWidget {
    Q_OBJECT

public:
    explicit Cart(QWidget* parent = nullptr);
    ~Cart() override;

    // The opening sequence: the cart, then the plans, and the first option chosen. Also the retry.
    [[nodiscard]] QCoro::Task<> load();
    // Redraws the content (the rows' callback).
    void onCartChanged();
    QAbstractButton* clearButton() const { return m_clear; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // The total line as the page shows it, in the current language.
    static QString totalLine(const QString& totalWithDebts);

private:
    void build(QWidget* container);
    void buildInstalments(QWidget* container);
    void scrollToEnd();

    std::shared_ptr<CartController> m_cart;
    QProperty<int> m_redraws{0};
    QAbstractButton* m_clear = nullptr;
    QScrollArea* m_scroll = nullptr;
};

// The placeholder of the cart page while its cart loads.
class CartLoading : public QWidget {
    Q_OBJECT
public:
    explicit CartLoading(QWidget* parent = nullptr);
};

// The sheet that asks before the whole cart is emptied.
class DeleteCartWidgetConfirmation : public QWidget {
    Q_OBJECT
public:
    explicit DeleteCartWidgetConfirmation(QWidget* parent = nullptr);
    QAbstractButton* clearButton() const { return m_clear; }
    QAbstractButton* cancelButton() const { return m_cancel; }

private:
    QAbstractButton* m_clear;
    QAbstractButton* m_cancel;
};
