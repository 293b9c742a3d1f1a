#pragma once

#include "widgets/cards/card_parts.h"

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class CartController;
class QCheckBox;
class QHBoxLayout;
class QVBoxLayout;

// Pieces the cart page's rows share: the card, the price line, the remove button and the requests a
// row starts.
namespace cart_rows {

// The pill colours of a price: orange on light orange, or grey for an add-on not taken.
inline const QColor pillOrange{0xF8, 0x8B, 0x25};
inline const QColor pillOrangeGround{0xF8, 0x8B, 0x25, 0x19};
inline const QColor pillGrey{0xCA, 0xCA, 0xCA};
inline const QColor pillGreyGround{0xCB, 0xCB, 0xCB, 0x33};
inline const QColor lockedGrey{0x99, 0x9A, 0x99};

// A rounded label on a coloured ground.
class Pill : public QLabel {
    Q_OBJECT
public:
    Pill(const QString& text, const QColor& foreground, const QColor& ground, double textSize,
         QWidget* parent = nullptr);
    QColor ground() const { return m_ground; }
    QColor foreground() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_ground;
};

// The white card of a row, with a light grey border; its layout is a QVBoxLayout.
class RowCard : public QWidget {
    Q_OBJECT
public:
    explicit RowCard(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// The small bordered square with a cross that takes a row out of the cart.
class RemoveButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit RemoveButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};

using card_parts::text;

// What the first line of a row shows of its prices: the old price struck through with the discount,
// when there is one, and the pill.
struct Prices {
    std::optional<QString> struck;   // the old price's text
    std::optional<QString> discount; // "(-N%)"
    QString pill;
};
// The price line: the struck price (named "oldPrice"), the discount ("discount"), then the pill
// ("pricePill") at the end.
QHBoxLayout* priceLine(const Prices& prices, QWidget* parent);

// A decimal text reads as a number other than 0.
bool nonZero(const std::optional<QString>& text);

// A price "with at least one decimal": 6 as 6.0, 6.25 as 6.25.
QString realText(double value);

// Opens the delete confirmation; "Delete" runs `remove` without waiting for it. Completes when the
// sheet has closed, by either button or by dismissal.
[[nodiscard]] QCoro::Task<> confirmRemoval(std::function<void()> remove);

// Opens the help sheet with `html` as its only content.
void showHelp(const QString& html);

// Removes or adds the item through the cart controller, with `control` disabled meanwhile; true
// when the operation ended without an error (the server may still have refused it). An error is
// logged: the controller has already reloaded the cart by then.
[[nodiscard]] QCoro::Task<bool> change(QWidget* control, bool add, qint64 id, int code);

// Asks for `onCartChanged` after the next frame has been drawn.
void afterNextFrame(std::function<void()> onCartChanged);

} // namespace cart_rows
