#include "net/net_body.h"
#include "net/net_managers.h"
#include "net/net_parts.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSet>

#include <utility>

struct NetFetch {
    QPointer<QNetworkReply> reply;
    QMetaObject::Connection finished;
    std::function<void(FetchedPicture)> done;
};

namespace {

// The downloads whose callers still wait for them.
QSet<NetFetch*>& inFlight() {
    static QSet<NetFetch*> fetches;
    return fetches;
}

// Aborting finishes the reply at once: its caller must not hear of it.
void stop(NetFetch* fetch) {
    inFlight().remove(fetch);
    QObject::disconnect(fetch->finished);
    if (QNetworkReply* reply = fetch->reply) {
        reply->abort();
        reply->deleteLater();
    }
}

} // namespace

NetFetch* netFetchPicture(const QUrl& url, std::function<void(FetchedPicture)> done) {
    auto* fetch = new NetFetch{{}, {}, std::move(done)};
    QNetworkAccessManager* manager = pictureManager();
    // The program is quitting: nothing is fetched, and the caller cancels the handle as it goes.
    if (!manager)
        return fetch;
    QNetworkRequest request(url);
    request.setTransferTimeout(30000);
    QNetworkReply* reply = manager->get(request);
    fetch->reply = reply;
    const std::shared_ptr<LimitedBody> body = readLimited(reply, maxPictureBytes);
    fetch->finished = QObject::connect(reply, &QNetworkReply::finished, reply, [fetch, reply, body] {
        inFlight().remove(fetch);
        reply->deleteLater();
        FetchedPicture picture;
        picture.ok = reply->error() == QNetworkReply::NoError && !body->tooLarge;
        if (picture.ok) {
            picture.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
            picture.body = takeBody(*body, reply);
        }
        // The handle is gone before `done` runs: the caller forgets it there.
        std::function<void(FetchedPicture)> report = std::move(fetch->done);
        delete fetch;
        report(std::move(picture));
    });
    inFlight().insert(fetch);
    return fetch;
}

void netCancelFetch(NetFetch* fetch) {
    if (!fetch)
        return;
    stop(fetch);
    delete fetch;
}

void dropPictureFetches() {
    // The handles stay: their callers still cancel them, which then only frees them.
    const QSet<NetFetch*> fetches = std::exchange(inFlight(), {});
    for (NetFetch* fetch : fetches)
        stop(fetch);
}
