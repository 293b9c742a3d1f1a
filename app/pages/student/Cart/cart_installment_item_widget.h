#pragma once

#include "models/installments.h"

#include <QWidget>

// The schedule of the chosen instalment option: each payment's name and date, the earlier
// subscriptions it settles, the new subscription, the lectures (first payment only) and its total.
// While the option reloads, grey bars stand in for the texts.
class CartInstallmentItemWidget : public QWidget {
    Q_OBJECT
public:
    CartInstallmentItemWidget(const QList<models::Installment>& schedule, bool loading,
                              const std::optional<QString>& totalLecturesPrice, QWidget* parent = nullptr);
};
