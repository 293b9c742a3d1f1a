#include "net/net_parts.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

struct NetFetch {
    QPointer<QNetworkReply> reply;
    QMetaObject::Connection finished;
    std::function<void(FetchedPicture)> done;
};

namespace {

// The pictures' own manager: a picture may be redirected, never from https to http.
QNetworkAccessManager& pictures() {
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return *manager;
}

} // namespace

NetFetch* netFetchPicture(const QUrl& url, std::function<void(FetchedPicture)> done) {
    auto* fetch = new NetFetch{{}, {}, std::move(done)};
    QNetworkRequest request(url);
    request.setTransferTimeout(30000);
    QNetworkReply* reply = pictures().get(request);
    fetch->reply = reply;
    fetch->finished = QObject::connect(reply, &QNetworkReply::finished, reply, [fetch, reply] {
        reply->deleteLater();
        FetchedPicture picture;
        picture.ok = reply->error() == QNetworkReply::NoError;
        if (picture.ok) {
            picture.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
            picture.body = reply->readAll();
        }
        // The handle is gone before `done` runs: the caller forgets it there.
        std::function<void(FetchedPicture)> report = std::move(fetch->done);
        delete fetch;
        report(std::move(picture));
    });
    return fetch;
}

void netCancelFetch(NetFetch* fetch) {
    if (!fetch)
        return;
    // Aborting finishes the reply at once: the caller, going away, must not hear of it.
    QObject::disconnect(fetch->finished);
    if (QNetworkReply* reply = fetch->reply) {
        reply->abort();
        reply->deleteLater();
    }
    delete fetch;
}
