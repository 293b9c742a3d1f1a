#pragma once

#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"

#include <QVBoxLayout>
#include <QWidget>

// A section of a page's column, filled again on the next turn whenever a field that `state` read
// changes. `state` reads what the section shows; `fill` adds its widgets from that, untracked, so
// that the section follows the fields it read and nothing its widgets read on the way. A section
// that shows nothing is hidden.
template <class State, class Fill>
QWidget* addSection(QVBoxLayout* column, const char* name, State state, Fill fill) {
    auto* box = new QWidget(column->parentWidget());
    box->setObjectName(QString::fromLatin1(name));
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    column->addWidget(box);
    engine::rebuildLater(box, [state = std::move(state), fill = std::move(fill)](QWidget* container) {
        const auto shown = state();
        auto* layout = static_cast<QVBoxLayout*>(container->layout());
        engine::untracked([&] { fill(layout, shown); });
        container->setVisible(layout->count() > 0);
    });
    return box;
}
