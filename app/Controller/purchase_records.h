#pragma once

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

// The identifiers of delivered consumable purchases, under "consumables" of the typed key-value
// store. Saves run one after the other, each appending to what the one before wrote.
class ConsumableStore {
public:
    static QStringList load();
    [[nodiscard]] static QCoro::Task<> save(QString id);
};

// The product identifiers of the delivered packages, under "purchases" of the typed key-value store.
class DeliveredPackages {
public:
    static inline const QString key = QStringLiteral("purchases");

    static QStringList load();
    // Adds `productId` (once): the store holds it before the first suspension, so a restart knows it;
    // then the store is written to disk.
    [[nodiscard]] static QCoro::Task<> keep(QString productId);
};
