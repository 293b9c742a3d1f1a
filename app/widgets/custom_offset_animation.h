#pragma once

#include <QEasingCurve>
#include <QPointF>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

// The entrance of the busy overlay's box: on every tick of the given animation the child is shifted
// by the tween's value (a fraction of its own size) through a decelerating curve, at full opacity.
// The tween runs from (0, 0) to (0, 0), so the child stays in place.
class CustomOffsetAnimation : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of `child`; `controller` is the overlay facility's animation, whose value runs
    // from 0 to 1.
    CustomOffsetAnimation(QVariantAnimation* controller, QWidget* child, QWidget* parent = nullptr);
    QWidget* child() const { return m_child; }
    // The child's shift for progress `t` (0 to 1), in pixels.
    QPointF offsetAt(double t) const;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void apply(double t);

    QPointer<QVariantAnimation> m_controller;
    QWidget* m_child;
    QPointF m_begin{0, 0};
    QPointF m_end{0, 0};
    QEasingCurve m_curve{QEasingCurve::OutQuad};
};
