#pragma once

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <source_location>

namespace engine {

namespace detail {

struct DetachedSite {
    QPointer<QObject> owner;
    bool owned = false;
    // A controller owner stays alive until the task ends.
    std::shared_ptr<void> keepAlive;
    std::source_location where;
};

DetachedSite detachedSite(QObject* owner, std::source_location where);
void detachedStarted();
void detachedEnded(const DetachedSite& site, std::exception_ptr failure);

template <typename T> QCoro::Task<> awaitDetached(QCoro::Task<T> task, DetachedSite site) {
    // A local, not the parameter: GCC 12 frees the frame when some awaits of a parameter resume.
    auto running = std::move(task);
    std::exception_ptr failure;
    try {
        co_await running;
    } catch (...) {
        failure = std::current_exception();
    }
    detachedEnded(site, failure);
}

} // namespace detail

// Lets an already started task run on without awaiting it. `owner` is what the task works for:
// an engine::Controller is kept alive until the task ends (as `self` would); any other object is
// not, so a task that touches a page checks its own QPointer after each suspension. nullptr: the
// task works for the process (a navigation, a store write). A failure that escapes the task is
// reported on the console with the place it was started from, instead of vanishing.
template <typename T>
void detach(QObject* owner, QCoro::Task<T>&& task,
            std::source_location where = std::source_location::current()) {
    detail::detachedStarted();
    auto running = detail::awaitDetached(std::move(task), detail::detachedSite(owner, where));
}

// Detached tasks that have not ended yet (tests wait for none before they tear down).
int detachedRunning();

} // namespace engine
