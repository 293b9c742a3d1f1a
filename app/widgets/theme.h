#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The product's one light theme: every colour and the font family the views use.
namespace theme {

inline const QString fontFamily = QStringLiteral("Nunito");

// Theme entries.
inline const QColor primary{0xF8, 0x8B, 0x25};   // primary and focus colour
inline const QColor secondary{0x00, 0x73, 0xFA}; // drawn at 80 % opacity
inline const QColor error{0xB0, 0x00, 0x20};
inline const QColor hint{0x66, 0x66, 0x66};
inline const QColor tabIndicator{0x43, 0x5D, 0xA5}; // tab indicator and selected label
inline const QColor tabUnselected{0x33, 0x35, 0x34};
inline const QColor background{Qt::white};
inline const QColor icon{Qt::black};

// Colours the shared views give a meaning.
inline const QColor darkGrey{0x33, 0x35, 0x34};   // titles and body texts
inline const QColor darkBlue{0x1D, 0x37, 0x7F};   // main buttons
inline const QColor lightGrey{0xF3, 0xF4, 0xF6};  // icon circle of the status dialog
inline const QColor deleteRed{0xEB, 0x57, 0x57};  // the delete button
inline const QColor badgeRed{0xF4, 0x43, 0x36};   // counter badges
inline const QColor crumbGrey{0xBD, 0xBD, 0xBD};  // breadcrumbs
inline const QColor lockedGrey{0x99, 0x9A, 0x99}; // a section title that cannot change
inline const QColor seeAllBlue{0x43, 0x5D, 0xA5};
inline const QColor newItemBlue{0x2D, 0x9C, 0xDB};
inline const QColor subtleGrey{0x82, 0x82, 0x82}; // secondary texts
inline const QColor dividerGrey{0xF4, 0xF4, 0xF4};
inline const QColor shimmerBase{0xE0, 0xE0, 0xE0};
inline const QColor shimmerHighlight{0xF5, 0xF5, 0xF5};
inline const QColor statusGreen{0x1D, 0xAB, 0x87}; // key word of the 430 and 431 dialogs
inline const QColor statusRed{0xF2, 0x70, 0x70};   // key word of the 432 dialog

// The product's face at `pixelSize` and `weight` (QFont::Normal, Medium, DemiBold, Bold).
inline QFont font(double pixelSize, int weight = QFont::Normal) {
    QFont f(fontFamily);
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setWeight(QFont::Weight(weight));
    return f;
}

// "#RRGGBB", for style sheets.
inline QString css(const QColor& colour) {
    return colour.name(QColor::HexRgb);
}

} // namespace theme
