#include "Controller/purchase_records.h"

#include "services/local_storage_service.h"
#include "services/service_locator.h"

#include <QDebug>

#include <memory>

namespace {

std::shared_ptr<LocalStorageService> storage() {
    return locator.get<LocalStorageService>();
}

QStringList storedList(const QString& key) {
    return storage()->getFromDisk(key).toStringList();
}

} // namespace

QStringList ConsumableStore::load() {
    return storedList(QStringLiteral("consumables"));
}

QCoro::Task<> ConsumableStore::save(QString id) {
    // Everything runs on the one event loop and the store's reads see its writes at once: each save
    // reads the list that every save started before it has already written.
    const std::shared_ptr<LocalStorageService> store = storage();
    QStringList list = load();
    list.append(id);
    store->saveToDisk(QStringLiteral("consumables"), list);
    auto writing = store->flush();
    co_await writing;
}

QStringList DeliveredPackages::load() {
    return storedList(key);
}

QCoro::Task<> DeliveredPackages::keep(QString productId) {
    const std::shared_ptr<LocalStorageService> store = storage();
    QStringList list = load();
    if (!list.contains(productId))
        list.append(productId);
    store->saveToDisk(key, list);
    auto writing = store->flush();
    const bool written = co_await writing;
    if (!written)
        qWarning().noquote() << "store purchase: the delivered package could not be written to disk";
}
