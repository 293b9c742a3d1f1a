/*
 * Shows one friends' coupon as a dashed card and copies its code to the clipboard. The constructor
 * builds the whole card from its own copy of the coupon, and the button and, if wanted, the card's
 * tap both lead to copyCode(). Missing coupon fields fall back to an empty text or 0.
 */
#include "widgets/coupons/coupon_widget.h"
#include "widgets/cards/card_parts.h"

#include "engine/overlay/overlays.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using card_parts::text;

} // namespace

CouponWidget::CouponWidget(models::FriendsCoupons coupon, int position, int count, bool copyOnTap,
                           bool single, QWidget* parent)
    : TapFrame(parent)
    , m_coupon(std::move(coupon)) {
    setObjectName(QStringLiteral("CouponWidget"));
    const double w = kitW();
    const QString code = m_coupon.code.value_or(QString());
    setAccessibleName(code);
    // The card takes keyboard focus just when it acts as a button itself; otherwise the copy
    // button inside is the one to reach.
    setFocusPolicy(copyOnTap ? Qt::StrongFocus : Qt::NoFocus);
    if (copyOnTap)
        setCursor(Qt::PointingHandCursor);
    // With a kit width of 420 the card is 300 wide; a single card is left to its layout instead.
    if (!single)
        setFixedWidth(px(w / 1.4));
    const int outer = px(w / 25);
    // In a list of three, card 0 gets the left margin, card 2 the right one and card 1 neither.
    // With a count of 1, position 0 is both ends and gets both.
    setContentsMargins(position == 0 ? outer : 0, 0, position == count - 1 ? outer : 0, 0);
    // The selector names the class, which keeps the dashed border and background off the labels
    // and the button inside.
    setStyleSheet(QStringLiteral("CouponWidget { background: #FFF4E9; border: 1px dashed %1;"
                                 " border-radius: 10px; }")
                      .arg(theme::css(theme::primary)));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(px(12), px(10), px(12), px(10));
    layout->setSpacing(px(10));
    auto* column = new QVBoxLayout;
    column->setSpacing(px(2));
    m_code = text(code, w / 22, QFont::Bold, theme::primary, this);
    m_code->setObjectName(QStringLiteral("couponCode"));
    // A code reads left to right in either language.
    m_code->setLayoutDirection(Qt::LeftToRight);
    column->addWidget(m_code);
    // The unit follows the amount without a space, as in "5KD".
    auto* value = text(m_coupon.amount.value_or(QString()) + QStringLiteral("KD"), w / 26, QFont::DemiBold,
                       theme::darkGrey, this);
    value->setObjectName(QStringLiteral("couponAmount"));
    column->addWidget(value);
    auto* left = text(Translation::translate(QStringLiteral("Student(s) left")) + QStringLiteral(": ") +
                          QString::number(m_coupon.studentsLeft.value_or(0)),
                      w / 32, QFont::Normal, theme::subtleGrey, this);
    left->setObjectName(QStringLiteral("studentsLeft"));
    column->addWidget(left);
    layout->addLayout(column, 1);

    m_copy = kitButton(Translation::translate(QStringLiteral("Click to Copy")), theme::darkBlue, Qt::white,
                       theme::darkBlue, kitH() / 22, w / 32, 15, QFont::Bold, this);
    m_copy->setObjectName(QStringLiteral("copyCoupon"));
    m_copy->setAccessibleName(m_copy->text());
    connect(m_copy, &QAbstractButton::clicked, this, &CouponWidget::copyCode);
    layout->addWidget(m_copy, 0, Qt::AlignVCenter);
    if (copyOnTap)
        connect(this, &TapFrame::tapped, this, &CouponWidget::copyCode);
}

// Reads the code from the stored coupon, not from the label, so the label's formatting has no
// bearing on what is copied.
void CouponWidget::copyCode() {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_coupon.code.value_or(QString()));
    engine::showToast(Translation::translate(QStringLiteral("Coupon code was copied to the clipboard")));
}
