#pragma once

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

// The gateway's page in a web view embedded in the payment page, made by VaskMedia: a profile of
// its own that keeps nothing, no windows of its own, no clipboard, files or web channel, and only
// http and https addresses (any other scheme is refused). A permission the page asks for is granted
// only by an answer to its request.
class PaymentWebView : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The view, a child of the parent it was made in.
    virtual QWidget* widget() const = 0;
    virtual void load(const QUrl& address) = 0;
    // The answer to the permission request `id`: granted or refused.
    virtual void answerPermission(int id, bool allow) = 0;

signals:
    // The address of the page on show, each time it changes.
    void urlChanged(const QUrl& url);
    // A page is loading (true) or has finished (false).
    void loadingChanged(bool loading);
    // The page at `origin` asks for a permission (`kind`: "Geolocation", "MediaVideoCapture", …);
    // it waits for answerPermission(id, …).
    void permissionRequested(int id, const QUrl& origin, const QString& kind);
};

// Makes the view inside `parent`; tests put their own in place. Null when none can be made (the
// reason is on the console).
using PaymentWebViewFactory = std::function<std::unique_ptr<PaymentWebView>(QWidget* parent)>;
PaymentWebViewFactory& paymentWebViewFactory();
