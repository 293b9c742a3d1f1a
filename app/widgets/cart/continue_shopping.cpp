/*
 * Shows the added-to-cart dialog and keeps the global continueShoppingOpen in step with it. The
 * constructor raises the flag; leave() lowers it when a button or Escape closes the dialog, and
 * the destructor covers the other ways of closing. Both act only for the dialog built last, so an
 * older one cannot lower the flag of its successor.
 */
#include "widgets/cart/continue_shopping.h"

#include "Controller/course_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// The dialog shown last; only it speaks for continueShoppingOpen.
const ContinueShopping* shownLast = nullptr;
} // namespace

ContinueShopping::ContinueShopping(QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("continueShopping"));
    setLayoutDirection(kitDirection());
    // Taking over shownLast silences an older dialog that still exists: if A is closing when B is
    // built, A's destructor finds B here and leaves the flag true.
    shownLast = this;
    continueShoppingOpen = true;
    const double w = kitW();
    setFixedWidth(px(w * 0.8));
    setStyleSheet(QStringLiteral("ContinueShopping { background: white; border-radius: 20px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(px(w / 20), px(w / 20), px(w / 20), px(w / 20));

    auto* text =
        new QLabel(Translation::translate(QStringLiteral("The course has been added to cart")), this);
    text->setObjectName(QStringLiteral("addedText"));
    text->setAccessibleName(text->text());
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setFont(theme::font(w / 22, QFont::Bold));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::darkGrey)));
    layout->addWidget(text);
    layout->addSpacing(px(w / 20));

    m_continue = kitButton(Translation::translate(QStringLiteral("Continue Shopping")), Qt::white,
                           theme::darkBlue, theme::darkBlue, w / 8, w / 26, 10, QFont::Normal, this);
    m_continue->setObjectName(QStringLiteral("continueShoppingButton"));
    layout->addWidget(m_continue);
    layout->addSpacing(px(w / 40));
    m_cart = kitButton(Translation::translate(QStringLiteral("Go To Cart")), theme::darkBlue, Qt::white, {},
                       w / 8, w / 26, 10, QFont::Normal, this);
    m_cart->setObjectName(QStringLiteral("goToCartButton"));
    layout->addWidget(m_cart);

    connect(m_continue, &QAbstractButton::clicked, this, [this] { leave(); });
    connect(m_cart, &QAbstractButton::clicked, this, [this] {
        // Leaving comes first, so the flag is down and the close requested before the cart route
        // is pushed.
        leave();
        engine::detach(this, engine::navigator().pushNamed(RouteName::cart));
    });
}

ContinueShopping::~ContinueShopping() {
    // However it was closed, the next add may open the dialog again.
    if (shownLast == this) {
        shownLast = nullptr;
        continueShoppingOpen = false;
    }
}

void ContinueShopping::leave() {
    // The flag drops here without waiting for the destructor, so it is already false if the widget
    // outlives the close request. shownLast stays set until destruction.
    if (shownLast == this)
        continueShoppingOpen = false;
    closeSheet(this);
}

void ContinueShopping::keyPressEvent(QKeyEvent* event) {
    // Escape takes the same path as the continue button and is not passed on; other keys keep the
    // QFrame handling.
    if (event->key() == Qt::Key_Escape) {
        leave();
        return;
    }
    QFrame::keyPressEvent(event);
}

void ContinueShopping::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    m_continue->setFocus();
}
