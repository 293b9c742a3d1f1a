#include "media/isolated_web.h"
#include "media/media_face.h"
#include "media/web_engine_launch.h"

#include <QCloseEvent>
#include <QDebug>
#include <QPointer>
#include <QShortcut>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <utility>

namespace {

// The top-level view; it tells its owner once that it closed.
class WindowView : public QWebEngineView {
public:
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent* event) override {
        QWebEngineView::closeEvent(event);
        if (onClose)
            std::exchange(onClose, {})();
    }
};

class HostedVideoWindow : public VideoWindow {
public:
    ~HostedVideoWindow() override { teardown(); }

    void open(const Options& options) override {
        if (m_view || m_closed)
            return;
        m_profile = holdHostedVideoProfile(options.dataFolder);
        m_view = new WindowView;
        m_view->setObjectName(QStringLiteral("hostedVideoWindow"));
        m_view->setAccessibleName(options.title);
        m_view->setWindowTitle(options.title);
        m_view->setContextMenuPolicy(Qt::NoContextMenu);
        m_page = new HostedVideoPage(m_profile, m_view, options.hostedOrigin, options.openOutside,
                                     QStringLiteral("video window"));
        applyIsolatedSettings(m_page);
        m_page->setBackgroundColor(Qt::black);
        m_view->setPage(m_page);
        m_view->onClose = [self = QPointer<HostedVideoWindow>(this)] {
            if (self)
                self->closedOnce();
        };
        // Escape closes the window as its close button does, wherever the focus is in it.
        auto* escape =
            new QShortcut(QKeySequence(Qt::Key_Escape), m_view, nullptr, nullptr, Qt::WindowShortcut);
        connect(escape, &QShortcut::activated, m_view, &QWidget::close);
        m_view->resize(1280, 720);
        m_view->show();
        m_page->load(options.address);
    }

    void runScript(const QString& script, Answer answer) override {
        if (!m_page)
            return;
        m_page->runJavaScript(script, [self = QPointer<HostedVideoWindow>(this),
                                       answer = std::move(answer)](const QVariant& value) {
            if (!self || !self->m_page || !answer)
                return;
            answer(value.isValid() && !value.isNull() ? std::optional<QString>(value.toString())
                                                      : std::nullopt);
        });
    }

    void close() override {
        if (m_view && m_view->isVisible())
            m_view->close(); // its close event tells the owner
        else
            closedOnce();
    }

    bool isOpen() const override { return m_view && !m_closed; }
    QWidget* widget() const override { return m_view; }

private:
    void closedOnce() {
        if (m_closed)
            return;
        m_closed = true;
        teardown();
        emit closed();
    }

    void teardown() {
        m_page = nullptr;
        if (m_view) {
            m_view->onClose = {};
            m_view->hide();
            // Not at once: this may run inside the view's own close event. Its page goes with it,
            // before the profile, which is deleted after it in the same order.
            m_view->deleteLater();
            m_view = nullptr;
        }
        if (m_profile)
            releaseHostedVideoProfile(std::exchange(m_profile, nullptr));
    }

    QPointer<WindowView> m_view;
    HostedVideoPage* m_page = nullptr;
    QWebEngineProfile* m_profile = nullptr;
    bool m_closed = false;
};

} // namespace

std::unique_ptr<VideoWindow> makeHostedVideoWindow() {
    // Before anything of WebEngine's exists: a refused start would end the program, not this window.
    if (const std::optional<QString> refused = webEngineRefusal(WebEngineLaunch::current())) {
        qWarning().noquote() << QStringLiteral("video window: no web view: ") + *refused;
        return nullptr;
    }
    return std::make_unique<HostedVideoWindow>();
}
