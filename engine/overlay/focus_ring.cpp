/*
 * An event filter on the application picks the control to mark, and a child widget of that
 * control's window paints the outline. Focus arriving by Tab or Backtab goes through follow(),
 * which settles the window and calls place(); focus gained another way, focus lost by the marked
 * control and mouse presses go to drop(). Target and ring are both guarded pointers, so either may
 * be deleted between events.
 */
#include "engine/overlay/focus_ring.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>

namespace engine {

namespace {

constexpr int outset = 3; // the ring stands this far outside the control
constexpr int thickness = 2;

FocusRing*& filter() {
    static FocusRing* installed = nullptr;
    return installed;
}

class Ring : public QWidget {
public:
    explicit Ring(QWidget* window)
        : QWidget(window) {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), thickness));
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on its path, so the path moves in by half the thickness (1 for a pen
        // of 2) to keep the stroke from being clipped at the widget's edge.
        const qreal inset = thickness / 2.0;
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 6, 6);
    }
};

// Controls that show the focus themselves: a caret, a frame of the style, a list's current row.
bool marksItself(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           w->testAttribute(Qt::WA_InputMethodEnabled);
}

} // namespace

FocusRing::FocusRing()
    : QObject(qApp) {}

void FocusRing::install() {
    if (filter() || !qApp)
        return;
    filter() = new FocusRing;
    qApp->installEventFilter(filter());
}

FocusRing* FocusRing::instance() {
    return filter();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    // The cast below needs a real widget, and the application's filter also sees windows and plain
    // objects. The ring's own events, which place() causes, are passed over.
    if (!watched->isWidgetType() || watched == m_ring.data())
        return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && !marksItself(widget))
            follow(widget);
        else
            drop();
        break;
    }
    case QEvent::FocusOut:
        if (widget == m_target)
            drop();
        break;
    case QEvent::MouseButtonPress:
        drop();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // When an ancestor moves, as a list's inner widget does on scrolling, the control shifts
        // in the window without a move event of its own.
        if (m_target && (widget == m_target || widget->isAncestorOf(m_target)))
            place();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void FocusRing::follow(QWidget* target) {
    m_target = target;
    QWidget* window = target->window();
    // The ring's coordinates are those of its parent window, so another window needs a new ring.
    // Deleting it clears the guarded pointer, which the next test relies on.
    if (m_ring && m_ring->parentWidget() != window)
        delete m_ring.data();
    if (!m_ring)
        m_ring = new Ring(window);
    place();
}

void FocusRing::place() {
    if (!m_ring)
        return;
    // Only the part of the control that is in sight: a list clips what it scrolls.
    const QRect seen = m_target && m_target->isVisible() ? m_target->visibleRegion().boundingRect() : QRect();
    if (seen.isEmpty()) {
        m_ring->hide();
        return;
    }
    // A visible part of 100 by 30 at (20, 40) gives a ring of 106 by 36 at (17, 37).
    const QRect inWindow(m_target->mapTo(m_ring->parentWidget(), seen.topLeft()), seen.size());
    m_ring->setGeometry(inWindow.adjusted(-outset, -outset, outset, outset));
    m_ring->show();
    m_ring->raise();
    m_ring->update();
}

void FocusRing::drop() {
    m_target = nullptr;
    if (m_ring)
        m_ring->hide();
}

} // namespace engine
