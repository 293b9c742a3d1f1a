/*
 * Turns acquire() and release() into Inhibit and UnInhibit messages on the session bus. The
 * request is asynchronous: acquire() sends it, and granted() later stores the cookie that
 * release() hands back. m_wanted holds what the caller wants now and m_pending whether an answer
 * is outstanding, so a release may overtake the answer, which is then settled against m_wanted.
 */
#include "engine/power/wake_lock.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>

#ifdef VASK_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

namespace engine {

namespace {

void sayOnce(const char* why) {
    // One flag for the whole process: after the first reason is logged, later ones stay silent,
    // even from another lock.
    static bool said = false;
    if (!said) {
        said = true;
        qInfo().noquote() << QStringLiteral("wake lock: %1; the display may sleep").arg(QLatin1String(why));
    }
}

#ifdef VASK_HAVE_DBUS
constexpr auto service = "org.freedesktop.ScreenSaver";
constexpr auto objectPath = "/org/freedesktop/ScreenSaver";

QDBusMessage call(const char* method) {
    return QDBusMessage::createMethodCall(QLatin1String(service), QLatin1String(objectPath),
                                          QLatin1String(service), QLatin1String(method));
}

void uninhibit(uint cookie) {
    QDBusMessage message = call("UnInhibit");
    message << cookie;
    QDBusConnection::sessionBus().send(message);
}
#endif

} // namespace

WakeLock::WakeLock(QObject* parent)
    : QObject(parent) {}

WakeLock::~WakeLock() {
    release();
}

void WakeLock::acquire(const QString& reason) {
    if (m_wanted)
        return;
    m_wanted = true;
#ifdef VASK_HAVE_DBUS
    // For acquire, release, acquire before the first answer, a single Inhibit goes out and its
    // cookie serves the second acquire.
    if (m_pending || m_cookie)
        return; // a release is still on its way; the answer keeps the lock
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        sayOnce("no session bus");
        return;
    }
    QDBusMessage message = call("Inhibit");
    message << QCoreApplication::applicationName() << reason;
    m_pending = true;
    // Not a child of the lock: an answer that comes after the lock is gone is still undone.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message));
    // The watcher is also the context object, so the lambda still runs after the lock is
    // destroyed; self is null then.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [self = QPointer<WakeLock>(this)](QDBusPendingCallWatcher* w) {
                         w->deleteLater();
                         const QDBusPendingReply<uint> reply = *w;
                         if (reply.isError()) {
                             sayOnce("the screen-saver service did not answer");
                             if (self) {
                                 self->m_pending = false;
                                 emit self->answered();
                             }
                             return;
                         }
                         if (!self) {
                             uninhibit(reply.value());
                             return;
                         }
                         self->granted(reply.value());
                     });
#else
    Q_UNUSED(reason);
    sayOnce("built without D-Bus");
#endif
}

void WakeLock::granted(uint cookie) {
    m_pending = false;
    m_cookie = cookie;
#ifdef VASK_HAVE_DBUS
    // release() came while the request was pending and had no cookie to give back, so the inhibit
    // is undone here.
    if (!m_wanted) {
        uninhibit(cookie);
        m_cookie.reset();
    }
#endif
    emit answered();
}

void WakeLock::release() {
    m_wanted = false;
#ifdef VASK_HAVE_DBUS
    if (m_cookie) {
        uninhibit(*m_cookie);
        m_cookie.reset();
    }
#endif
}

} // namespace engine
