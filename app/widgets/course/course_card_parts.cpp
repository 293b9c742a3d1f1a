/*
 * Builds the two icon buttons that the lecture and term cards put in their rows: an inert lock,
 * and a cart button whose picture and accessible name follow the cart flag; connecting the click
 * is left to the caller.
 */
#include "widgets/course/course_card_parts.h"

#include "utils/translation.h"
#include "widgets/kit_support.h"

namespace course_card_parts {

QWidget* lockIcon(double side, QWidget* parent) {
    const int s = px(side);
    auto* lock = new IconButton(QStringLiteral("assets/images/lockIcon.svg"), {s, s},
                                QStringLiteral("Locked"), false, parent);
    lock->setObjectName(QStringLiteral("lockIcon"));
    lock->setFocusPolicy(Qt::NoFocus);
    // Mouse events pass to the widget underneath, so a tap on the lock still counts as a tap on
    // the card.
    lock->setAttribute(Qt::WA_TransparentForMouseEvents);
    return lock;
}

IconButton* cartToggle(bool inCart, const QString& plainAsset, int side, QWidget* parent) {
    const QString asset = inCart ? QStringLiteral("assets/images/cartfill.svg") : plainAsset;
    return new IconButton(asset, {side, side},
                          inCart ? Translation::translate(QStringLiteral("Remove from cart"))
                                 : Translation::translate(QStringLiteral("Add to cart")),
                          false, parent);
}

} // namespace course_card_parts
