/*
 * Builds the small views that cards are put together from (labels, chips, pictures, hearts, cart
 * buttons) and runs the cart change behind a tap. toggleCartOf() locks the button through a
 * ToggleHold, awaits toggleInCart(), which asks HomeController to add or remove, then releases the
 * lock and reports the outcome. cartButton() makes a button and its icon, and showInCart() later
 * switches both to match the cart. Text and ground colours are set through palettes or painted
 * directly, without style sheets.
 */
#include "widgets/cards/card_parts.h"

#include "engine/registry/registry.h"

#include "my_app.h"
#include "utils/translation.h"
#include "widgets/app_image.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"
#include "widgets/widget_button.h"

#include <QDebug>
#include <QFile>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>

namespace card_parts {

// Marks a toggle as running and disables its button for as long as this object lives. `running` is
// kept by address, so it must outlive the hold unless m_card is null by then.
ToggleHold::ToggleHold(QWidget* card, bool& running, QWidget* toggle)
    : m_card(card)
    , m_running(&running)
    , m_toggle(toggle) {
    running = true;
    if (m_toggle)
        m_toggle->setEnabled(false);
}

// With m_card null nothing is touched: the flag and the button may have gone with the card.
ToggleHold::~ToggleHold() {
    if (!m_card)
        return;
    *m_running = false;
    if (m_toggle)
        m_toggle->setEnabled(true);
}

// The hook is taken by value, so the callable stays alive even when running it deletes the object
// it was copied from.
void runHook(std::function<void()> hook) {
    if (hook)
        hook();
}

// Surrounding blanks are ignored: " 12.5 " gives 12.5. Absent, empty or non-numeric text gives
// nullopt, which keeps it distinct from a real 0.
std::optional<double> number(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double value = text->trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Two decimals are always written: 12.5 becomes "12.50" before the currency is added.
QString price(double amount) {
    return price(QString::number(amount, 'f', 2));
}

QString price(const QString& amount) {
    return amount + u' ' + Translation::translate(QStringLiteral("KD"));
}

// Starts from the widget's own palette so that its other roles keep their colours.
void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, colour);
    colours.setColor(QPalette::Text, colour);
    widget->setPalette(colours);
}

QLabel* text(const QString& value, double size, int weight, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(value, parent);
    label->setAccessibleName(value);
    label->setFont(theme::font(size, weight));
    setTextColour(label, colour);
    return label;
}

// A plain child widget does not paint its Window colour by itself, so the palette change needs
// autoFillBackground to show.
void fill(QWidget* widget, const QColor& colour) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

RoundedFill::RoundedFill(const QColor& colour, qreal radius, QWidget* parent)
    : QWidget(parent)
    , m_colour(colour)
    , m_radius(radius) {}

void RoundedFill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_colour);
    painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}

namespace {

// A label on a rounded ground.
class ChipLabel : public QLabel {
public:
    ChipLabel(const QColor& ground, qreal radius, QWidget* parent)
        : QLabel(parent)
        , m_ground(ground)
        , m_radius(radius) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // This painter must end before QLabel::paintEvent opens its own on the same widget,
            // hence the inner block. The ground goes first so that the text lies on top.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_ground);
            painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
        }
        QLabel::paintEvent(event);
    }

private:
    QColor m_ground;
    qreal m_radius;
};

} // namespace

// The label starts empty and gets its text from setName(), the same path a later change of name
// takes. It has the row's only stretch, so it takes the width left beside the icon.
CategoryRow::CategoryRow(const models::Name& name, double textSize, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(textSize / 3));
    const int side = px(textSize * 1.1);
    row->addWidget(picture(QStringLiteral("assets/images/fa-solid_university.svg"), {side, side},
                           Translation::translate(QStringLiteral("University")), this));
    m_label = new ElidedLabel(QString(), this);
    m_label->setObjectName(QStringLiteral("categoryName"));
    m_label->setFont(theme::font(textSize));
    setTextColour(m_label, theme::subtleGrey);
    row->addWidget(m_label, 1);
    // Some of the name stays in sight beside the prices.
    setMinimumWidth(categoryMinimum(textSize));
    setName(name);
}

// The first two terms repeat the icon side and spacing set in the CategoryRow constructor and must
// change with them. For a text size of 15 they are px(16.5) and px(5), to which the measured text
// is added.
int categoryMinimum(double textSize) {
    // The icon, the gap and three letters with the ellipsis.
    const QFontMetrics metrics(theme::font(textSize));
    return px(textSize * 1.1) + px(textSize / 3) + metrics.horizontalAdvance(QStringLiteral("Kuw\u2026"));
}

// Moves the prices between the two layouts and may be called on every relayout: when they already
// stand in the right one, nothing changes.
void placePrices(QWidget* prices, bool onOwnLine, QHBoxLayout* row, QHBoxLayout* ownLine) {
    QHBoxLayout* to = onOwnLine ? ownLine : row;
    if (to->indexOf(prices) >= 0)
        return;
    QHBoxLayout* from = onOwnLine ? row : ownLine;
    // Where it stood in the row, with its stretch, to come back to.
    const int at = from->indexOf(prices);
    // Read before removeWidget(), which discards the layout item that holds the stretch. A widget
    // found in neither layout gets 0.
    const int stretch = at >= 0 ? from->stretch(at) : 0;
    from->removeWidget(prices);
    // Alone on its line a box of its own width stands at the row's end, as beside the category.
    to->addWidget(prices, stretch, onOwnLine && stretch == 0 ? Qt::AlignTrailing : Qt::Alignment());
}

void CategoryRow::setName(const models::Name& name) {
    m_label->setFullText(name.translated());
}

// Mouse presses pass through to whatever lies beneath, so a picture on a card or button does not
// swallow the tap.
QLabel* picture(const QString& asset, QSize size, const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAccessibleName(name);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setPicture(label, asset, size);
    return label;
}

// Fixes the label to the picture's size, which showInCart() later reads back, and records the
// asset path as a property because the pixmap does not tell where it came from.
void setPicture(QLabel* label, const QString& asset, QSize size) {
    label->setFixedSize(size);
    label->setPixmap(assetPixmap(asset, size, false, label->devicePixelRatioF()));
    label->setProperty("asset", asset);
}

HeartView::HeartView(bool favourite, int side, QWidget* parent)
    : QWidget(parent)
    , m_favourite(favourite)
    , m_side(side) {
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFavourite(favourite);
}

void HeartView::setFavourite(bool favourite) {
    m_favourite = favourite;
    setAccessibleName(favourite ? Translation::translate(QStringLiteral("Favourite"))
                                : Translation::translate(QStringLiteral("Not favourite")));
    update();
}

QSize HeartView::sizeHint() const {
    return {m_side, m_side};
}

// The SVG is parsed anew on each paint, so a change of m_favourite needs only an update(). If the
// bundled file cannot be opened, the bytes stay empty, the renderer is invalid and nothing is
// drawn.
void HeartView::paintEvent(QPaintEvent*) {
    // The preloaded drawings; before they are loaded the bundled files stand in.
    const std::optional<HeartArtboard>& artboard = m_favourite ? heartArtboardFavourite : heartArtboardPlain;
    QByteArray svg;
    if (artboard) {
        svg = artboard->svg();
    } else {
        QFile file(QString::fromLatin1(m_favourite ? heartFavouriteAsset : heartPlainAsset));
        if (file.open(QIODevice::ReadOnly))
            svg = file.readAll();
    }
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter, QRectF(rect()));
}

ElidedLabel* title(const QString& objectName, double textSize, QWidget* parent) {
    auto* label = new ElidedLabel(QString(), parent);
    label->setObjectName(objectName);
    label->setFont(theme::font(textSize, QFont::Bold));
    setTextColour(label, theme::darkGrey);
    return label;
}

QLabel* oldPrice(const QString& objectName, double textSize, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    QFont struck = theme::font(textSize);
    struck.setStrikeOut(true);
    label->setFont(struck);
    setTextColour(label, theme::subtleGrey);
    return label;
}

QLabel* discountLabel(const QString& objectName, double textSize, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setFont(theme::font(textSize));
    setTextColour(label, theme::primary);
    return label;
}

// "20" becomes "(-20%)".
QString discount(const std::optional<QString>& percentage) {
    return QStringLiteral("(-") + percentage.value_or(QString()) + QStringLiteral("%)");
}

// Corner radius 10, with AppImage's own spinner while loading. The name replaces the generic one
// AppImage gives itself, and the view is put at the parent's top left corner.
AppImage* image(const QString& url, QSize size, const QString& objectName, const QString& name,
                QWidget* parent) {
    auto* view = new AppImage(url, size.width(), size.height(), 10, nullptr, parent);
    view->setObjectName(objectName);
    view->setAccessibleName(name);
    view->setGeometry(0, 0, size.width(), size.height());
    return view;
}

// Returns the icon along with the button because showInCart() needs both. The names set here are
// those of a course not yet in the cart.
CartButton cartButton(const QString& asset, int side, std::function<void()> tap, const QString& objectName,
                      QWidget* parent) {
    QLabel* icon = picture(asset, {side, side}, Translation::translate(QStringLiteral("Cart")), nullptr);
    auto* button = new WidgetButton(std::move(tap), icon, {},
                                    Translation::translate(QStringLiteral("Add to cart")), parent);
    button->setObjectName(objectName);
    return {button, icon};
}

// The side is taken from the icon's present width, so the icon must already have been sized by
// setPicture(). `plainAsset` is the drawing to return to when the item leaves the cart.
void showInCart(WidgetButton* button, QLabel* icon, bool inCart, const QString& plainAsset) {
    const int side = icon->width();
    setPicture(icon, inCart ? QStringLiteral("assets/images/cartfill.svg") : plainAsset, {side, side});
    button->setAccessibleName(inCart ? Translation::translate(QStringLiteral("Remove from cart"))
                                     : Translation::translate(QStringLiteral("Add to cart")));
}

// The ground is used at a tenth of its strength, replacing any alpha it had, while the text keeps
// the full foreground colour.
QLabel* chip(const QColor& foreground, const QColor& ground, double textSize, int weight, QWidget* parent) {
    QColor faint = ground;
    faint.setAlphaF(0.1);
    auto* label = new ChipLabel(faint, 5, parent);
    label->setFont(theme::font(textSize, weight));
    label->setAlignment(Qt::AlignCenter);
    label->setContentsMargins(6, 2, 6, 2);
    setTextColour(label, foreground);
    return label;
}

// Shortens the text in the middle, so its start and end stay readable, and keeps the whole of it
// as the accessible name. Set the font and margins first, as both are measured here.
void setCappedText(QLabel* label, const QString& text, int width) {
    const QMargins margins = label->contentsMargins();
    // For a chip() label with side margins of 6 and no extra margin, a width of 120 leaves 108 for
    // the text.
    const int room = width - margins.left() - margins.right() - 2 * label->margin();
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideMiddle, room));
    label->setAccessibleName(text);
    label->setMaximumWidth(width);
}

// `inCart` is the state before the tap: true removes, false adds. The options matter only when
// adding.
[[nodiscard]] QCoro::Task<bool> toggleInCart(qint64 id, int type, bool inCart, CartAddOptions options) {
    const auto home = engine::registry().find<HomeController>();
    if (inCart) {
        auto remove = home->removeFromCart(id, type);
        co_return co_await remove;
    }
    auto add = home->addToCartNew(id, type, std::move(options));
    co_return co_await add;
}

// Does not test `running` itself, so a caller that must refuse a second start checks it first.
// `running` is a reference used again after the wait, so it has to live as long as the card.
[[nodiscard]] QCoro::Task<bool> toggleCartOf(QWidget* card, QWidget* button, bool& running, qint64 id,
                                             int type, bool inCart, CartAddOptions options) {
    // The card may be deleted while the request is under way; this pointer then becomes null.
    QPointer<QWidget> self(card);
    bool done = false;
    {
        // The block ends the hold before the result is returned, so the caller finds the button
        // enabled and the flag cleared when it goes on.
        const ToggleHold hold(card, running, button);
        auto toggle = toggleInCart(id, type, inCart, std::move(options));
        done = co_await toggle;
    }
    // False also when the card has gone, so a caller that acts only on true does not touch a
    // deleted card, even if the cart did change.
    co_return self&& done;
}

} // namespace card_parts
