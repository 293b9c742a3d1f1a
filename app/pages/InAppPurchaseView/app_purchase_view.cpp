/*
 * Frames the store purchase: a dark bar with a back arrow and a title on top, and an AppPurchase
 * for the given item filling the rest. The view holds no purchase state of its own; it passes the
 * item name down and exposes the child through purchase().
 */
#include "pages/InAppPurchaseView/app_purchase_view.h"

#include "engine/navigation/navigator.h"
#include "pages/InAppPurchaseView/app_purchase.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/light_back_arrow.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QColor barGrey{0x29, 0x29, 0x29};

// Dark grey with its lower corners rounded.
class PurchaseBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(barGrey);
        // Rounds all four corners, then the plain rectangle below squares the upper two again. In
        // a bar 56 high it covers the top 28, leaving just the lower corners round; half the
        // height must not be less than the radius of 15.
        painter.drawRoundedRect(QRectF(rect()), 15, 15);
        painter.drawRect(QRectF(0, 0, width(), height() / 2.0));
    }
};

} // namespace

AppleView::AppleView(const QString& itemName, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("AppleView"));
    setLayoutDirection(kitDirection());
    setAccessibleName(Translation::translate(QStringLiteral("Pay Now")));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new PurchaseBar(this);
    bar->setObjectName(QStringLiteral("purchaseBar"));
    bar->setLayoutDirection(kitDirection());
    auto* row = new BarRow(56, bar);
    // The row lies over the whole bar, so a background of its own would hide the painted grey and
    // the rounded corners.
    row->setAutoFillBackground(false);
    auto* barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addWidget(row);
    auto* back = new LightBackArrow(Translation::translate(QStringLiteral("Back")), row);
    back->setObjectName(QStringLiteral("purchaseBack"));
    connect(back, &QAbstractButton::clicked, this, [] { engine::navigator().back(); });
    row->setLeading(back);
    // The product's own words, as on every platform's store page.
    auto* title = new QLabel(Translation::translate(QStringLiteral("Pay Now")), row);
    title->setObjectName(QStringLiteral("purchaseTitle"));
    title->setAccessibleName(title->text());
    QFont font = theme::font(22, QFont::Black);
    font.setFamilies({QStringLiteral("Roboto"), theme::fontFamily});
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
    title->setFont(font);
    QPalette white = title->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(white);
    row->setCentre(title);
    layout->addWidget(bar);

    m_purchase = new AppPurchase(itemName, this);
    // The stretch of 1 gives the purchase part all the height that the bar leaves.
    layout->addWidget(m_purchase, 1);
}
