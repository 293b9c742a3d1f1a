#pragma once

#include <QObject>
#include <QProperty>
#include <QVariant>

#include <functional>

namespace engine {

// Observable fields are Qt's own: a controller keeps its state in QProperty<T> members (or
// Q_OBJECT_BINDABLE_PROPERTY), and whatever reads them inside a binding is tracked. These helpers
// connect such reads to objects that show them.

// Keeps `target`'s `property` equal to `expression`, which may read any fields: set now, and again
// whenever a field it read changes. The link lives as a child of `target`; delete it to unlink.
QObject* bindProperty(QObject* target, const char* property, std::function<QVariant()> expression);

// Runs `effect` now and again whenever a field it read changes, for as long as `context` lives.
// The effect must not write a field it reads.
QObject* watch(QObject* context, std::function<void()> effect);

// watch(), but a change runs `effect` again on the next turn of the event loop rather than inside the
// change's notification: for an effect that deletes objects whose own links may still be notified
// (a rebuild of a page's body). Several changes in one turn run it once.
QObject* watchLater(QObject* context, std::function<void()> effect);

// Runs `work` with no binding recording what it reads, neither the one being evaluated around it (a
// watch() effect, a rebuild()'s builder) nor any other. Everything else such an effect calls is
// tracked, Qt's own bindable properties included: an animation started there would make each of its
// ticks run the effect again. Objects that drive their own properties start through this. `work`
// must not throw.
void untracked(const std::function<void()>& work);

// Deletes `owner`'s children now. An object whose links read a controller it holds calls this from
// its destructor, so that the links go before the controller they observe (children are otherwise
// deleted after the members).
void deleteChildren(QObject* owner);

} // namespace engine
