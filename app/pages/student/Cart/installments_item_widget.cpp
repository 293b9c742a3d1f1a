/*
 * Draws one instalment option as a single tappable card with a marker, a name and its prices. The
 * constructor lays the parts out once and picks their colours from the selected flag, so showing
 * another selection takes a new card. An event filter turns a left click or a key press into the
 * tapped() signal, and the card's paint event draws the rounded ground behind its children.
 */
#include "pages/student/Cart/installments_item_widget.h"
#include "widgets/cards/card_parts.h"

#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

using card_parts::text;

const QColor unselectedGround{0xF9, 0xF9, 0xF9};

// The round marker, filled when the card is the chosen one.
class Marker : public QWidget {
public:
    Marker(bool filled, const QColor& colour, int side, QWidget* parent)
        : QWidget(parent)
        , m_filled(filled)
        , m_colour(colour) {
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The one pixel inset keeps the outline inside the widget, since a pen 1.5 wide reaches
        // 0.75 beyond the ellipse on either side.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setPen(QPen(m_colour, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(box);
        if (m_filled) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_colour);
            // A quarter is cut from each side, leaving a dot half as wide as the ring: a box 20
            // wide gives a dot 10 wide.
            painter.drawEllipse(
                box.adjusted(box.width() / 4, box.height() / 4, -box.width() / 4, -box.height() / 4));
        }
    }

private:
    bool m_filled;
    QColor m_colour;
};

// The option's total on a faint ground.
class Badge : public QLabel {
public:
    Badge(const QString& value, const QColor& ground, QWidget* parent)
        : QLabel(value, parent)
        , m_ground(ground) {
        setAccessibleName(value);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // The inner scope ends this painter before QLabel paints, because a widget may have
            // only one active painter at a time. The ground goes first so that the text lies over
            // it.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_ground);
            painter.drawRoundedRect(QRectF(rect()), 6, 6);
        }
        QLabel::paintEvent(event);
    }

private:
    QColor m_ground;
};

// A card that is one button: click, or Return, Enter or Space while focused.
class Tappable : public QObject {
public:
    // The filter is a child of the card it watches, so it is deleted together with it and nobody
    // has to keep a pointer to it.
    Tappable(InstallmentsItemWidget* card, std::function<void()> tap)
        : QObject(card)
        , m_tap(std::move(tap)) {
        card->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* card = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // The release must fall inside the card, so pressing on it and dragging away before
            // letting go is not a tap.
            if (mouse->button() == Qt::LeftButton && card->rect().contains(mouse->position().toPoint())) {
                m_tap();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                m_tap();
                return true;
            }
        }
        // Events that are not a tap go on to the card as usual, which painting and focus handling
        // rely on.
        return false;
    }

private:
    std::function<void()> m_tap;
};

} // namespace

// Gives "(-10.0%)" for "10" and "(-12.5%)" for "12.5". A missing percentage, "0", a negative
// number or a text that is not a number gives an empty text, and the constructor then adds no
// discount label.
QString InstallmentsItemWidget::discountText(const std::optional<QString>& percentage) {
    bool ok = false;
    const double value = percentage ? percentage->trimmed().toDouble(&ok) : 0;
    // Written as a negated comparison so that a value that is not a number is turned away too;
    // "value <= 0" would let it through.
    if (!ok || !(value > 0))
        return {};
    // Whole numbers get one forced decimal, while others use the shortest digits that read back as
    // the same value, which avoids trailing zeros.
    const QString shown = std::isfinite(value) && value == std::floor(value)
                              ? QString::number(value, 'f', 1)
                              : QString::number(value, 'g', QLocale::FloatingPointShortest);
    return QStringLiteral("(-") + shown + QStringLiteral("%)");
}

InstallmentsItemWidget::InstallmentsItemWidget(const QString& planTotal, bool selected,
                                               const models::InstallmentOption& option,
                                               const QList<models::Installment>& schedule, bool loading,
                                               QWidget* parent)
    : QWidget(parent)
    , m_selected(selected) {
    Q_UNUSED(schedule); // the block shows the schedule under the chosen card
    Q_UNUSED(loading);
    const double w = kitW();
    const QString name = option.name.value_or(QString());
    setAccessibleName(name);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    const QColor ink = selected ? QColor(Qt::white) : theme::darkGrey;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(px(w / 30), px(w / 30), px(w / 30), px(w / 30));
    row->setSpacing(px(w / 60));
    row->addWidget(new Marker(selected, ink, px(w / 22), this), 0, Qt::AlignVCenter);
    auto* title = new ElidedLabel(name, this);
    title->setObjectName(QStringLiteral("optionName"));
    title->setAccessibleName(name);
    title->setFont(theme::font(w / 28, QFont::Bold));
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, ink);
    title->setPalette(palette);
    row->addWidget(title, 1);
    auto* prices = new QHBoxLayout;
    prices->setSpacing(px(w / 80));
    QLabel* old = text(planTotal + u' ', w / 32, QFont::Normal, selected ? ink : theme::subtleGrey, this);
    QFont struck = old->font();
    struck.setStrikeOut(true);
    old->setFont(struck);
    old->setObjectName(QStringLiteral("optionPlanTotal"));
    prices->addWidget(old);
    const QString off = discountText(option.discountPercentage);
    if (!off.isEmpty()) {
        QLabel* discount = text(off, w / 32, QFont::Normal, selected ? ink : theme::primary, this);
        discount->setObjectName(QStringLiteral("optionDiscount"));
        prices->addWidget(discount);
    }
    // The ground is a translucent tint: white at a quarter strength over the coloured selected
    // card, or the primary colour at 12 percent over the pale one.
    QColor ground = selected ? QColor(Qt::white) : theme::primary;
    ground.setAlphaF(selected ? 0.25 : 0.12);
    auto* badge = new Badge(option.totalAfterDiscount.value_or(QString()) + u' ' +
                                Translation::translate(QStringLiteral("KD")),
                            ground, this);
    badge->setObjectName(QStringLiteral("optionTotal"));
    badge->setFont(theme::font(w / 30, QFont::Bold));
    badge->setContentsMargins(px(w / 60), px(w / 160), px(w / 60), px(w / 160));
    QPalette badgeInk = badge->palette();
    badgeInk.setColor(QPalette::WindowText, selected ? ink : theme::primary);
    badge->setPalette(badgeInk);
    prices->addWidget(badge);
    // The prices sit in a widget of their own because the layout direction belongs to widgets.
    // Fixing it here keeps the order of old total, discount and badge in a right-to-left page,
    // while the marker and name still follow the page.
    auto* holder = new QWidget(this);
    holder->setLayout(prices);
    holder->setLayoutDirection(Qt::LeftToRight);
    prices->setContentsMargins(0, 0, 0, 0);
    row->addWidget(holder);
    // No pointer is kept, as the card owns the filter through its parent.
    new Tappable(this, [this] { emit tapped(); });
}

// The selected flag picks the ground, and the children paint afterwards on top of it.
void InstallmentsItemWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_selected ? theme::primary : unselectedGround);
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}
