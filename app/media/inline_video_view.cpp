/*
 * Shows a hosted video page inside another widget and lends the same page to a separate top-level
 * view while the player is full screen. The factory first checks that WebEngine may start, then
 * builds the object that holds the profile, the inline view and the page. Full-screen requests
 * move the page between the two views without reloading it. Script answers come back later through
 * the event loop and are dropped once the object is going away.
 */
#include "media/isolated_web.h"
#include "media/media_face.h"
#include "media/web_engine_launch.h"

#include <QDebug>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <utility>

namespace {

// The player full screen: a top-level view of its own showing the same page, so that the page's
// layout is left as it was. Escape leaves it, as it does in a browser.
class FullScreenView : public QWebEngineView {
public:
    explicit FullScreenView(QWebEnginePage* page) {
        setObjectName(QStringLiteral("inlineVideoFullScreen"));
        setAttribute(Qt::WA_DeleteOnClose, false);
        setContextMenuPolicy(Qt::NoContextMenu);
        // A page belongs to one view at a time, so this takes it from the inline view.
        setPage(page);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && page()) {
            // Only asks the page to leave; its request with toggleOn() false then brings
            // HostedInlineView::fullScreen() to put the page back.
            page()->triggerAction(QWebEnginePage::ExitFullScreen);
            return;
        }
        QWebEngineView::keyPressEvent(event);
    }
};

class HostedInlineView : public InlineVideoView {
public:
    HostedInlineView(const Options& options, QWidget* parent)
        : m_profile(holdHostedVideoProfile(options.dataFolder)) {
        m_view = new QWebEngineView(parent);
        m_view->setObjectName(QStringLiteral("inlineVideoView"));
        m_view->setContextMenuPolicy(Qt::NoContextMenu);
        m_page = new HostedVideoPage(m_profile, m_view, options.hostedOrigin, options.openOutside,
                                     QStringLiteral("inline video"));
        applyIsolatedSettings(m_page);
        // The player's own full-screen button; the request is shown by us, never by the page.
        m_page->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
        m_page->setBackgroundColor(Qt::black);
        m_view->setPage(m_page);
        connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) { emit loadFinished(ok); });
        connect(m_page, &QWebEnginePage::fullScreenRequested, this,
                [this](QWebEngineFullScreenRequest request) { fullScreen(std::move(request)); });
    }

    ~HostedInlineView() override {
        // Set first: deleting the page can answer pending scripts while the QPointer to this
        // object is still non-null. The profile is released last, because its pages must go before
        // it.
        m_gone = true;
        m_page = nullptr;
        delete m_fullScreen.data(); // hands nothing back: the page goes with the view
        delete m_view.data();
        releaseHostedVideoProfile(m_profile);
    }

    QWidget* widget() const override { return m_view; }

    void load(const QUrl& address) override {
        if (m_page)
            m_page->load(address);
    }

    void runScript(const QString& script, Answer answer) override {
        if (!m_page)
            return;
        // An invalid value is dropped without calling `answer`; a null one reaches it as
        // std::nullopt.
        m_page->runJavaScript(script, [self = QPointer<HostedInlineView>(this),
                                       answer = std::move(answer)](const QVariant& value) {
            // WebEngine also answers the scripts still pending as the page goes.
            if (!self || self->m_gone || !answer || !value.isValid())
                return;
            std::optional<QString> text =
                value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
            // Queued so that `answer` runs after WebEngine's callback has returned. The object may
            // go in between, hence the second check.
            QMetaObject::invokeMethod(
                self,
                [self, answer, text] {
                    if (self && !self->m_gone)
                        answer(text);
                },
                Qt::QueuedConnection);
        });
    }

    bool isFullScreen() const override { return m_fullScreen != nullptr; }

private:
    void fullScreen(QWebEngineFullScreenRequest request) {
        if (request.toggleOn()) {
            // One full-screen view at a time; a second request to enter is refused and the first
            // stays.
            if (m_fullScreen)
                return request.reject();
            request.accept();
            m_fullScreen = new FullScreenView(m_page);
            m_fullScreen->setAccessibleName(m_view->accessibleName());
            m_view->hide();
            m_fullScreen->showFullScreen();
            m_fullScreen->setFocus();
            return;
        }
        request.accept();
        if (!m_fullScreen)
            return;
        // The page back in its place before the full-screen view goes, so that it never lacks a view.
        m_view->setPage(m_page);
        m_view->show();
        // Deferred, since the request may stem from this view's own Escape handling. Clearing the
        // pointer at once makes isFullScreen() false and lets a new request in before the
        // deletion.
        m_fullScreen->deleteLater();
        m_fullScreen = nullptr;
    }

    QWebEngineProfile* m_profile;
    // Guarded because the parent widget may delete the view before this object goes; deleting the
    // null pointer is then harmless.
    QPointer<QWebEngineView> m_view;
    QPointer<QWebEngineView> m_fullScreen;
    QPointer<QWebEnginePage> m_page;
    bool m_gone = false;
};

} // namespace

// Returns null when WebEngine may not start, so the caller has to check. The result owns the view
// even though `parent` is its parent widget.
std::unique_ptr<InlineVideoView> makeInlineVideoView(const InlineVideoView::Options& options,
                                                     QWidget* parent) {
    if (const std::optional<QString> refused = webEngineRefusal(WebEngineLaunch::current())) {
        qWarning().noquote() << QStringLiteral("inline video: no web view: ") + *refused;
        return nullptr;
    }
    return std::make_unique<HostedInlineView>(options, parent);
}
