#include "widgets/widget_button.h"

#include "constants/app_state.h"
#include "widgets/kit_support.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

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
        const QSize wanted = child->sizeHint().isValid() ? child->sizeHint() : child->size();
        if (wanted.width() > room.width() || wanted.height() > room.height()) {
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

void WidgetButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(2, 1, -2, -3);
    // A soft shadow under the raised square, then the white frost.
    for (int i = 3; i >= 1; --i) {
        QPainterPath shadow;
        shadow.addRoundedRect(box.translated(0, i * 0.7), 10, 10);
        painter.fillPath(shadow, QColor(0, 0, 0, 14));
    }
    QPainterPath frost;
    frost.addRoundedRect(box, 10, 10);
    painter.fillPath(frost, QColor(255, 255, 255, int(0.65 * 255)));
    if (isDown())
        painter.fillPath(frost, QColor(0, 0, 0, 20));
}
