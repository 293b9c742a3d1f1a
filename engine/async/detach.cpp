/*
 * Keeps the count of detached tasks and reports their failures: detach() captures a site and
 * raises the count, and detachedEnded() lowers it when the task finishes, then logs any exception
 * with the place it started.
 */
#include "engine/async/detach.h"

#include "engine/registry/controller.h"

#include <QDebug>

namespace engine {

namespace {
int g_running = 0;

QString describe(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("an exception of unknown type");
    }
}
} // namespace

namespace detail {

DetachedSite detachedSite(QObject* owner, std::source_location where) {
    // `owned` is stored apart because the QPointer turns null when the owner dies; without it, a
    // dead owner would look like no owner.
    DetachedSite site{.owner = owner, .owned = owner != nullptr, .where = where};
    // The lock yields null for a controller that no shared_ptr holds, which is then not kept
    // alive.
    if (auto* controller = qobject_cast<Controller*>(owner))
        site.keepAlive = controller->weak_from_this().lock();
    return site;
}

void detachedStarted() {
    ++g_running;
}

void detachedEnded(const DetachedSite& site, std::exception_ptr failure) {
    --g_running;
    if (!failure)
        return;
    // An owner that is gone was closed on purpose; what failed after it went concerns no one.
    if (site.owned && !site.owner)
        return;
    qWarning().noquote() << QStringLiteral("A task started at %1:%2 failed: %3")
                                .arg(QString::fromUtf8(site.where.file_name()))
                                .arg(site.where.line())
                                .arg(describe(failure));
}

} // namespace detail

int detachedRunning() {
    return g_running;
}

} // namespace engine
