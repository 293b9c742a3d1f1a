/*
 * Draws a square button like frosted glass over the widgets set as its backdrop. Each paint asks
 * blurredBackdrop for a picture; it renders the layers off screen, blurs them and keeps the result
 * with the positions it was made for, so later paints reuse it until a position, the button's size
 * or the pixel ratio changes. Setting or refreshing the backdrop drops those positions, which
 * forces a new blur. The child and its box let mouse events through, so a press on them reaches
 * the button.
 */
#include "widgets/widget_button.h"

#include "constants/app_state.h"
#include "widgets/kit_support.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// The frost's blur strength: a Gaussian's standard deviation, in logical pixels.
constexpr double frostSigma = 3;

// One pass of a box blur of `radius` along the rows (or the columns) of a premultiplied image,
// the edge pixels repeated beyond it.
void boxBlur(QImage& image, int radius, bool rows) {
    const int lines = rows ? image.height() : image.width();
    const int length = rows ? image.width() : image.height();
    std::vector<QRgb> line(static_cast<size_t>(length));
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        const auto at = [&](int i) -> QRgb& {
            i = std::clamp(i, 0, length - 1);
            return rows ? reinterpret_cast<QRgb*>(image.scanLine(l))[i]
                        : reinterpret_cast<QRgb*>(image.scanLine(i))[l];
        };
        // The results are written over the image, but the running sums still need the old values
        // of pixels already replaced, so the line is copied first.
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = at(i);
        const auto pixel = [&](int i) { return line[size_t(std::clamp(i, 0, length - 1))]; };
        int a = 0, r = 0, g = 0, b = 0;
        // Sums the window around pixel 0. With radius 2 it covers -2 to 2, and clamping counts
        // pixel 0 three times.
        for (int i = -radius; i <= radius; ++i) {
            const QRgb p = pixel(i);
            a += qAlpha(p), r += qRed(p), g += qGreen(p), b += qBlue(p);
        }
        for (int i = 0; i < length; ++i) {
            // Averaging all four channels alike keeps each colour no greater than its alpha, as a
            // premultiplied image requires.
            at(i) = qRgba(r / window, g / window, b / window, a / window);
            const QRgb out = pixel(i - radius);
            const QRgb in = pixel(i + radius + 1);
            // The window moves one pixel on by adding the one that enters and subtracting the one
            // that leaves, so the cost per pixel does not grow with the radius.
            a += qAlpha(in) - qAlpha(out), r += qRed(in) - qRed(out);
            g += qGreen(in) - qGreen(out), b += qBlue(in) - qBlue(out);
        }
    }
}

// Three box blurs, which come close to a Gaussian of `sigma` device pixels.
void blur(QImage& image, double sigma) {
    // A box of width n has variance (n * n - 1) / 12, so three passes match sigma when n is the
    // root of 4 * sigma * sigma + 1. For sigma 3 that is about 6.08, the half width 2.54, and the
    // radius rounds to 3. At least 1 is used, as radius 0 would blur nothing.
    const int radius = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(image, radius, true);
        boxBlur(image, radius, false);
    }
}

} // namespace

WidgetButton::WidgetButton(std::function<void()> action, QWidget* child, QMargins innerMargin,
                           const QString& accessibleName, QWidget* parent)
    : QAbstractButton(parent) {
    const double w = kitW();
    m_side = px(isLargeScreen ? w / 19 : w / 11.25);
    setFixedSize(m_side, m_side);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(!accessibleName.isEmpty()
                          ? accessibleName
                          : (child ? child->accessibleName() : QStringLiteral("Button")));

    auto* outer = new QHBoxLayout(this);
    const int edge = px(w / 200);
    outer->setContentsMargins(edge, edge, edge, edge);
    auto* box = new QWidget(this);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The box must fit between the edges. With w 450 on a small screen, a tenth is 45 but the side
    // is about 40, so the box gets about 36.
    const int boxSide = std::min(px(w / 10), m_side - 2 * edge);
    box->setFixedSize(boxSide, boxSide);
    auto* inner = new QHBoxLayout(box);
    inner->setContentsMargins(innerMargin);
    if (child) {
        child->setParent(box);
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A child larger than the box (a card's icons on a large window) is fitted into it: cut by
        // the box, it stood half off the frost, a grey heart straight on the picture.
        const QSize room = QSize(boxSide, boxSide).shrunkBy(innerMargin);
        // A plain widget without a layout has no valid size hint, so its current size is taken
        // instead.
        const QSize wanted = child->sizeHint().isValid() ? child->sizeHint() : child->size();
        if (wanted.width() > room.width() || wanted.height() > room.height()) {
            // Keeps the proportions: a 48 by 24 child in a room of 36 by 36 becomes 36 by 18. A
            // label needs scaled contents as well, or its picture would keep its old size and be
            // cut.
            child->setFixedSize(wanted.scaled(room, Qt::KeepAspectRatio));
            if (auto* picture = qobject_cast<QLabel*>(child))
                picture->setScaledContents(true);
        }
        inner->addWidget(child, 0, Qt::AlignCenter);
    }
    outer->addWidget(box, 0, Qt::AlignCenter);
    connect(this, &QAbstractButton::clicked, this, [run = std::move(action)] {
        if (run)
            run();
    });
}

QSize WidgetButton::sizeHint() const {
    return {m_side, m_side};
}

void WidgetButton::setBackdrop(QList<QWidget*> layers) {
    m_backdrop.clear();
    // Kept as QPointer, so a layer deleted later turns null and is skipped.
    for (QWidget* layer : layers)
        m_backdrop.append(layer);
    refreshBackdrop();
}

void WidgetButton::refreshBackdrop() {
    // An empty list never matches in blurredBackdrop, whose own list holds at least the button's
    // size.
    m_blurredAt.clear();
    update();
}

QImage WidgetButton::blurredBackdrop() const {
    const double ratio = devicePixelRatioF();
    // Beyond the button by three deviations, so that its edges blur with what lies around it.
    const int margin = int(std::ceil(3 * frostSigma));
    const QRect around = rect().adjusted(-margin, -margin, margin, margin);
    QList<QPoint> at; // where `around` starts in each shown layer
    // Mapping goes through the window, so a layer must be in the same window as the button. A
    // hidden or deleted layer gets INT_MIN, which makes it skipped below and also makes showing or
    // hiding it count as a change.
    for (const QPointer<QWidget>& layer : m_backdrop)
        at.append(layer && layer->isVisible() ? layer->mapFrom(window(), mapTo(window(), around.topLeft()))
                                              : QPoint(INT_MIN, INT_MIN));
    // The size goes last so that a resize also misses the stored blur; the render loop stops
    // before this entry.
    at.append(QPoint(width(), height()));
    if (!m_blurredAt.isEmpty() && at == m_blurredAt && qFuzzyCompare(m_blurred.devicePixelRatio(), ratio))
        return m_blurred;
    QImage image(around.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    bool any = false;
    for (qsizetype i = 0; i < m_backdrop.size(); ++i) {
        if (at[i].x() == INT_MIN)
            continue;
        // Later layers are drawn over earlier ones, hence the bottom-first order. Without
        // DrawWindowBackground, parts a layer does not paint stay transparent.
        m_backdrop[i]->render(&image, {}, QRegion(QRect(at[i], around.size())), QWidget::DrawChildren);
        any = true;
    }
    if (any) {
        blur(image, frostSigma * ratio);
        // Cuts the margin off again, in device pixels: at ratio 2 a button of 40 is the 80 by 80
        // square starting at 18, 18.
        m_blurred = image.copy(QRect(QPoint(margin, margin) * ratio, size() * ratio));
    } else {
        m_blurred = QImage();
    }
    m_blurredAt = at;
    return m_blurred;
}

void WidgetButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The wider gap at the bottom leaves room for the shadow, whose lowest copy is shifted by 2.1.
    const QRectF box = QRectF(rect()).adjusted(2, 1, -2, -3);
    // A soft shadow under the raised square, then the white frost.
    for (int i = 3; i >= 1; --i) {
        QPainterPath shadow;
        shadow.addRoundedRect(box.translated(0, i * 0.7), 10, 10);
        painter.fillPath(shadow, QColor(0, 0, 0, 14));
    }
    QPainterPath frost;
    frost.addRoundedRect(box, 10, 10);
    if (const QImage behind = blurredBackdrop(); !behind.isNull()) {
        painter.save();
        // The clip gives the square picture the frost's round corners; restore lifts it before the
        // white is laid on.
        painter.setClipPath(frost);
        painter.drawImage(QRectF(rect()), behind);
        painter.restore();
    }
    painter.fillPath(frost, QColor(255, 255, 255, int(0.65 * 255)));
    if (isDown())
        painter.fillPath(frost, QColor(0, 0, 0, 20));
}
