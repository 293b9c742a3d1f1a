#include "engine/observable/rebuild.h"

#include "engine/observable/observable.h"

#include <QLayout>
#include <QVBoxLayout>

namespace engine {

namespace {

void ensureLayout(QWidget* container) {
    if (!container->layout()) {
        auto* layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
    }
}

void takeOutChildren(QWidget* container, bool deleteNow) {
    QLayout* layout = container->layout();
    while (QLayoutItem* item = layout->takeAt(0))
        delete item;
    for (QWidget* old : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (deleteNow) {
            delete old;
            continue;
        }
        // Not deleted here: the change that triggered us may still be notifying the old
        // children's own links.
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
}

} // namespace

QObject* rebuild(QWidget* container, std::function<void(QWidget* container)> builder) {
    ensureLayout(container);
    return watch(container, [container, builder = std::move(builder)] {
        takeOutChildren(container, false);
        builder(container);
    });
}

QObject* rebuildLater(QWidget* container, std::function<void(QWidget* container)> builder) {
    ensureLayout(container);
    return watchLater(container, [container, builder = std::move(builder)] {
        takeOutChildren(container, true); // outside any notification: nothing still reads them
        builder(container);
    });
}

} // namespace engine
