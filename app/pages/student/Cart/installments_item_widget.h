#pragma once

#include "models/installments.h"

#include <QWidget>

// One instalment option of the cart's instalment block: a marker and the option's name, the plan's
// total struck through, the option's discount and its total. The selected card is orange and holds
// the schedule of the option under it.
class InstallmentsItemWidget : public QWidget {
    Q_OBJECT
public:
    InstallmentsItemWidget(const QString& planTotal, bool selected, const models::InstallmentOption& option,
                           const QList<models::Installment>& schedule, bool loading,
                           QWidget* parent = nullptr);
    bool isSelected() const { return m_selected; }
    // "(-N%)" of a discount above 0, the percentage written with at least one decimal; else empty.
    static QString discountText(const std::optional<QString>& percentage);

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_selected;
};
