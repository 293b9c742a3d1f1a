/*
 * Fetches a note's PDF over the network library and stores it under the note's own path. The
 * checks run from cheap to costly: id, library and address before anything is sent, then the
 * transport result, the status and the first bytes of the body, and only then is the disk touched.
 * Each refusal goes through fail(), which logs the cause and throws, so the code after a check may
 * rely on it.
 */
#include "services/note_file.h"

#include "net/net_face.h"
#include "utils/translation.h"

#include <QDebug>
#include <QDir>
#include <QSaveFile>
#include <QUrl>

namespace {

const char* const noteFailure = "Error parsing asset file!";

// `reason` goes to the console only, `messageKey` to the user through the translation. Being
// [[noreturn]], it lets the switch below do without breaks after it and makes `*id` valid past the
// id check.
[[noreturn]] void fail(const std::optional<qint64>& id, const QString& reason, const char* messageKey) {
    // The address stays out of the console: a file link may carry a key of its own.
    qWarning().noquote() << QStringLiteral("note download: note %1: %2")
                                .arg(id ? QString::number(*id) : QStringLiteral("without id"), reason);
    throw NoteFileException(Translation::translate(QString::fromLatin1(messageKey)));
}

// https anywhere, or http to this machine (the sandbox and the tests); nothing else is fetched.
bool allowed(const QUrl& url, const NetFunctions& net) {
    // A note without a URL arrives here as an empty QUrl and is refused by this test.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    return url.scheme() == u"http" && net.isLoopbackHost(url.host());
}

} // namespace

NoteFileException::NoteFileException(QString message)
    : std::runtime_error(noteFailure)
    , m_message(std::move(message)) {}

static_assert(maxNoteFileBytes == maxReplyBytes, "a note's file is as long as a download reads at most");

QCoro::Task<QString> createFileOfPdfUrl(const models::lecture_details::Note& note) {
    // Read before the first suspension: the caller's note need not outlive it.
    const std::optional<qint64> id = note.id;
    const QUrl url(note.url.value_or(QString()), QUrl::StrictMode);
    if (!id)
        fail(id, QStringLiteral("no id"), "The note cannot be downloaded");
    const NetFunctions* net = netLibrary();
    if (!net)
        fail(id, QStringLiteral("no network library"), "The note cannot be downloaded");
    if (!allowed(url, *net))
        fail(id, QStringLiteral("not an https address"), "The note cannot be downloaded");

    HttpRequest request;
    request.method = "GET";
    request.url = url;
    // Both limits are waits without progress, not a cap on the whole download: a slow file may
    // take longer than noteWait as long as bytes keep coming.
    request.limits = HttpLimits{.firstByte = noteWait, .idle = noteWait};
    // Qt refuses a redirect from https to http; plain http stays on its loopback origin.
    request.redirects = url.scheme() == u"https" ? RedirectMode::Follow : RedirectMode::SameOrigin;
    auto fetching = net->exchange(std::move(request));
    const HttpExchange reply = co_await fetching;

    switch (reply.failure) {
    case HttpFailure::None:
        break;
    case HttpFailure::Socket:
        fail(id, reply.errorText, "No Internet connection");
    case HttpFailure::TimeOut:
        fail(id, reply.errorText, "Connection timedout");
    // The body outgrew what a download reads; the static_assert above keeps that limit equal to
    // maxNoteFileBytes.
    case HttpFailure::TooLarge:
        fail(id, QStringLiteral("longer than %1 bytes").arg(maxReplyBytes), "The note cannot be downloaded");
    case HttpFailure::Other:
        fail(id, reply.errorText, "The note cannot be downloaded");
    }
    if (reply.status == 404 || reply.status == 410)
        fail(id, QStringLiteral("status %1").arg(reply.status), "The note was not found");
    if (reply.status != 200)
        fail(id, QStringLiteral("status %1").arg(reply.status), "The note cannot be downloaded");
    // A server may answer 200 with an error page, so the body must begin with the PDF signature
    // before it can replace a stored file.
    if (!reply.body.startsWith("%PDF-"))
        fail(id, QStringLiteral("the reply is not a PDF"), "The note's file is not a PDF");

    const QString folder = noteFolder();
    if (!QDir().mkpath(folder))
        fail(id, QStringLiteral("cannot make the notes folder"), "The note cannot be downloaded");
    const QString path = notePath(*id);
    // QSaveFile writes to a temporary file and puts it in place at commit(). When opening, writing
    // or committing fails, the earlier file at `path` stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(reply.body) != reply.body.size() || !file.commit())
        fail(id, QStringLiteral("cannot write the file: ") + file.errorString(),
             "The note cannot be downloaded");
    co_return path;
}
