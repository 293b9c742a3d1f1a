/*
 * Draws the status dialog from stacked layers: stars, a masked card with a notched white
 * background, and a circle across the card's top edge. The constructor creates the layers and
 * fills the circle, then place() sets the geometry, and each resize runs place() again. Offsets
 * and the circle's size come from the kit width, while the card's width follows the dialog's own
 * width once it has one. cardHeight serves both sizeHint and place(), so the size asked for and
 * the size laid out agree.
 */
#include "widgets/custom_dialog.h"

#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The white circle over the card's top edge; with an icon it holds a light-grey circle too.
class DialogCircle : public QWidget {
public:
    DialogCircle(bool inner, QWidget* parent)
        : QWidget(parent)
        , m_inner(inner) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(rect());
        if (m_inner) {
            // For a circle 72 wide, outer is 36 and inner is 30, which leaves a white ring of 6.
            const double outer = width() / 2.0;
            const double inner = outer * 10 / 12; // radius w/12 inside a circle of w/10
            painter.setBrush(theme::lightGrey);
            painter.drawEllipse(QPointF(outer, outer), inner, inner);
        }
    }

private:
    bool m_inner;
};

// The card: rounded corners, the painted background, the content on it.
class DialogCard : public QWidget {
public:
    explicit DialogCard(QWidget* parent)
        : QWidget(parent) {}
    // Set this before the card is first resized: it only stores the value, and the mask is rebuilt
    // in resizeEvent alone.
    void setRadius(int radius) { m_radius = radius; }

protected:
    // The mask cuts the card's children too, so the content and the background cannot show in the
    // corners. It depends on the size and must be rebuilt whenever that changes.
    void resizeEvent(QResizeEvent*) override {
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    }

private:
    int m_radius = 20;
};

// Makes a readable name from the file name: a path ending in "order_done.svg" gives "order done".
QString describeAsset(const QString& asset) {
    return QFileInfo(asset).completeBaseName().replace(u'_', u' ').replace(u'-', u' ');
}

} // namespace

BNBCustomPainter::BNBCustomPainter(QWidget* parent)
    : QWidget(parent) {
    // The background only paints; mouse events pass through it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QPainterPath BNBCustomPainter::shape(double width, double height) {
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(0.32 * width, 0);
    // The arc between 0.32 W and 0.58 W: a radius too small for the gap grows to half of it, so the
    // notch is a half circle of radius 0.13 W dipping into the shape.
    const double radius = 0.13 * width;
    // The centre lies midway between 0.32 and 0.58. For a width of 400 the notch runs from 128 to
    // 232, with centre 180 and radius 52.
    const QPointF centre(0.45 * width, 0);
    // Starts at the left end of the circle and sweeps 180 degrees counter-clockwise, through its
    // lowest point to the right end. A negative sweep would bulge above the top edge instead of
    // dipping into the card.
    path.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 180, 180);
    path.lineTo(width, 0);
    path.lineTo(width, height);
    path.lineTo(0, height);
    path.closeSubpath();
    return path;
}

void BNBCustomPainter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = shape(kitW(), kitH());
    // The notch is wider than the circle over it: white under it too, so the page under the dialog
    // never shows through the card.
    painter.fillRect(rect(), Qt::white);
    // A soft shadow of the same path, then the white shape.
    painter.setPen(Qt::NoPen);
    // Six almost transparent copies are shifted up by 3 down to 0.5 pixels. They overlap most next
    // to the edge, so the shadow fades outwards. The white shape drawn last covers all but the
    // strip inside the notch.
    for (int i = 6; i >= 1; --i) {
        painter.setBrush(QColor(0, 0, 0, 5));
        painter.drawPath(path.translated(0, -i / 2.0));
    }
    painter.setBrush(Qt::white);
    painter.drawPath(path);
}

CustomDialog::CustomDialog(const QString& iconAsset, bool showIcon, QWidget* content, QWidget* header,
                           QWidget* parent)
    : QWidget(parent)
    , m_content(content) {
    setLayoutDirection(kitDirection());
    setAccessibleName(Translation::translate(QStringLiteral("Dialog")));
    setAttribute(Qt::WA_TranslucentBackground);
    const double w = kitW();

    auto* card = new DialogCard(this);
    card->setRadius(20);
    m_card = card;
    auto* background = new BNBCustomPainter(m_card);
    // place() finds the background by this name, as it is not in the card's layout; renaming it
    // here alone would leave it without its geometry.
    background->setObjectName(QStringLiteral("BNBCustomPainter"));
    auto* layout = new QVBoxLayout(m_card);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_content)
        layout->addWidget(m_content);
    // Puts the background beneath the content in the stacking order, or its white fill could hide
    // the content.
    background->lower();

    auto* stars = new QLabel(this);
    stars->setAccessibleName(Translation::translate(QStringLiteral("Stars")));
    stars->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_stars = stars;

    m_circle = new DialogCircle(showIcon, this);
    const int diameter = px(w / 5);
    m_circle->setFixedSize(diameter, diameter);
    if (showIcon) {
        // The dialog owns the header even when the icon takes its place, so the unused view is
        // deleted here.
        if (header)
            header->deleteLater();
        auto* icon = new QLabel(m_circle);
        icon->setAccessibleName(Translation::translate(describeAsset(iconAsset)));
        icon->setObjectName(QStringLiteral("dialogIcon"));
        icon->setProperty("asset", iconAsset);
        // Matches the diameter of the grey circle, which DialogCircle draws at ten twelfths of its
        // width. With a diameter of 72 and an inner of 60, the icon's side is 40 and it sits at
        // (16, 16).
        const int inner = px(w / 6);
        const int side = std::max(8, inner - 20);
        icon->setPixmap(assetPixmap(iconAsset, {side, side}, false, devicePixelRatioF()));
        icon->setFixedSize(side, side);
        // Centred in the grey circle, 10 from its top.
        icon->move((diameter - side) / 2, (diameter - inner) / 2 + 10);
        m_circleView = icon;
    } else if (header) {
        header->setParent(m_circle);
        header->adjustSize();
        // A header larger than the circle is held to its diameter; a smaller one keeps its size
        // and is centred.
        const QSize size = header->size().boundedTo({diameter, diameter});
        header->setGeometry((diameter - size.width()) / 2, (diameter - size.height()) / 2, size.width(),
                            size.height());
        m_circleView = header;
    }
    place();
}

// Content whose height depends on its width, such as wrapped text, is asked for the height at this
// width. Otherwise, or when the answer is not positive, its size hint counts. Without content the
// card is 80 high.
int CustomDialog::cardHeight(int width) const {
    if (!m_content)
        return 80;
    const int forWidth = m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : -1;
    return std::max(forWidth > 0 ? forWidth : m_content->sizeHint().height(), 1);
}

QSize CustomDialog::sizeHint() const {
    const double w = kitW();
    const int cardWidth = px(w - 2 * (w / 20));
    return {px(w), px(w / 3) + cardHeight(cardWidth) + px(w / 3)};
}

void CustomDialog::resizeEvent(QResizeEvent*) {
    place();
}

void CustomDialog::place() {
    const double w = kitW();
    const int side = px(w / 20);
    // Before the dialog has a width, the kit width stands in for it. The lower limit of 1 keeps a
    // very narrow dialog from giving a negative size.
    const int cardWidth = std::max(1, width() > 0 ? width() - 2 * side : px(w - 2 * side));
    const int top = px(w / 3);
    m_card->setGeometry(side, top, cardWidth, cardHeight(cardWidth));
    if (auto* background = m_card->findChild<QWidget*>(QStringLiteral("BNBCustomPainter")))
        background->setGeometry(m_card->rect());

    auto* stars = static_cast<QLabel*>(m_stars);
    const QSize starsSize(cardWidth, px(w / 5));
    stars->setPixmap(
        assetPixmap(QStringLiteral("assets/images/stars.svg"), starsSize, false, devicePixelRatioF()));
    stars->setGeometry(side, side, starsSize.width(), starsSize.height());

    const int left = (width() > 0 ? width() : px(w)) / 2 - m_circle->width() / 2;
    // At a kit width of 430 the circle starts at 100 and is 86 high, while the card starts at
    // about 143. The circle therefore straddles the card's edge and has to be raised above it.
    m_circle->move(left, px(w / 4.3));
    m_circle->raise();
}
