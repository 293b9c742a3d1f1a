/*
 * Mirrors a controller's countDown property into a painted number. A watch copies the value to
 * m_shown and asks for a repaint, and the paint event draws from that copy; a negative value means
 * nothing to show.
 */
#include "widgets/count_down_widget.h"

#include "Controller/teacherController/zeph_live_streaming_controller.h"
#include "engine/observable/observable.h"
#include "widgets/kit_support.h"

#include <QPainter>
#include <QPainterPath>

CountDownWidget::CountDownWidget(std::shared_ptr<ZephLiveStreamingController> controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(controller)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    engine::watch(this, [this] {
        m_shown = m_controller->countDown.value();
        setAccessibleName(shownText());
        update();
    });
}

CountDownWidget::~CountDownWidget() {
    engine::deleteChildren(this);
}

QString CountDownWidget::shownText() const {
    return m_shown >= 0 ? QString::number(m_shown) : QString();
}

void CountDownWidget::paintEvent(QPaintEvent*) {
    if (m_shown < 0)
        return;
    QFont font = this->font();
    font.setBold(true);
    // A pixel size must be above zero, hence the floor of 1.
    font.setPixelSize(qMax(1, px(kitW() / 4)));
    const QString text = shownText();
    const QFontMetricsF metrics(font);
    const QRectF box = metrics.tightBoundingRect(text);
    QPainterPath figures;
    // The text is placed by its baseline origin, so the box's own offset is taken off. In a width
    // of 300, a box 100 wide with left 5 gives x = 95, and the ink covers 100 to 200.
    figures.addText(
        QPointF((width() - box.width()) / 2 - box.left(), (height() - box.height()) / 2 - box.top()), font,
        text);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline first, the white figures over it: the stroke shows only outside them.
    painter.strokePath(figures, QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(figures, Qt::white);
}
