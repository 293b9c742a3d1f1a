#pragma once

#include "models/home.h"
#include "widgets/cards/card_frame.h"
#include "widgets/cards/card_requests.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class AppImage;
class ElidedLabel;
class HomeController;
class QHBoxLayout;
class QLabel;
class WidgetButton;
namespace card_parts {
class CategoryRow;
class HeartView;
} // namespace card_parts

// A course of a catalogue list: picture, names, price, heart and cart button. `onChanged` is the
// hosting page's redraw, run after a cart or favourite change.
class CourseWidget : public card_parts::CardFrame {
    Q_OBJECT

public:
    CourseWidget(models::home::Course data, bool isLocked, bool isBlocked, CourseCardPlace place,
                 std::function<void()> onChanged, QWidget* parent = nullptr);
    ~CourseWidget() override;

    const models::home::Course& data() const { return m_data; }
    // The hosting page hands over a reloaded record.
    void setData(models::home::Course data);

    // The three taps. The heart and the cart tap end when their request has been answered; while
    // one runs, its button sends nothing more.
    void cardTap();
    [[nodiscard]] QCoro::Task<> heartTap();
    [[nodiscard]] QCoro::Task<> cartTap();
    bool isCartRunning() const { return m_cartRunning; }
    bool isHeartRunning() const { return m_heartRunning; }

    // Whether the cart button is offered for this record.
    static bool showsCart(const models::home::Course& course);

protected:
    void onTapped() override;

private:
    void build();
    void refresh();
    // The in-cart and favourite flags of this course as the list of the card's place now holds them.
    // The copy of this course in the place's list held by the controllers, when there is one.
    std::optional<models::home::Course> heldCopy() const;
    void takeHeldFlags();
    std::shared_ptr<HomeController> home();
    bool inactive() const { return m_isLocked || m_isBlocked; }

    models::home::Course m_data;
    bool m_isLocked;
    bool m_isBlocked;
    CourseCardPlace m_place;
    std::function<void()> m_onChanged;
    std::shared_ptr<HomeController> m_home;

    bool m_cartRunning = false;
    bool m_heartRunning = false;
    bool m_lockedRunning = false;

    AppImage* m_image = nullptr;
    QWidget* m_wash = nullptr;
    QLabel* m_lock = nullptr;
    WidgetButton* m_heartButton = nullptr;
    card_parts::HeartView* m_heart = nullptr;
    WidgetButton* m_cartButton = nullptr;
    QLabel* m_cartIcon = nullptr;
    ElidedLabel* m_name = nullptr;
    card_parts::CategoryRow* m_category = nullptr;
    QLabel* m_notAvailable = nullptr;
    QLabel* m_oldPrice = nullptr;
    QLabel* m_free = nullptr;
    QLabel* m_discount = nullptr;
    QLabel* m_price = nullptr;
    // The prices, beside the category in `m_row` or on a line of their own, and the width they may
    // take beside it.
    QWidget* m_prices = nullptr;
    QHBoxLayout* m_row = nullptr;
    QHBoxLayout* m_priceLine = nullptr;
    int m_priceRoom = 0;
};
