/*
 * Lays out a payment schedule once, in the constructor, as rows of paired texts. Each pair goes
 * through one local helper, which either places the two texts or discards them and puts grey bars
 * in their place, so the view has the same rows while loading as after it. Nothing is stored for
 * later updates: the instalment block makes a new widget when the schedule or the loading flag
 * changes.
 */
#include "pages/student/Cart/cart_installment_item_widget.h"

#include "utils/translation.h"
#include "widgets/app_loading.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_support.h"
#include "widgets/my_divider.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using card_parts::text;

const QColor oldRed{0xEB, 0x57, 0x57};

QString tx(const char* key) {
    return Translation::translate(QString::fromUtf8(key));
}

QString kd(const QString& amount) {
    return amount + u' ' + tx("KD");
}

} // namespace

CartInstallmentItemWidget::CartInstallmentItemWidget(const QList<models::Installment>& schedule, bool loading,
                                                     const std::optional<QString>& totalLecturesPrice,
                                                     QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("CartInstallmentItemWidget"));
    const double w = kitW();
    const double size = w / 30;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(px(w / 40), 0, px(w / 40), 0);
    column->setSpacing(px(w / 80));
    // A pair of texts, or of grey bars of `start` and `end` of the width while the option reloads.
    const auto row = [&](QWidget* startText, QWidget* endText, double start, double end) {
        auto* line = new QHBoxLayout;
        // Both texts already exist as children of this widget, so they are deleted here; left
        // alone they would stay on it outside any layout. A caller must name its labels before
        // calling row() and not touch them afterwards.
        if (loading) {
            delete startText;
            delete endText;
            // The fractions are of the full width: 1/2 and 1/5 of 400 give bars of 200 and 80.
            line->addWidget(new AppLoading(w * start, size, std::nullopt, {}, this));
            line->addStretch(1);
            line->addWidget(new AppLoading(w * end, size, std::nullopt, {}, this));
        } else {
            line->addWidget(startText, 1);
            line->addWidget(endText);
        }
        column->addLayout(line);
    };
    // A price that yields no number counts as 0, which drops the lectures row below.
    const double lectures = card_parts::number(totalLecturesPrice).value_or(0);
    for (qsizetype i = 0; i < schedule.size(); ++i) {
        const models::Installment& payment = schedule[i];
        QString name = payment.name.value_or(QString());
        // A missing date means a payment due at once: its name gains the "(Down Payment)" ending
        // and its date reads "Right Now".
        if (!payment.date)
            name += QStringLiteral(" (") + tx("Down Payment") + u')';
        QLabel* title = text(name, size, QFont::Bold, theme::darkGrey, this);
        title->setObjectName(QStringLiteral("paymentName"));
        auto* when = new QWidget(this);
        auto* whenRow = new QHBoxLayout(when);
        whenRow->setContentsMargins(0, 0, 0, 0);
        whenRow->addWidget(card_parts::picture(QStringLiteral("assets/images/calendar.svg"),
                                               {px(size), px(size)}, payment.date.value_or(tx("Right Now")),
                                               when));
        QLabel* date = text(payment.date ? QStringLiteral("On ") + *payment.date : tx("Right Now"),
                            size * 0.9, QFont::Normal, theme::subtleGrey, when);
        date->setObjectName(QStringLiteral("paymentDate"));
        whenRow->addWidget(date);
        row(title, when, 1.0 / 2, 1.0 / 5);
        for (const models::OldSubscription& old : payment.oldSubscriptions)
            row(text(old.name.value_or(QString()), size * 0.9, QFont::Normal, oldRed, this),
                text(kd(old.total.value_or(QString())), size * 0.9, QFont::Normal, oldRed, this), 1.0 / 4,
                1.0 / 5);
        QLabel* fresh = text(kd(payment.newSubscription.value_or(QString())), size * 0.9, QFont::Normal,
                             theme::darkGrey, this);
        fresh->setObjectName(QStringLiteral("paymentNewSubscription"));
        row(text(tx("New Subscriotion"), size * 0.9, QFont::Normal, theme::darkGrey, this), fresh, 1.0 / 3,
            1.0 / 5);
        // Of three payments only the one at i = 0 gets this row. The price is tested as a number
        // but shown as the text it came in, so its formatting is kept.
        if (i == 0 && lectures != 0) {
            QLabel* price = text(kd(totalLecturesPrice.value_or(QString())), size * 0.9, QFont::Normal,
                                 theme::darkGrey, this);
            price->setObjectName(QStringLiteral("paymentLectures"));
            row(text(tx("Lectures"), size * 0.9, QFont::Normal, theme::darkGrey, this), price, 1.0 / 3,
                1.0 / 5);
        }
        QLabel* total = text(kd(payment.total.value_or(QString())), size, QFont::Bold, theme::darkGrey, this);
        total->setObjectName(QStringLiteral("paymentTotal"));
        row(text(tx("Total"), size, QFont::Bold, theme::darkGrey, this), total, 1.0 / 5, 1.0 / 5);
        // The divider goes between payments and not after the last: three payments get two.
        if (i + 1 < schedule.size())
            column->addWidget(new MyDivider(false, true, this));
    }
}
