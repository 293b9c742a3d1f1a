/*
 * Shows passing notes and a busy cover over the main window, with one shared State holding what is
 * up. A new snack bar or toast first drops the one before it, then is placed, animated and given a
 * timer that drops it in turn. The busy cover is paired with an event filter on the application
 * that swallows input, except for widgets stacked above the cover. showBusy() calls are not
 * counted: a single hideBusy() ends the busy state however many came before.
 */
#include "engine/overlay/overlays.h"

#include "engine/overlay/cover_widget.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>

namespace engine {

namespace {

// The display times run from the moment a note is shown and include its animation: a toast of 2000
// ms spends 250 fading in and stays fully opaque for about 1750.
constexpr int SnackBarMillis = 6000;
constexpr int ToastMillis = 2000;
constexpr int ToastFadeMillis = 250;
constexpr int SnackBarMargin = 15;

// A label that keeps its place over the window as the window resizes: along the top edge (snack
// bar) or centred near the bottom (toast).
class FloatingNote : public QLabel {
public:
    FloatingNote(QWidget* over, const QString& text, bool atTop)
        : QLabel(text, over)
        , m_atTop(atTop) {
        setWordWrap(true);
        setAccessibleName(text);
        // A note reads in its own script's order, over whatever page it floats.
        setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        if (over)
            over->installEventFilter(this);
    }
    void place() {
        QWidget* over = parentWidget();
        if (!over)
            return;
        // The width is fixed before adjustSize(), so that the wrapped text gets its height for
        // that width. In a window 400 wide the bar is 370 wide at (15, 15).
        if (m_atTop) {
            const int width = over->width() - 2 * SnackBarMargin;
            setFixedWidth(std::max(width, 0));
            adjustSize();
            move(SnackBarMargin, SnackBarMargin);
        } else {
            // Just a maximum here, so a short text keeps a narrow toast. One of 200 by 40 in a
            // window of 400 by 800 lands at (100, 700).
            setMaximumWidth(std::max(over->width() - 2 * SnackBarMargin, 0));
            adjustSize();
            move((over->width() - width()) / 2, over->height() - height() - 4 * SnackBarMargin);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            place();
        return QLabel::eventFilter(watched, event);
    }

private:
    bool m_atTop;
};

class BusyOverlay : public CoverWidget {
public:
    explicit BusyOverlay(QWidget* over)
        : CoverWidget(over) {
        setAccessibleName(QStringLiteral("Loading"));
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, 128));
    }
};

// True when `widget` lies in a cover stacked above `overlay` over the same window: a sheet or a
// dialog opened after the overlay showed (the exit sheet of a close request).
bool isAbove(const QWidget* widget, const QWidget* overlay) {
    const QWidget* over = overlay->parentWidget();
    if (!over)
        return false;
    // Climbs to the direct child of the covered window that holds the widget, since stacking order
    // compares siblings. A widget that does not descend from that window ends at null and counts
    // as not above.
    while (widget && widget->parentWidget() != over)
        widget = widget->parentWidget();
    if (!widget || widget == overlay)
        return false;
    // Qt keeps child widgets in stacking order, and raise() moves one to the end, so a higher
    // index means nearer the front.
    const QObjectList& stacked = over->children();
    return stacked.indexOf(widget) > stacked.indexOf(overlay);
}

// Swallows user input for the whole application while the busy overlay shows, but for what was
// opened above it.
class InputBlocker : public QObject {
public:
    explicit InputBlocker(const QPointer<BusyOverlay>& overlay)
        : m_overlay(overlay) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            // Events for non-widgets pass, because a window receives input before the widget it is
            // meant for; swallowing it there would also cut off a dialog above the overlay.
            return watched->isWidgetType() &&
                   !(m_overlay && isAbove(static_cast<QWidget*>(watched), m_overlay));
        default:
            return false;
        }
    }

private:
    // A reference to State::busy itself, not a copy, so the filter follows whatever overlay is
    // current.
    const QPointer<BusyOverlay>& m_overlay;
};

struct State {
    QPointer<FloatingNote> snackBar;
    QPointer<FloatingNote> toast;
    // Declared before the blocker that refers to it, and therefore destroyed after it.
    QPointer<BusyOverlay> busy;
    std::unique_ptr<InputBlocker> blocker;
    std::function<QWidget*()> busyContent;
};

State& state() {
    static State s;
    return s;
}

// Takes the State slot by reference and empties it. Deletion is deferred because the call may come
// from a timer callback that has the note as its context; hiding makes it vanish at once.
void drop(QPointer<FloatingNote>& note) {
    if (note) {
        note->hide();
        note->deleteLater();
    }
    note = nullptr;
}

} // namespace

void showSnackBar(const QString& message, bool isError) {
    if (message.isEmpty())
        return;
    auto& s = state();
    drop(s.snackBar);
    auto* bar = new FloatingNote(overlayParent(), message, true);
    bar->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: white; padding: 16px; border-radius: 10px; }")
            .arg(isError ? QStringLiteral("#F44336") : QStringLiteral("#3BE038")));
    bar->setProperty("isError", isError);
    bar->place();
    bar->show();
    bar->raise();
    auto* slide = new QPropertyAnimation(bar, "pos", bar);
    slide->setDuration(1000);
    slide->setEasingCurve(QEasingCurve::OutCirc);
    // place() must have run by now, as the end value is the position it set. A bar 50 high slides
    // from y = -50 to y = 15.
    slide->setStartValue(QPoint(bar->x(), -bar->height()));
    slide->setEndValue(bar->pos());
    slide->start(QAbstractAnimation::DeleteWhenStopped);
    s.snackBar = bar;
    // With the bar as context, the timer lapses when the bar is deleted. The comparison keeps a
    // replaced bar, still awaiting deletion, from dropping its successor.
    QTimer::singleShot(SnackBarMillis, bar, [bar] {
        auto& st = state();
        if (st.snackBar == bar)
            drop(st.snackBar);
    });
}

QString currentSnackBar() {
    auto& s = state();
    return s.snackBar ? s.snackBar->text() : QString();
}

void showToast(const QString& message) {
    if (message.isEmpty())
        return;
    auto& s = state();
    drop(s.toast);
    auto* toast = new FloatingNote(overlayParent(), message, false);
    // Black at 87 %, corner radius 10, faded in over 250 ms.
    toast->setStyleSheet(QStringLiteral(
        "QLabel { background: rgba(0, 0, 0, 222); color: white; padding: 8px 14px; border-radius: 10px; }"));
    toast->place();
    auto* opacity = new QGraphicsOpacityEffect(toast);
    toast->setGraphicsEffect(opacity);
    auto* fade = new QPropertyAnimation(opacity, "opacity", toast);
    fade->setDuration(ToastFadeMillis);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    toast->show();
    toast->raise();
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    s.toast = toast;
    QTimer::singleShot(ToastMillis, toast, [toast] {
        auto& st = state();
        if (st.toast == toast)
            drop(st.toast);
    });
}

void showBusy() {
    auto& s = state();
    if (s.busy)
        return;
    auto* overlay = new BusyOverlay(overlayParent());
    if (s.busyContent) {
        auto* layout = new QVBoxLayout(overlay);
        if (QWidget* content = s.busyContent())
            layout->addWidget(content, 0, Qt::AlignCenter);
    }
    overlay->show();
    overlay->raise();
    overlay->setFocus();
    s.busy = overlay;
    // The window may go (and the overlay with it) without hideBusy(): stop blocking then too.
    QObject::connect(overlay, &QObject::destroyed, [] {
        auto& st = state();
        // An overlay hidden by hideBusy() is destroyed later, perhaps when a new one already
        // shows. Then busy is set and the blocker belongs to the new overlay, so it stays.
        if (!st.busy && st.blocker) {
            qApp->removeEventFilter(st.blocker.get());
            st.blocker.reset();
        }
    });
    if (!s.blocker) {
        s.blocker = std::make_unique<InputBlocker>(s.busy);
        qApp->installEventFilter(s.blocker.get());
    }
}

// Input returns at once, while the overlay's deletion waits for the event loop. Clearing the
// pointer now lets showBusy() make a new overlay before then. Without a busy overlay the call
// changes nothing.
void hideBusy() {
    auto& s = state();
    if (s.blocker) {
        qApp->removeEventFilter(s.blocker.get());
        s.blocker.reset();
    }
    if (s.busy) {
        s.busy->hide();
        s.busy->deleteLater();
    }
    s.busy = nullptr;
}

bool isBusy() {
    return state().busy != nullptr;
}

// Takes effect at the next showBusy(), which calls the factory anew for each overlay; an overlay
// already showing keeps its content.
void setBusyContent(std::function<QWidget*()> content) {
    state().busyContent = std::move(content);
}

// The busy content factory is kept.
void resetOverlays() {
    auto& s = state();
    drop(s.snackBar);
    drop(s.toast);
    hideBusy();
}

} // namespace engine
