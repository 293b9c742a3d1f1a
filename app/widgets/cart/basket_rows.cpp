/*
 * Supplies the card, the heading and the choice rows of the baskets, and keeps track of whether
 * one is open. A basket calls opened when it is built and closed when it is destroyed; the two
 * share shownLast, which decides whose closing may clear addOnBasketOpen. The card function gives
 * the basket its column, and heading and choice then append to it in the order they are called.
 */
#include "widgets/cart/basket_rows.h"

#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "utils/translation.h"
#include "widgets/help_bottom_sheet.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace basket_rows {

namespace {
// Compared but not dereferenced here, so it works as a mark of identity and owns nothing.
const QWidget* shownLast = nullptr;
}

void opened(const QWidget* basket) {
    shownLast = basket;
    addOnBasketOpen = true;
}

// Baskets may be destroyed in another order than they were opened. If A opens, then B, and A is
// deleted, shownLast is B and the flag stays true; it turns false when B is deleted.
void closed(const QWidget* basket) {
    if (shownLast != basket)
        return;
    shownLast = nullptr;
    addOnBasketOpen = false;
}

QVBoxLayout* card(QWidget* basket) {
    const double w = kitW();
    basket->setFixedWidth(px(w * 0.85));
    // The selector names the basket itself, so its labels do not take on the white rounded ground.
    // The object name is read once, here, and must already be set.
    basket->setStyleSheet(
        QStringLiteral("#%1 { background: white; border-radius: 20px; }").arg(basket->objectName()));
    auto* layout = new QVBoxLayout(basket);
    layout->setContentsMargins(px(w / 20), px(w / 20), px(w / 20), px(w / 20));
    return layout;
}

void heading(QWidget* basket, QVBoxLayout* layout, const QString& title, const QString& line) {
    const double w = kitW();
    auto* top = new QHBoxLayout;
    auto* head = new QLabel(title);
    head->setAccessibleName(title);
    head->setWordWrap(true);
    head->setAlignment(Qt::AlignCenter);
    head->setFont(theme::font(w / 20, QFont::Bold));
    head->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::darkGrey)));
    const int side = px(w / 22);
    // As wide as the icon, so that the title stays centred on the card.
    top->addSpacing(side);
    top->addWidget(head, 1);
    auto* close = new IconButton(QStringLiteral("assets/images/close_small.svg"), QSize(side, side),
                                 Translation::translate(QStringLiteral("Close")));
    close->setObjectName(QStringLiteral("closeBasket"));
    // The basket is the context object, so the connection ends with it and the slot cannot run on
    // a deleted basket.
    QObject::connect(close, &QAbstractButton::clicked, basket, [basket] {
        // Only the basket on top: a sheet opened over it stays.
        const QWidget* shown = engine::navigator().currentPage();
        // The basket may be the current page itself or stand inside it; a null page leaves the tap
        // without effect.
        if (shown && (shown == basket || shown->isAncestorOf(basket)))
            engine::navigator().back();
    });
    top->addWidget(close, 0, Qt::AlignTop);
    layout->addLayout(top);
    if (!line.isEmpty()) {
        auto* under = new QLabel(line);
        under->setAccessibleName(line);
        under->setWordWrap(true);
        under->setFont(theme::font(w / 28));
        under->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::subtleGrey)));
        layout->addWidget(under);
    }
    layout->addSpacing(px(w / 30));
}

QCheckBox* choice(QVBoxLayout* layout, const QString& name, const QString& price, const QString& help,
                  bool ticked, bool choosable) {
    const double w = kitW();
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(name);
    label->setAccessibleName(name);
    label->setWordWrap(true);
    label->setFont(theme::font(w / 26, QFont::DemiBold));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::darkGrey)));
    row->addWidget(label, 1);
    auto* amount = new QLabel(price);
    amount->setObjectName(QStringLiteral("choicePrice"));
    amount->setAccessibleName(price);
    amount->setFont(theme::font(w / 26));
    amount->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::darkBlue)));
    // Keeps the sign, number and currency in their written order when the interface runs from
    // right to left.
    amount->setLayoutDirection(Qt::LeftToRight);
    row->addWidget(amount);
    auto* info = new IconButton(QStringLiteral("assets/images/help.svg"), QSize(px(w / 20), px(w / 20)),
                                name + QStringLiteral(" ?"));
    info->setObjectName(QStringLiteral("choiceHelp"));
    // The text is captured by value, and the sheet is detached without an owner, so neither
    // depends on the row or the basket staying alive.
    QObject::connect(info, &QAbstractButton::clicked, info, [help] {
        engine::detach(nullptr, engine::navigator().showBottomSheet(
                                    [help] { return new HelpBottomSheet(QString(), help); }));
    });
    row->addWidget(info);
    if (!choosable) {
        // Where the box would be, so that the prices stay in one column.
        row->addSpacing(QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth));
        // The row's widgets were created without a parent and get one when the row joins the
        // layout, so this branch must add the row as well before it returns.
        layout->addLayout(row);
        return nullptr;
    }
    auto* tick = new QCheckBox;
    tick->setAccessibleName(name);
    // Ticked before the box is returned, so a slot the caller connects afterwards is not run for
    // the starting state.
    tick->setChecked(ticked);
    row->addWidget(tick);
    layout->addLayout(row);
    return tick;
}

} // namespace basket_rows
