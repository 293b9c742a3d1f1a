#pragma once

#include "Controller/home_controller.h"
#include "engine/navigation/navigator.h"

// The views the cart operations open, built by the cart widgets; the operations hand them to the
// navigator and need no widget header of their own.
namespace cart_sheets {

// The other-university alert for the add of (id, type) that the server refused with 407; its
// "Clear Cart Then Add" repeats that add with `alert` set.
engine::PageFactory alertToAddCart(qint64 id, int type, CartAddOptions options);
// The added-to-cart dialog.
engine::PageFactory continueShopping();

} // namespace cart_sheets
