/*
 * Places a child widget at an offset driven by an animation's value. Each new value goes through
 * apply(), which takes the shift from offsetAt(), then moves and shows the child. Without an
 * animation, progress counts as complete.
 */
#include "widgets/custom_offset_animation.h"

#include <QVariantAnimation>

#include <algorithm>

CustomOffsetAnimation::CustomOffsetAnimation(QVariantAnimation* controller, QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_child(child) {
    setAccessibleName(child ? child->accessibleName() : QString());
    if (m_child)
        m_child->setParent(this);
    if (m_controller)
        connect(m_controller, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { apply(value.toDouble()); });
    apply(m_controller ? m_controller->currentValue().toDouble() : 1.0);
}

QPointF CustomOffsetAnimation::offsetAt(double t) const {
    // Progress outside 0 to 1 is held to the nearer end before the curve is applied.
    const double eased = m_curve.valueForProgress(std::clamp(t, 0.0, 1.0));
    const QPointF fraction = m_begin + (m_end - m_begin) * eased;
    const QSize size = m_child ? m_child->size() : QSize();
    return {fraction.x() * size.width(), fraction.y() * size.height()};
}

void CustomOffsetAnimation::apply(double t) {
    if (!m_child)
        return;
    const QPointF shift = offsetAt(t);
    m_child->move(qRound(shift.x()), qRound(shift.y()));
    m_child->show();
}

void CustomOffsetAnimation::resizeEvent(QResizeEvent*) {
    // The child is resized before the shift is worked out, since the shift is a fraction of the
    // child's size.
    if (m_child)
        m_child->resize(size());
    apply(m_controller ? m_controller->currentValue().toDouble() : 1.0);
}
