#include "net/net_managers.h"

#include <QCoreApplication>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <utility>

namespace {

struct Managers {
    QNetworkAccessManager* api = nullptr;
    QNetworkAccessManager* pictures = nullptr;
    QObject* watchers = nullptr;
    bool hooked = false;
    bool down = false;
};

// Read and set on the UI thread only, like everything of ours.
Managers& managers() {
    static Managers state;
    return state;
}

// False once the program is quitting, or before there is an application to end. The first thing
// made ties the shut-down to the application's end.
bool accepting() {
    Managers& m = managers();
    QCoreApplication* app = QCoreApplication::instance();
    if (m.down || !app)
        return false;
    if (!m.hooked) {
        m.hooked = true;
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { netShutDown(); });
        qAddPostRoutine(netShutDown);
    }
    return true;
}

} // namespace

QNetworkAccessManager* apiManager() {
    Managers& m = managers();
    if (!accepting())
        return nullptr;
    if (!m.api)
        m.api = new QNetworkAccessManager;
    return m.api;
}

QNetworkAccessManager* pictureManager() {
    Managers& m = managers();
    if (!accepting())
        return nullptr;
    if (!m.pictures) {
        // A picture may be redirected, never from https to http.
        m.pictures = new QNetworkAccessManager;
        m.pictures->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return m.pictures;
}

QObject* connectivityWatchers() {
    Managers& m = managers();
    if (!accepting())
        return nullptr;
    if (!m.watchers)
        m.watchers = new QObject;
    return m.watchers;
}

bool netQuitting() {
    return managers().down;
}

void netShutDown() {
    Managers& m = managers();
    if (m.down)
        return;
    m.down = true;
    dropPictureFetches();
    if (m.api) {
        // An abort finishes its reply at once: the exchange awaiting it ends as a failure, and its
        // caller goes on, while everything it may touch still exists.
        QList<QPointer<QNetworkReply>> inFlight;
        for (QNetworkReply* reply : m.api->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly))
            inFlight.append(reply);
        for (const QPointer<QNetworkReply>& reply : std::as_const(inFlight))
            if (reply && reply->isRunning())
                reply->abort();
    }
    // A manager's destructor waits for its thread: now, while the event loop and the objects its
    // replies post to are still there.
    delete std::exchange(m.api, nullptr);
    delete std::exchange(m.pictures, nullptr);
    delete std::exchange(m.watchers, nullptr);
}
