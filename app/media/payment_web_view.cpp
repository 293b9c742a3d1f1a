#include "media/isolated_web.h"
#include "media/media_face.h"
#include "media/web_engine_launch.h"

#include <QDebug>
#include <QHash>
#include <QMetaEnum>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

// The gateway's page: it may go anywhere on the web (the gateway and the bank's pages), but only
// over http or https, and it opens no windows of its own.
class GatewayPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (url.scheme() == u"https" || url.scheme() == u"http")
            return true;
        if (!isMainFrame && url.scheme() == u"about")
            return true; // an empty frame of the gateway's own
        qInfo().noquote() << QStringLiteral("payment page: navigation refused (") + url.scheme() +
                                 QStringLiteral(" address)");
        return false;
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

class GatewayView : public PaymentWebView {
public:
    explicit GatewayView(QWidget* parent) {
        m_view = new QWebEngineView(parent);
        m_view->setObjectName(QStringLiteral("paymentWebView"));
        m_view->setContextMenuPolicy(Qt::NoContextMenu);
        // Off the record: the gateway's cookies live as long as this page and nothing reaches the disk.
        m_profile = makeIsolatedProfile(m_view);
        m_page = new GatewayPage(m_profile, m_view);
        applyIsolatedSettings(m_page);
        m_page->setBackgroundColor(Qt::transparent);
        // The student decides on what the gateway asks for (the page's alert); nothing is granted
        // without that answer.
        connect(m_page, &QWebEnginePage::featurePermissionRequested, this,
                [this](const QUrl& origin, QWebEnginePage::Feature feature) {
                    const int id = ++m_lastRequest;
                    m_requests.insert(id, {origin, feature});
                    const char* kind = QMetaEnum::fromType<QWebEnginePage::Feature>().valueToKey(feature);
                    emit permissionRequested(id, origin, QString::fromLatin1(kind ? kind : "Unknown"));
                });
        m_view->setPage(m_page);
        connect(m_page, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
            nameInnerViews();
            emit urlChanged(url);
        });
        connect(m_page, &QWebEnginePage::loadStarted, this, [this] {
            nameInnerViews();
            emit loadingChanged(true);
        });
        connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool) {
            nameInnerViews();
            emit loadingChanged(false);
        });
    }

    ~GatewayView() override {
        disconnect(m_page, nullptr, this, nullptr);
        // The page before its profile: both are the view's children, the page made after it.
        delete m_page.data();
        delete m_view.data();
    }

    QWidget* widget() const override { return m_view; }

    void load(const QUrl& address) override {
        // A link of another scheme (a script, a file) is never handed to the page.
        if (address.scheme() != u"https" && address.scheme() != u"http") {
            qInfo().noquote() << QStringLiteral("payment page: refused to load a ") + address.scheme() +
                                     QStringLiteral(" address");
            return;
        }
        if (m_page)
            m_page->load(address);
    }

    void answerPermission(int id, bool allow) override {
        const auto request = m_requests.constFind(id);
        if (request == m_requests.cend())
            return;
        const auto [origin, feature] = *request;
        m_requests.erase(request);
        if (m_page)
            m_page->setFeaturePermission(origin, feature,
                                         allow ? QWebEnginePage::PermissionGrantedByUser
                                               : QWebEnginePage::PermissionDeniedByUser);
    }

private:
    // The view draws the page in an inner view of its own, made once the page renders: screen
    // readers find it under the view's name.
    void nameInnerViews() {
        if (!m_view)
            return;
        for (QWidget* inner : m_view->findChildren<QWidget*>())
            if (inner->accessibleName().isEmpty())
                inner->setAccessibleName(m_view->accessibleName());
    }

    QHash<int, std::pair<QUrl, QWebEnginePage::Feature>> m_requests;
    int m_lastRequest = 0;
    QPointer<QWebEngineView> m_view;
    QWebEngineProfile* m_profile = nullptr;
    QPointer<QWebEnginePage> m_page;
};

} // namespace

std::unique_ptr<PaymentWebView> makePaymentWebView(QWidget* parent) {
    if (const std::optional<QString> refused = webEngineRefusal(WebEngineLaunch::current())) {
        qWarning().noquote() << QStringLiteral("payment page: no web view: ") + *refused;
        return nullptr;
    }
    return std::make_unique<GatewayView>(parent);
}
