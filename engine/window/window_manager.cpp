/*
 * Drives one top-level widget for the library and turns its window events into signals. The widget
 * is held through a QPointer, so the methods that use it test for null first and still work after
 * it is destroyed. The constructor installs this object as the widget's event filter, and close
 * requests and frame changes are noticed there. The fixed or free size is kept in m_resizable,
 * which setSize() consults so that a new size does not undo setResizable().
 */
#include "engine/window/window_manager.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <QCoro/QCoroTimer>

#include <chrono>

namespace engine {

WindowManager::WindowManager(QWidget* window, QObject* parent)
    : QObject(parent)
    , m_window(window) {
    if (m_window)
        m_window->installEventFilter(this);
}

// The zero timer fires only from a running event loop; it lives in the coroutine frame, so it
// survives the suspension.
QCoro::Task<> WindowManager::ensureInitialized() {
    QTimer tick;
    tick.setSingleShot(true);
    tick.start(0);
    co_await tick;
}

// Both parameters are taken by value and stay in the coroutine frame across the awaits. The size
// goes first because center() works from the current frame.
QCoro::Task<> WindowManager::waitUntilReadyToShow(Options options, std::function<QCoro::Task<>()> whenReady) {
    auto initialising = ensureInitialized();
    co_await initialising;
    if (options.size)
        setSize(*options.size);
    if (options.center)
        center();
    if (whenReady) {
        auto ready = whenReady();
        co_await ready;
    }
}

void WindowManager::setTitle(const QString& title) {
    if (m_window)
        m_window->setWindowTitle(title);
}

QString WindowManager::title() const {
    return m_window ? m_window->windowTitle() : QString();
}

void WindowManager::setSize(const QSizeF& size) {
    if (!m_window)
        return;
    // Rounds to whole pixels: 800.5 x 600.4 becomes 801 x 600.
    const QSize pixels = size.toSize();
    // A fixed window has equal minimum and maximum sizes, which would clamp resize();
    // setFixedSize() moves both.
    if (m_resizable)
        m_window->resize(pixels);
    else
        m_window->setFixedSize(pixels);
}

QSizeF WindowManager::size() const {
    return m_window ? QSizeF(m_window->size()) : QSizeF();
}

void WindowManager::setResizable(bool resizable) {
    m_resizable = resizable;
    if (!m_window)
        return;
    if (resizable) {
        m_window->setMinimumSize(0, 0);
        m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        m_window->setFixedSize(m_window->size());
    }
}

void WindowManager::setMaximizable(bool maximizable) {
    // An unchanged value stops here, so the window is not hidden and shown again for nothing.
    if (!m_window || isMaximizable() == maximizable)
        return;
    const bool wasVisible = m_window->isVisible();
    const QPoint place = m_window->pos();
    m_window->setWindowFlag(Qt::WindowMaximizeButtonHint, maximizable);
    if (wasVisible) {
        m_window->show();      // changing a flag hides a native window,
        m_window->move(place); // and the window manager places it anew
    }
}

bool WindowManager::isMaximizable() const {
    return m_window && m_window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
}

void WindowManager::center() {
    if (!m_window)
        return;
    QScreen* screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // move() places the frame, not the content, so the frame is what gets centred: 800 x 600 in an
    // available area of 1920 x 1040 at the origin lands at (560, 220).
    QRect frame = m_window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    m_window->move(frame.topLeft());
}

void WindowManager::show() {
    if (m_window)
        m_window->show();
}

void WindowManager::focus() {
    if (!m_window)
        return;
    m_window->raise();
    m_window->activateWindow();
}

void WindowManager::maximize() {
    if (!m_window)
        return;
    // A second call while maximised must not overwrite the saved place with the maximised one.
    if (!m_window->isMaximized())
        m_normalPlace = m_window->pos();
    m_window->showMaximized();
}

void WindowManager::unmaximize() {
    if (!m_window || !m_window->isMaximized())
        return;
    m_window->showNormal();
    // Where it stood before: not every window manager remembers it.
    if (m_normalPlace)
        m_window->move(*m_normalPlace);
}

bool WindowManager::isMaximized() const {
    return m_window && m_window->isMaximized();
}

bool WindowManager::isVisible() const {
    return m_window && m_window->isVisible();
}

QMargins WindowManager::frameMargins() const {
    if (!m_window)
        return {};
    const QRect frame = m_window->frameGeometry();
    const QRect inner = m_window->geometry();
    // QRect's right() and bottom() lie one pixel inside the edge in both rectangles, so the
    // differences come out exact.
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

bool WindowManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        // The frame is known only once the window manager has put it around the shown window.
        if (const QMargins frame = frameMargins(); frame != m_frame) {
            m_frame = frame;
            emit frameMarginsChanged(frame);
        }
    }
    if (watched == m_window && event->type() == QEvent::Close && m_preventClose) {
        // close() looks at the event's accepted flag, so swallowing the event alone would not keep
        // the window open.
        event->ignore();
        emit closeRequested();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace engine
