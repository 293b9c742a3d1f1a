#pragma once

#include "models/home.h"
#include "widgets/cards/card_frame.h"

#include <QCoro/QCoroTask>

#include <functional>

class AppImage;
class ElidedLabel;
class PackageDurationWidget;
class QHBoxLayout;
class QLabel;
class WidgetButton;
namespace card_parts {
class CategoryRow;
}

// A course package: picture, names, prices, the countdown to its end and the cart button.
// `onChanged` is the hosting page's redraw, run after a cart change.
class PackageWidget : public card_parts::CardFrame {
    Q_OBJECT

public:
    PackageWidget(models::home::Package package, std::function<void()> onChanged, bool fromHome,
                  QWidget* parent = nullptr);
    ~PackageWidget() override;

    const models::home::Package& package() const { return m_package; }

    // A tap on the card: a bought package opens the subscriptions, any other goes into the cart or
    // out of it. Ends when the cart request has been answered; while one runs nothing more is sent.
    [[nodiscard]] QCoro::Task<> cardTap();
    [[nodiscard]] QCoro::Task<> cartTap();
    bool isCartRunning() const { return m_cartRunning; }
    PackageDurationWidget* countdown() const { return m_countdown; }

    // The university icon and the translated category name.
    card_parts::CategoryRow* categoryNameWidget() const { return m_category; }

protected:
    void onTapped() override;

private:
    void refresh();

    models::home::Package m_package;
    std::function<void()> m_onChanged;
    bool m_fromHome;
    bool m_cartRunning = false;

    WidgetButton* m_cartButton = nullptr;
    QLabel* m_cartIcon = nullptr;
    PackageDurationWidget* m_countdown = nullptr;
    ElidedLabel* m_name = nullptr;
    card_parts::CategoryRow* m_category = nullptr;
    QLabel* m_oldPrice = nullptr;
    QLabel* m_discount = nullptr;
    QLabel* m_price = nullptr;
    // The prices, beside the category in `m_row` or on a line of their own, and the width they may
    // take beside it.
    QWidget* m_prices = nullptr;
    QHBoxLayout* m_row = nullptr;
    QHBoxLayout* m_priceLine = nullptr;
    int m_priceRoom = 0;
};
