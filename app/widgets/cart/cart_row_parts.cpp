/*
 * Draws the shared pieces of a cart row and runs the requests a row starts. Sizes are fractions of
 * kitW(), so the pieces scale together. The painted widgets keep little state: a pill stores its
 * ground and reads its text colour back from the palette, and the remove button picks its colours
 * from whether it is enabled. That is the flag change() switches off while the cart controller
 * works, so a busy button also looks busy.
 */
#include "widgets/cart/cart_row_parts.h"

#include "Controller/cart_controller.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/delete_conformation.h"
#include "widgets/help_bottom_sheet.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace cart_rows {

namespace {

const QColor cardBorder{0xE9, 0xE9, 0xEC};

void colour(QWidget* widget, const QColor& c) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, c);
    widget->setPalette(palette);
}

} // namespace

Pill::Pill(const QString& text, const QColor& foreground, const QColor& ground, double textSize,
           QWidget* parent)
    : QLabel(text, parent)
    , m_ground(ground) {
    setAccessibleName(text);
    setFont(theme::font(textSize, QFont::DemiBold));
    setAlignment(Qt::AlignCenter);
    // The padding follows the text size: a textSize of 30 asks for 20 at the sides and 6 above and
    // below, before px().
    setContentsMargins(px(textSize / 1.5), px(textSize / 5), px(textSize / 1.5), px(textSize / 5));
    setLayoutDirection(Qt::LeftToRight);
    colour(this, foreground);
}

QColor Pill::foreground() const {
    return palette().color(QPalette::WindowText);
}

// The ground goes under the text, so it is painted first. The inner block ends the painter before
// QLabel opens its own, as a widget can have only one active painter at a time.
void Pill::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_ground);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    QLabel::paintEvent(event);
}

RowCard::RowCard(QWidget* parent)
    : QWidget(parent) {
    const double w = kitW();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(px(w / 30), px(w / 30), px(w / 30), px(w / 30));
    column->setSpacing(px(w / 60));
}

void RowCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(cardBorder, 1));
    painter.setBrush(Qt::white);
    // A 1-wide pen is centred on its path, so the half-pixel inset keeps the whole stroke inside:
    // for a width of 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to 100.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

RemoveButton::RemoveButton(QWidget* parent)
    : QAbstractButton(parent) {
    setObjectName(QStringLiteral("removeFromCart"));
    setAccessibleName(Translation::translate(QStringLiteral("Remove from cart")));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QSize RemoveButton::sizeHint() const {
    const int side = px(kitW() / 16);
    return {side, side};
}

void RemoveButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(isEnabled() ? cardBorder.darker(130) : cardBorder, 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, 6, 6);
    // The cross keeps 36% of the box: a width of 25 gives an inset of 8 on each side and a cross 9
    // wide. The same inset is used vertically, which suits the square size hint.
    const double inset = box.width() * 0.32;
    painter.setPen(QPen(isEnabled() ? theme::darkGrey : pillGrey, 1.6, Qt::SolidLine, Qt::RoundCap));
    const QRectF cross = box.adjusted(inset, inset, -inset, -inset);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
}

// The labels are created under `parent`, but the returned layout has no owner yet: the caller must
// add it to a layout or a widget.
QHBoxLayout* priceLine(const Prices& prices, QWidget* parent) {
    const double w = kitW();
    auto* line = new QHBoxLayout;
    line->setSpacing(px(w / 80));
    if (prices.struck) {
        QLabel* old = text(*prices.struck, w / 32, QFont::Normal, theme::subtleGrey, parent);
        QFont struck = old->font();
        struck.setStrikeOut(true);
        old->setFont(struck);
        old->setObjectName(QStringLiteral("oldPrice"));
        line->addWidget(old);
    }
    if (prices.discount) {
        QLabel* off = text(*prices.discount, w / 32, QFont::Normal, theme::primary, parent);
        off->setObjectName(QStringLiteral("discount"));
        line->addWidget(off);
    }
    line->addStretch(1);
    auto* pill = new Pill(prices.pill, pillOrange, pillOrangeGround, w / 30, parent);
    pill->setObjectName(QStringLiteral("pricePill"));
    line->addWidget(pill);
    return line;
}

// Absent, empty or unreadable text counts as zero: "0.00" and "abc" give false, " 12.5 " gives
// true.
bool nonZero(const std::optional<QString>& text) {
    if (!text)
        return false;
    bool ok = false;
    const double value = text->trimmed().toDouble(&ok);
    return ok && value != 0;
}

// Whole values take the fixed form with one decimal. The rest use the shortest digits that read
// back as the same double, so 0.1 stays 0.1.
QString realText(double value) {
    if (std::isfinite(value) && value == std::floor(value))
        return QString::number(value, 'f', 1);
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QCoro::Task<> confirmRemoval(std::function<void()> remove) {
    auto sheet = engine::navigator().showBottomSheet(
        [remove = std::move(remove)] { return new DeleteConformation(remove); });
    co_await sheet;
}

void showHelp(const QString& html) {
    engine::detach(nullptr, engine::navigator().showBottomSheet(
                                [html] { return new HelpBottomSheet(QString(), html, true); }));
}

// Both requests report through the controller's changeFailure, which is read as soon as the await
// returns. A null `control` is allowed and the request still runs.
QCoro::Task<bool> change(QWidget* control, bool add, qint64 id, int code) {
    // The row may be destroyed while the request is awaited; the guarded pointer then turns null
    // and the re-enabling is skipped. The shared pointer below keeps the controller alive for the
    // same stretch.
    QPointer<QWidget> guarded(control);
    const std::shared_ptr<CartController> cart = engine::registry().find<CartController>();
    if (guarded)
        guarded->setEnabled(false);
    if (add) {
        auto adding = cart->addToCartNew(id, code);
        co_await adding;
    } else {
        auto removing = cart->removeFromCart(id, code);
        co_await removing;
    }
    // Answered, taken or refused: the cart that came back is drawn.
    const bool ended = cart->changeFailure.value().isEmpty();
    if (guarded)
        guarded->setEnabled(true);
    co_return ended;
}

// The zero timer runs the callback from the event loop, once the current handler has returned. It
// is tied to no widget, so the callback runs even if the row has gone and must not rely on it. An
// empty callback schedules nothing.
void afterNextFrame(std::function<void()> onCartChanged) {
    if (onCartChanged)
        QTimer::singleShot(0, [onCartChanged = std::move(onCartChanged)] { onCartChanged(); });
}

} // namespace cart_rows
