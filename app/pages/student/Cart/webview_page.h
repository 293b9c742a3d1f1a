#pragma once

#include "models/cart_model.h"

#include <QProperty>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class PaymentWebView;
class QAbstractButton;
class QProgressBar;

// The payment page: the gateway's page of `paymentLink` under an app bar titled `title`, until the
// gateway's return address says "completed". Then the page closes, with the checkout under it, and
// the paid dialog confirms `paid`, the order this payment is for (empty for one that placed no
// order). The page always offers a way out: the back arrow on the gateway's own pages, "Cancel"
// elsewhere; left that way, the payment did not go through. However it is left, the checkout's
// figures are read again from the server (CartController::paymentPageLeft). A permission the
// gateway asks for is the student's choice in an alert.
class WebViewContainer : public QWidget {
    Q_OBJECT

public:
    WebViewContainer(QString paymentLink, QString title, models::cart::Order paid, QWidget* parent = nullptr);
    ~WebViewContainer() override;

    // The last address the web view reported; empty until the first.
    QProperty<QString> currentUrl;
    // A page of the gateway is loading.
    QProperty<bool> loading{false};

    // The way out the bar shows now: the back arrow or "Cancel".
    QAbstractButton* wayOut() const { return m_wayOut; }
    bool showsBackArrow() const;
    PaymentWebView* view() const { return m_view.get(); }

    // The gateway's return address of a finished payment holds "completed", exact case.
    static bool completes(const QString& address);
    // The gateway's own pages, where going back is offered as an arrow.
    static bool offersBackArrow(const QString& address);

private:
    void onAddress(const QUrl& address);
    void succeed();
    void leave();
    void buildLeading(QWidget* container);
    void showViewError();
    [[nodiscard]] QCoro::Task<> askPermission(int id, QString kind);

    QString m_paymentLink;
    QString m_title;
    models::cart::Order m_paid;
    std::unique_ptr<PaymentWebView> m_view;
    QAbstractButton* m_wayOut = nullptr;
    QProgressBar* m_progress = nullptr;
    bool m_succeeded = false;
};
