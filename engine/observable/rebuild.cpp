#include "engine/observable/rebuild.h"

#include "engine/observable/observable.h"

#include <QLayout>
#include <QVBoxLayout>

namespace engine {

QObject* rebuild(QWidget* container, std::function<void(QWidget* container)> builder) {
    if (!container->layout()) {
        auto* layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    return watch(container, [container, builder = std::move(builder)] {
        QLayout* layout = container->layout();
        while (QLayoutItem* item = layout->takeAt(0))
            delete item;
        for (QWidget* old : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Not deleted here: the change that triggered us may still be notifying the old
            // children's own links.
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
        builder(container);
    });
}

} // namespace engine
