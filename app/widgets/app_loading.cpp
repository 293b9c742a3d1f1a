#include "widgets/app_loading.h"

#include "engine/observable/observable.h"
#include "widgets/theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

AppLoading::AppLoading(double width, double height, std::optional<double> radius, QMargins margin,
                       QWidget* parent)
    : QWidget(parent)
    , m_radius(radius.value_or(15))
    , m_sweep(new QVariantAnimation(this)) {
    setAccessibleName(QStringLiteral("Loading"));
    setContentsMargins(margin);
    setFixedSize(qRound(width) + margin.left() + margin.right(),
                 qRound(height) + margin.top() + margin.bottom());
    m_sweep->setStartValue(0.0);
    m_sweep->setEndValue(1.0);
    m_sweep->setDuration(1500);
    m_sweep->setLoopCount(-1);
    connect(m_sweep, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // Often built inside a page's rebuild: its ticks must not count as a read of the builder's.
    engine::untracked([this] { m_sweep->start(); });
}

double AppLoading::phase() const {
    return m_sweep->currentValue().toDouble();
}

void AppLoading::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = contentsRect();
    QPainterPath shape;
    shape.addRoundedRect(box, m_radius, m_radius);
    // The band is as wide as the box and travels from just outside its left edge to past its right.
    const double centre = box.left() - box.width() / 2 + phase() * 2 * box.width();
    QLinearGradient gradient(centre - box.width() / 2, 0, centre + box.width() / 2, 0);
    gradient.setColorAt(0, theme::shimmerBase);
    gradient.setColorAt(0.5, theme::shimmerHighlight);
    gradient.setColorAt(1, theme::shimmerBase);
    painter.fillPath(shape, theme::shimmerBase);
    painter.fillPath(shape, gradient);
}
