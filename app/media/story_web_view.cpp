#include "media/media_face.h"

#include "media/isolated_web.h"
#include "media/web_engine_launch.h"

#include <QDebug>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <utility>

namespace {

bool samePage(const QUrl& a, const QUrl& b) {
    return a.adjusted(QUrl::RemoveFragment) == b.adjusted(QUrl::RemoveFragment);
}

// Loads the one page it was given; everything else the page tries is refused. Redirects are refused
// too: a script's change of location reaches us as a redirect, indistinguishable from the server's.
class OnePage : public QWebEnginePage {
public:
    OnePage(QWebEngineProfile* profile, QObject* parent)
        : QWebEnginePage(profile, parent) {}

    void allow(const QUrl& url) { m_allowed = url; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (!m_allowed.isValid())
            return false;
        if (samePage(url, m_allowed))
            return true;
        // The player page may frame its own origin; nothing else.
        if (!isMainFrame && url.scheme() == m_allowed.scheme() && url.host() == m_allowed.host() &&
            url.port() == m_allowed.port())
            return true;
        qInfo().noquote() << QStringLiteral("story web view: navigation refused");
        return false;
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    QUrl m_allowed;
};

class IsolatedStoryWebView : public StoryWebView {
public:
    ~IsolatedStoryWebView() override { release(); }

    void initialize(Done done) override {
        if (!m_view)
            build();
        done({});
    }
    bool isInitialized() const override { return !m_view.isNull(); }

    void loadUrl(const QUrl& url, Done done) override {
        if (!m_page) {
            done(QStringLiteral("the web view is not initialised"));
            return;
        }
        m_page->allow(url);
        m_loadDone = std::move(done);
        m_page->load(url);
    }

    void runScript(const QString& script, Answer answer) override {
        if (!m_page)
            return;
        // The page is gone before it answers when the item is released: then nobody hears back.
        m_page->runJavaScript(script, [self = QPointer<IsolatedStoryWebView>(this),
                                       answer = std::move(answer)](const QVariant& value) {
            if (self && self->m_page)
                answer(value);
        });
    }

    bool isLoading() const override { return m_loading; }
    QWidget* widget() override { return m_view; }

    void release() override {
        if (m_view) {
            m_page = nullptr;
            delete m_view.data(); // the page goes with it, before the profile
        }
        delete m_profile;
        m_profile = nullptr;
        m_loading = false;
        m_loadDone = {};
    }

private:
    void build() {
        // No storage name: off the record, nothing kept between stories.
        m_profile = makeIsolatedProfile(this);
        m_view = new QWebEngineView;
        m_view->setObjectName(QStringLiteral("storyWebView"));
        m_view->setAccessibleName(QStringLiteral("Story video"));
        m_view->setContextMenuPolicy(Qt::NoContextMenu);
        m_page = new OnePage(m_profile, m_view);
        applyIsolatedSettings(m_page);
        m_page->setBackgroundColor(Qt::black);
        m_view->setPage(m_page);
        connect(m_page, &QWebEnginePage::loadStarted, this, [this] {
            m_loading = true;
            emit loadingChanged(true);
        });
        connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
            m_loading = false;
            emit loadingChanged(false);
            if (m_loadDone) {
                const Done done = std::exchange(m_loadDone, {});
                done(ok ? QString() : QStringLiteral("the page did not load"));
            }
        });
    }

    Done m_loadDone;
    QWebEngineProfile* m_profile = nullptr;
    QPointer<QWebEngineView> m_view;
    OnePage* m_page = nullptr;
    bool m_loading = false;
};

} // namespace

std::unique_ptr<StoryWebView> makeIsolatedStoryWebView() {
    // Before anything of WebEngine's exists: a refused start would end the program, not this view.
    if (const std::optional<QString> refused = webEngineRefusal(WebEngineLaunch::current())) {
        qWarning().noquote() << QStringLiteral("story media: no web view, hosted videos are skipped: ") +
                                    *refused;
        return nullptr;
    }
    return std::make_unique<IsolatedStoryWebView>();
}
