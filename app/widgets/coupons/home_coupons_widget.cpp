/*
 * Builds the coupon strip of the home page and the sheet that opens from it. HomeCouponsWidget
 * makes one HomeCouponCard per record in a sideways scroll area, under a link that pushes the
 * coupon route. A click or an activating key on a card leads to onTap(), which hands a copy of the
 * record to a new CouponBottomSheet, whose button puts the code on the clipboard. Card and sheet
 * each hold their record by value and fill their labels once, in the constructor, so a changed
 * record needs a new widget. Both take the discount wording from valueText().
 */
#include "widgets/coupons/home_coupons_widget.h"
#include "widgets/cards/card_parts.h"

#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"
#include "widgets/view_helpers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using card_parts::text;

} // namespace

HomeCouponCard::HomeCouponCard(models::home::HomeCoupons coupon, QWidget* parent)
    : QFrame(parent)
    , m_coupon(std::move(coupon)) {
    setObjectName(QStringLiteral("HomeCouponCard"));
    const double w = kitW();
    // Read from m_coupon, because the constructor's parameter has already been moved from.
    const QString title = m_coupon.title.translated();
    setAccessibleName(title);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Dividing by 2.2 gives about 45 % of the kit width: 440 becomes 200 before px().
    setFixedWidth(px(w / 2.2));
    // The type selector keeps the dashed border off the labels inside: a child is also styled by
    // its parent's sheet, and a QLabel is a QFrame that would draw the border too.
    setStyleSheet(QStringLiteral("HomeCouponCard { background: #FFF4E9; border: 1px dashed %1;"
                                 " border-radius: 10px; }")
                      .arg(theme::css(theme::primary)));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(px(8), px(6), px(8), px(6));
    auto* value = text(valueText(m_coupon), w / 24, QFont::Bold, theme::primary, this);
    value->setObjectName(QStringLiteral("couponValue"));
    layout->addWidget(value);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    auto* name = new ElidedLabel(title, this);
    name->setAccessibleName(title);
    name->setFont(theme::font(w / 36, QFont::DemiBold));
    column->addWidget(name);
    auto* code = text(m_coupon.code.value_or(QString()), w / 40, QFont::Normal, theme::subtleGrey, this);
    code->setObjectName(QStringLiteral("couponCode"));
    column->addWidget(code);
    layout->addLayout(column, 1);
}

// Only isFixed 1 means a fixed sum; a missing flag counts as a percentage. The amount stays the
// record's own text and is never parsed, so "2.500" with isFixed 1 keeps its three decimals before
// the translated KD.
QString HomeCouponCard::valueText(const models::home::HomeCoupons& coupon) {
    const QString amount = coupon.amount.value_or(QString());
    return coupon.isFixed.value_or(0) == 1 ? amount + u' ' + Translation::translate(QStringLiteral("KD"))
                                           : amount + QStringLiteral(" %");
}

void HomeCouponCard::onTap() {
    // The builder captures this copy and not the card, so making the sheet reads nothing from a
    // card that may be gone by then.
    models::home::HomeCoupons coupon = m_coupon;
    engine::detach(this,
                   engine::navigator().showBottomSheet([coupon] { return new CouponBottomSheet(coupon); }));
}

// The position is checked on release, so a press that is dragged off the card before letting go
// opens nothing.
void HomeCouponCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        onTap();
}

// Key_Return is the main key and Key_Enter the keypad's. Other keys go to the base class, which
// ignores them so that the parent widgets can still handle them.
void HomeCouponCard::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        onTap();
    else
        QFrame::keyPressEvent(event);
}

HomeCouponsWidget::HomeCouponsWidget(QList<models::home::HomeCoupons> coupons, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("HomeCouponsWidget"));
    const double w = kitW();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(px(w / 25), px(4), px(w / 25), px(4));
    layout->setSpacing(px(4));

    auto* head = new QHBoxLayout;
    head->addStretch(1);
    auto* link = new QPushButton(Translation::translate(QStringLiteral("My Coupons")), this);
    link->setObjectName(QStringLiteral("myCoupons"));
    link->setAccessibleName(link->text());
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setFont(theme::font(w / 34, QFont::DemiBold));
    link->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; }").arg(theme::css(theme::seeAllBlue)));
    connect(link, &QPushButton::clicked, this,
            [] { engine::detach(nullptr, engine::navigator().pushNamed(RouteName::coupon)); });
    m_myCoupons = link;
    head->addWidget(link);
    layout->addLayout(head);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* row = new QWidget(scroll);
    auto* cards = new QHBoxLayout(row);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(px(8));
    for (const models::home::HomeCoupons& coupon : coupons)
        cards->addWidget(new HomeCouponCard(coupon, row));
    // Takes up the spare width when the cards don't fill the strip, so they stay together at the
    // leading edge.
    cards->addStretch(1);
    scroll->setWidget(row);
    // Must come after the cards are added, since the height is taken from them. With no coupons
    // the row holds only the stretch, the height is 0 and just the link shows.
    scroll->setFixedHeight(row->sizeHint().height());
    layout->addWidget(scroll);
}

// The search has to be recursive, which is the default: the cards are children of the scrolled
// row, not of this widget.
QList<HomeCouponCard*> HomeCouponsWidget::cards() const {
    return findChildren<HomeCouponCard*>();
}

CouponBottomSheet::CouponBottomSheet(models::home::HomeCoupons coupon, QWidget* parent)
    : QWidget(parent)
    , m_coupon(std::move(coupon)) {
    setObjectName(QStringLiteral("CouponBottomSheet"));
    // onTap() creates the sheet without a parent, so there is no page to inherit the direction
    // from; the labels inside inherit it from here.
    setLayoutDirection(kitIsArabic() ? Qt::RightToLeft : Qt::LeftToRight);
    const double w = kitW();
    SheetFrame* frame = fillWithSheet(this, 20, px(w / 20));
    // Relies on fillWithSheet() giving the frame a QVBoxLayout. static_cast does not check this,
    // so a change of layout there has to be followed here.
    auto* layout = static_cast<QVBoxLayout*>(frame->layout());
    layout->setSpacing(px(10));
    auto* title = text(m_coupon.title.translated(), w / 22, QFont::Bold, theme::darkGrey, frame);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    layout->addWidget(title);
    auto* value = text(HomeCouponCard::valueText(m_coupon), w / 18, QFont::Bold, theme::primary, frame);
    value->setAlignment(Qt::AlignCenter);
    layout->addWidget(value);
    auto* description =
        text(m_coupon.description.translated(), w / 30, QFont::Normal, theme::subtleGrey, frame);
    description->setAlignment(Qt::AlignCenter);
    description->setWordWrap(true);
    layout->addWidget(description);
    auto* code = text(m_coupon.code.value_or(QString()), w / 20, QFont::Bold, theme::darkBlue, frame);
    code->setObjectName(QStringLiteral("couponCode"));
    code->setAlignment(Qt::AlignCenter);
    code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(code);
    m_copy = kitButton(Translation::translate(QStringLiteral("Click to Copy")), theme::darkBlue, Qt::white,
                       theme::darkBlue, kitH() / 16, w / 26, 20, QFont::Bold, frame);
    m_copy->setObjectName(QStringLiteral("copyCoupon"));
    m_copy->setAccessibleName(m_copy->text());
    connect(m_copy, &QAbstractButton::clicked, this, &CouponBottomSheet::copyCode);
    layout->addWidget(m_copy);
}

// Copies the whole code from the record, whatever part of the label the user has selected with the
// mouse.
void CouponBottomSheet::copyCode() {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_coupon.code.value_or(QString()));
    showCustomSnackBar(Translation::translate(QStringLiteral("Coupon code was copied to the clipboard")),
                       false);
}
