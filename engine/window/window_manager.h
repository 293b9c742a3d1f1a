#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class QWidget;

namespace engine {

// The library's handle on the host's main window: size, the resizable and maximisable switches,
// centring, showing, focus, maximising and the interception of the close request.
class WindowManager : public QObject {
    Q_OBJECT
public:
    explicit WindowManager(QWidget* window, QObject* parent = nullptr);

    // Completes once the window can take commands (on the next turn of the event loop).
    [[nodiscard]] QCoro::Task<> ensureInitialized();

    struct Options {
        std::optional<QSizeF> size;
        bool center = false;
    };
    // Applies the options, then runs `whenReady` (which typically shows and focuses).
    [[nodiscard]] QCoro::Task<> waitUntilReadyToShow(Options options,
                                                     std::function<QCoro::Task<>()> whenReady);

    void setTitle(const QString& title);
    QString title() const;
    void setSize(const QSizeF& size);
    QSizeF size() const;
    void setResizable(bool resizable);
    bool isResizable() const { return m_resizable; }
    void setMaximizable(bool maximizable);
    bool isMaximizable() const;
    void center();
    void show();
    void focus();
    void maximize();
    void unmaximize();
    bool isMaximized() const;
    bool isVisible() const;
    // What the window manager draws around the window (title bar, borders); none until it framed it.
    QMargins frameMargins() const;

    // While set, a close request does not close the window; closeRequested() fires instead.
    void setPreventClose(bool prevent) { m_preventClose = prevent; }
    bool isPreventClose() const { return m_preventClose; }

    QWidget* window() const { return m_window; }

signals:
    void closeRequested();
    // The window manager framed the window, or framed it anew.
    void frameMarginsChanged(QMargins margins);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    bool m_resizable = true;
    bool m_preventClose = false;
    QMargins m_frame;
    std::optional<QPoint> m_normalPlace; // where the window stood before it was maximised
};

} // namespace engine
