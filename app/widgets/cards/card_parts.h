#pragma once

#include "Controller/home_controller.h"
#include "models/name_model.h"

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class AppImage;
class QHBoxLayout;
class ElidedLabel;
class WidgetButton;

// Pieces shared by the catalogue cards.
namespace card_parts {

// Runs a hosting page's hook from a copy: the page may rebuild and delete the card that holds it.
void runHook(std::function<void()> hook);

// A card's cart request in flight: `running` is set and the toggle switched off from here to the end
// of the scope, however the request ends; then both are undone, unless the card went meanwhile.
class ToggleHold {
public:
    ToggleHold(QWidget* card, bool& running, QWidget* toggle);
    ~ToggleHold();
    ToggleHold(const ToggleHold&) = delete;
    ToggleHold& operator=(const ToggleHold&) = delete;

private:
    QPointer<QWidget> m_card;
    bool* m_running;
    QPointer<QWidget> m_toggle;
};

// A decimal text as a number; none when absent or not a decimal number.
std::optional<double> number(const std::optional<QString>& text);
// An amount with two decimals, one blank and the translation of "KD".
QString price(double amount);
// A text as received, one blank and the translation of "KD".
QString price(const QString& amount);

// The colour of a widget's text, set on its palette. The cards' widgets take no style sheets: a widget
// with one, and every widget inside it, is styled through Qt's style-sheet style, which cost a list
// of cards most of its first paint.
void setTextColour(QWidget* widget, const QColor& colour);

// A rounded area of one colour, drawn behind whatever it holds.
class RoundedFill : public QWidget {
    Q_OBJECT
public:
    RoundedFill(const QColor& colour, qreal radius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_colour;
    qreal m_radius;
};

// The university icon and the translated category name in light grey, on one elided line.
class CategoryRow : public QWidget {
    Q_OBJECT
public:
    CategoryRow(const models::Name& name, double textSize, QWidget* parent = nullptr);
    void setName(const models::Name& name);
    ElidedLabel* label() const { return m_label; }

private:
    ElidedLabel* m_label;
};

// An asset picture drawn once at `size`; its accessible name is `name`.
QLabel* picture(const QString& asset, QSize size, const QString& name, QWidget* parent);
void setPicture(QLabel* label, const QString& asset, QSize size);

// The favourite heart: the drawing of the favourite heart when `favourite`, else the plain one;
// it takes no pointer input.
class HeartView : public QWidget {
    Q_OBJECT
public:
    HeartView(bool favourite, int side, QWidget* parent = nullptr);
    void setFavourite(bool favourite);
    bool isFavourite() const { return m_favourite; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_favourite;
    int m_side;
};

// The width a category row keeps beside the prices: its icon and the first letters of the name,
// elided, at `textSize`. Prices that leave it less go on a line of their own.
int categoryMinimum(double textSize);

// Puts `prices` at the end of `row`, beside the category, or alone on `ownLine` at its end. The
// widget keeps its parent: only its layout changes.
void placePrices(QWidget* prices, bool onOwnLine, QHBoxLayout* row, QHBoxLayout* ownLine);

// The card's title: bold and dark grey, on one elided line.
ElidedLabel* title(const QString& objectName, double textSize, QWidget* parent);
// The price before the discount: light grey, struck through.
QLabel* oldPrice(const QString& objectName, double textSize, QWidget* parent);
// The discount, in the primary colour; its text is discount().
QLabel* discountLabel(const QString& objectName, double textSize, QWidget* parent);
// A discount percentage as "(-N%)".
QString discount(const std::optional<QString>& percentage);

// The card's network picture with rounded corners, filling the `size` area of `parent` from its corner.
AppImage* image(const QString& url, QSize size, const QString& objectName, const QString& name,
                QWidget* parent);

// The cart button over a `side` square `asset` icon; a click runs `tap`.
struct CartButton {
    WidgetButton* button;
    QLabel* icon;
};
CartButton cartButton(const QString& asset, int side, std::function<void()> tap, const QString& objectName,
                      QWidget* parent);
// The icon and the accessible name of the cart button: the filled cart when in the cart, else
// `plainAsset`.
void showInCart(WidgetButton* button, QLabel* icon, bool inCart, const QString& plainAsset);

// A plain label in the kit's font, named by its text.
QLabel* text(const QString& value, double size, int weight, const QColor& colour, QWidget* parent);
// Paints the widget's background in `colour`.
void fill(QWidget* widget, const QColor& colour);

// A rounded label on a faint ground.
QLabel* chip(const QColor& foreground, const QColor& ground, double textSize, int weight, QWidget* parent);

// Shows `text` in `label` no wider than `width`, cut in its middle with an ellipsis when longer (a
// price keeps its first digits and its currency); the accessible name keeps the whole text.
void setCappedText(QLabel* label, const QString& text, int width);

// Adds the item to the cart, or removes it when it is in; true when the server took the change.
// Failures are logged, not raised: nobody awaits a card's tap.
[[nodiscard]] QCoro::Task<bool> toggleInCart(qint64 id, int type, bool inCart, CartAddOptions options);
// toggleInCart for a card's cart button: while it runs, `running` is set and the button is off. True
// when the server took the change and the card still stands.
[[nodiscard]] QCoro::Task<bool> toggleCartOf(QWidget* card, QWidget* button, bool& running, qint64 id,
                                             int type, bool inCart, CartAddOptions options);

} // namespace card_parts
