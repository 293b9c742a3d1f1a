#pragma once

#include <QColor>
#include <QString>

class IconButton;
class QWidget;

// Pieces shared by the cards of a course's terms, services and lectures.
namespace course_card_parts {

inline const QColor freeOrange{0xF8, 0x8B, 0x25};
inline const QColor unavailableGrey{0xA2, 0xA2, 0xA2};
inline const QColor oldPriceGrey{0xBE, 0xBB, 0xB8};
inline const QColor discountBlue{0x23, 0xA6, 0xF0};
inline const QColor subscribedGreen{0x27, 0xAE, 0x60};

// The lock before a locked or blocked item's name, `side` pixels square; it takes no input.
QWidget* lockIcon(double side, QWidget* parent);
// The cart toggle: the filled cart while the item is in the cart, else `plainAsset`; its accessible
// name says what a tap does.
IconButton* cartToggle(bool inCart, const QString& plainAsset, int side, QWidget* parent);

} // namespace course_card_parts
