#pragma once

#include <QWidget>

#include <functional>

namespace engine {

// Rebuilds the children of `container` whenever a field that `builder` read changes: the old
// children are taken out and `builder` fills the container again (through its layout, created
// here as a QVBoxLayout when it has none). Keep the subtree small; what lies outside keeps its
// focus, scroll position and typed text. Whatever the builder runs is tracked, the widgets it makes
// included: one that starts an animation does so through untracked() (observable.h).
QObject* rebuild(QWidget* container, std::function<void(QWidget* container)> builder);

// rebuild(), but after a change the container is filled again on the next turn (watchLater()): for
// a builder whose old children hold links to the very field whose notification is running.
QObject* rebuildLater(QWidget* container, std::function<void(QWidget* container)> builder);

} // namespace engine
