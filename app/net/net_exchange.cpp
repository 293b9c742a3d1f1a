#include "net/net_body.h"
#include "net/net_managers.h"
#include "net/net_parts.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <coroutine>
#include <memory>

using std::chrono::milliseconds;

static_assert(unknownNetworkError == QNetworkReply::UnknownNetworkError);
static_assert(contentNotFoundError == QNetworkReply::ContentNotFoundError);
static_assert(contentReSendError == QNetworkReply::ContentReSendError);

namespace {

HttpFailure classify(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return HttpFailure::TimeOut;
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return HttpFailure::Other;
    default:
        // 1-99: connection and socket errors; 101-199: the same through a proxy.
        return error > 0 && error < 200 ? HttpFailure::Socket : HttpFailure::Other;
    }
}

QString quoted(QString text) {
    // A line break would end the part's header line, and a file on disk may be named with one.
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    return u'"' + text.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\"")) + u'"';
}

// A file of a multipart body, read from disk as it goes out. Once a byte of it was read it cannot
// be rewound: Qt Network resends a request on a new connection when one closes before the reply,
// and an upload that reached the server may have been taken already.
class OnceReadFile final : public QIODevice {
public:
    explicit OnceReadFile(const QString& path)
        : m_file(path) {}

    bool openFile() {
        return m_file.open(QIODevice::ReadOnly) && open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_file.size(); }
    bool seek(qint64 position) override {
        if (m_started && position != pos())
            return false;
        return m_file.seek(position) && QIODevice::seek(position);
    }
    bool reset() override { return !m_started && seek(0); }
    bool atEnd() const override { return m_file.atEnd(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 read = m_file.read(data, maxSize);
        if (read > 0)
            m_started = true;
        return read;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QFile m_file;
    bool m_started = false;
};

// The form as a multipart body, or null with `unreadable` set when a file cannot be read.
QHttpMultiPart* buildMultipart(const MultipartForm& form, QString& unreadable) {
    auto multipart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const MultipartForm::Part& part : form.parts()) {
        QHttpPart http;
        if (!part.file) {
            http.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=%1").arg(quoted(part.key)));
            http.setBody(part.text.toUtf8());
            multipart->append(http);
            continue;
        }
        auto file = std::make_unique<OnceReadFile>(part.file->path);
        if (!file->openFile()) {
            unreadable = part.file->path;
            return nullptr;
        }
        const QString fileName =
            part.file->fileName.isEmpty() ? QFileInfo(part.file->path).fileName() : part.file->fileName;
        const QString contentType = part.file->contentType.isEmpty()
                                        ? QMimeDatabase().mimeTypeForFile(part.file->path).name()
                                        : part.file->contentType;
        http.setHeader(
            QNetworkRequest::ContentDispositionHeader,
            QStringLiteral("form-data; name=%1; filename=%2").arg(quoted(part.key), quoted(fileName)));
        http.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        http.setBodyDevice(file.get());
        file.release()->setParent(multipart.get());
        multipart->append(http);
    }
    return multipart.release();
}

HeaderSet withContentType(HeaderSet set, const QByteArray& contentType) {
    for (auto& [name, value] : set)
        if (name == "Content-Type")
            value = contentType;
    return set;
}

// Resumes the exchange as its reply finishes, inside that signal (QCoro's own wait resumes on a
// later turn of the event loop). So an abort ends the exchange at once: at quit, before the reply
// and its manager are deleted, with no later turn needed. Holds nothing the compiler's copy of it
// could lose.
class Finished {
public:
    explicit Finished(QNetworkReply* reply)
        : m_reply(reply) {}

    bool await_ready() const { return m_reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> exchange) const {
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(m_reply, &QNetworkReply::finished, m_reply, [connection, exchange] {
            QObject::disconnect(*connection);
            exchange.resume();
        });
    }
    void await_resume() const {}

private:
    QNetworkReply* m_reply;
};

HttpExchange quitting() {
    HttpExchange result;
    result.failure = HttpFailure::Other;
    result.error = QNetworkReply::OperationCanceledError;
    result.errorText = QStringLiteral("the program is quitting");
    return result;
}

HttpExchange unreadableFile(const QString& path) {
    HttpExchange result;
    result.failure = HttpFailure::Other;
    result.error = contentNotFoundError;
    result.errorText = QStringLiteral("cannot read the file %1").arg(path);
    return result;
}

} // namespace

[[nodiscard]] QCoro::Task<HttpExchange> netExchange(HttpRequest out) {
    // One manager for the process, so that requests share its connections.
    QNetworkAccessManager* manager = apiManager();
    if (!manager)
        co_return quitting();
    QNetworkRequest request(out.url);
    QHttpMultiPart* multipart = nullptr;
    if (out.multipart) {
        QString unreadable;
        multipart = buildMultipart(*out.multipart, unreadable);
        // Nothing has gone out; App raises it as the failure of the request.
        if (!multipart)
            co_return unreadableFile(unreadable);
        out.headers = withContentType(out.headers, "multipart/form-data; boundary=" + multipart->boundary());
    }
    for (const auto& [name, value] : out.headers)
        request.setRawHeader(name, value);
    if (out.method == "POST" && !multipart && !request.hasRawHeader("Content-Type"))
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8"));
    if (out.redirects == RedirectMode::Manual)
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    else if (out.redirects == RedirectMode::SameOrigin)
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::SameOriginRedirectPolicy);

    QNetworkReply* reply = nullptr;
    if (multipart) {
        reply = manager->post(request, multipart);
        multipart->setParent(reply);
    } else if (out.method == "GET") {
        reply = manager->get(request);
    } else {
        reply = manager->post(request, out.body);
    }
    const std::shared_ptr<LimitedBody> body = readLimited(reply, maxReplyBytes);

    // The watchdog lives with the reply: it may fire while the reply is still being torn down.
    auto timedOut = std::make_shared<bool>(false);
    auto* watchdog = new QTimer(reply);
    watchdog->setSingleShot(true);
    QObject::connect(watchdog, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    const milliseconds first = out.limits.total.count() > 0 ? out.limits.total : out.limits.firstByte;
    if (first.count() > 0)
        watchdog->start(first);
    if (out.limits.total.count() == 0 && out.limits.idle.count() > 0) {
        const milliseconds idle = out.limits.idle;
        auto restart = [watchdog, idle](qint64 bytes, qint64) {
            if (bytes > 0)
                watchdog->start(idle);
        };
        QObject::connect(reply, &QNetworkReply::uploadProgress, watchdog, restart);
        QObject::connect(reply, &QNetworkReply::downloadProgress, watchdog, restart);
    }
    if (out.uploadProgress)
        QObject::connect(
            reply, &QNetworkReply::uploadProgress, reply,
            [progress = out.uploadProgress](qint64 sent, qint64 total) { progress(sent, total); });
    if (out.logUploadProgress)
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [](qint64 sent, qint64 total) {
            if (total <= 0)
                return;
            qDebug().noquote() << QStringLiteral("%1 Bytes of %2 Bytes - %3 % uploaded")
                                      .arg(sent)
                                      .arg(total)
                                      .arg(QString::number(100.0 * double(sent) / double(total), 'f', 2));
        });

    Finished finished(reply);
    co_await finished;
    watchdog->stop();

    HttpExchange result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    if (body->tooLarge) {
        result.failure = HttpFailure::TooLarge;
    } else if (*timedOut) {
        result.failure = HttpFailure::TimeOut;
    } else if (status.isValid() && (error == QNetworkReply::NoError || error > 200 ||
                                    error == QNetworkReply::ProxyAuthenticationRequiredError)) {
        // A reply with any status, an error status too, is a completed exchange.
        result.status = status.toInt();
        result.body = takeBody(*body, reply);
    } else {
        result.failure = classify(error);
    }
    result.error = int(error);
    if (body->tooLarge)
        result.errorText = QStringLiteral("the reply is longer than %1 bytes").arg(maxReplyBytes);
    else if (netQuitting() && error == QNetworkReply::OperationCanceledError)
        result.errorText = QStringLiteral("the program is quitting");
    else
        result.errorText = reply->errorString();
    reply->deleteLater();
    co_return result;
}
