/*
 * Puts the logo, the title, the bell and, for students unless hidden, the cart into one BarRow.
 * The logo runs the caller's callback, while the bell and the cart start a navigation that is
 * detached and not waited for. follow() ties each badge to an app-wide counter, so pages do not
 * have to pass counts in.
 */
#include "widgets/my_appbar.h"

#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "utils/helper.h"
#include "utils/translation.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// Shows `counter` on `badge` while it is above 0, and follows its changes.
void follow(BadgedIconButton* button, const QProperty<int>& counter) {
    CountBadge* badge = button->badge();
    // The counter is captured by reference and must outlive the watch; the two passed in here are
    // app-wide.
    engine::watch(badge, [badge, &counter] {
        const int count = counter.value();
        badge->setCount(count);
        badge->setVisible(count > 0);
    });
}
} // namespace

MyAppbar::MyAppbar(std::function<void()> onLogoTap, bool isTeacher, bool hideCart, QWidget* parent)
    : QWidget(parent) {
    const double w = kitW();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A wide window gives the logo a taller slot of its own.
    auto* row = new BarRow(isLargeScreen ? px(w / 8) : 56, this);
    layout->addWidget(row);

    // On a large screen at w = 1200 this is a 100-pixel logo in a 150-pixel row; otherwise it is
    // 36 in 56.
    const int logoSide = isLargeScreen ? px(w / 12) : 36;
    m_logo = new IconButton(QStringLiteral("assets/images/icon.svg"), {logoSide, logoSide},
                            Translation::translate(QStringLiteral("Menu")), true, row);
    connect(m_logo, &QAbstractButton::clicked, this, [tap = std::move(onLogoTap)] {
        if (tap)
            tap();
    });
    row->setLeading(m_logo);

    m_title = new QLabel(QStringLiteral("VASK"), row);
    m_title->setAccessibleName(m_title->text());
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(theme::font(w / screenDivisor(24, 18), QFont::Bold));
    m_title->setStyleSheet(QStringLiteral("color: black;"));
    row->setCentre(m_title);

    m_bell = new BadgedIconButton(QStringLiteral("assets/images/bell-ringing-04.svg"), {26, 26},
                                  Translation::translate(QStringLiteral("Notifications")), row);
    follow(m_bell, notificationCount);
    connect(m_bell, &QAbstractButton::clicked, this, [isTeacher] {
        // The hook is looked up at each tap, so one set after the bar was built still counts.
        // Without it the named route opens, with isTeacher as its argument.
        if (const auto& open = kitPages().pushNotifications)
            engine::detach(nullptr, open(isTeacher));
        else
            engine::detach(nullptr,
                           engine::navigator().pushNamed(RouteName::notificationsHistory, isTeacher));
    });
    row->addAction(m_bell);
    // The gap between bell and cart; on the teacher's side the bell is followed by the closing gap
    // alone.
    if (!isTeacher)
        row->addActionSpacing(6);
    if (!isTeacher && !hideCart) {
        m_cart = new BadgedIconButton(QStringLiteral("assets/images/cart.svg"), {26, 26},
                                      Translation::translate(QStringLiteral("Cart")), row);
        follow(m_cart, cartCount);
        connect(m_cart, &QAbstractButton::clicked, this,
                [] { engine::detach(nullptr, engine::navigator().pushNamed(RouteName::cart)); });
        row->addAction(m_cart);
    }
    row->addActionSpacing(6);
}
