#pragma once

#include "models/installments.h"

#include <QProperty>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class CartController;
class QAbstractButton;

// The cart's instalment plan as a page of its own (route "/InstallmentsPage"): the server's message,
// a box to choose the option, a card per instalment of the chosen option and the button that goes on
// to pay.
class InstallmentsPage : public QWidget {
    Q_OBJECT

public:
    explicit InstallmentsPage(QWidget* parent = nullptr);
    ~InstallmentsPage() override;

    // The option chosen on this page; empty (no id) until the plan came.
    QProperty<models::InstallmentOption> chosen;

    // The pay button's words for the chosen option and the plan held, in the stored language.
    QString payLabel() const;
    // Opens the chooser of the plan's options; nothing when there is at most one.
    [[nodiscard]] QCoro::Task<> choose();
    [[nodiscard]] QCoro::Task<> pay();
    QAbstractButton* payButton() const { return m_pay; }

private:
    [[nodiscard]] QCoro::Task<> load();
    void buildBody(QWidget* container);
    void buildButton(QWidget* container);

    std::shared_ptr<CartController> m_cart;
    // A plan load of this page's own runs: the page shows its loader, and no button.
    QProperty<bool> m_loading{true};
    QAbstractButton* m_pay = nullptr;
};

// One instalment of the plan as a card; even positions on grey.
class InstallmentItem : public QWidget {
    Q_OBJECT
public:
    InstallmentItem(const models::Installment& installment, int position, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_grey;
};

// One option of the chooser sheet: its name, the plan's total struck through with the discount, and
// the total after it. A tap closes the sheet with the option's id.
class InstallmentsRow : public QWidget {
    Q_OBJECT
public:
    InstallmentsRow(const QString& planTotal, const models::InstallmentOption& option,
                    QWidget* parent = nullptr);
};

// The chooser of the plan's options, as a bottom sheet over CartController's current plan.
class InstallmentsBottomSheet : public QWidget {
    Q_OBJECT
public:
    explicit InstallmentsBottomSheet(std::shared_ptr<CartController> cart, QWidget* parent = nullptr);
};
