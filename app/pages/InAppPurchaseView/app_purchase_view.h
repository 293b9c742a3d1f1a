#pragma once

#include <QString>
#include <QWidget>

class AppPurchase;

// The store purchase page (while the server does not report this version live, in place of the
// checkout): the dark app bar "Pay Now" with its back arrow over the store's part, AppPurchase.
class AppleView : public QWidget {
    Q_OBJECT

public:
    explicit AppleView(const QString& itemName, QWidget* parent = nullptr);

    AppPurchase* purchase() const { return m_purchase; }

private:
    AppPurchase* m_purchase;
};
