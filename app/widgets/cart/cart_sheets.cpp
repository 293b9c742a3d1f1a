/*
 * Wraps the cart dialogs in factories that hold their arguments by value, so a widget is built
 * only when its factory is called.
 */
#include "widgets/cart/cart_sheets.h"

#include "widgets/cart/alert_to_add_cart_bottom_sheet.h"
#include "widgets/cart/continue_shopping.h"

namespace cart_sheets {

engine::PageFactory alertToAddCart(qint64 id, int type, CartAddOptions options) {
    return [id, type, options]() -> QWidget* { return new AlertToAddCartBottomSheet(id, type, options); };
}

engine::PageFactory continueShopping() {
    return []() -> QWidget* { return new ContinueShopping; };
}

} // namespace cart_sheets
