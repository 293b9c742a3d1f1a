/*
 * Answers video requests with one clip held in memory, whole or as a single byte range.
 * isVideoFilePath() checks only the form of a path, and serveVideoFile() never looks at the id, so
 * each matching path gets the same bytes.
 */
#include "sandbox/videos.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QRegularExpression>

#include <optional>

namespace sandbox {
namespace {

const QByteArray& clip() {
    // Read once, at the first request: most runs never play one.
    static const QByteArray bytes = [] {
        // A file that cannot be opened leaves the bytes empty for the rest of the run, as the read
        // is not tried again.
        QFile file(QStringLiteral(VASK_SANDBOX_VIDEO));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return bytes;
}

struct Range {
    qint64 first;
    qint64 last;
};

// One "bytes=" range of a body of `size` bytes: "a-b", "a-" or "-n" (the last n). None when it
// cannot be served; a header that names several ranges is answered with the first.
std::optional<Range> byteRange(const QByteArray& header, qint64 size) {
    static const QRegularExpression form(QStringLiteral("^bytes=(\\d*)-(\\d*)"));
    const QRegularExpressionMatch m = form.match(QString::fromLatin1(header.trimmed()));
    // "bytes=-" fits the pattern with both numbers missing, so it is refused here.
    if (!m.hasMatch() || size == 0 || (m.capturedView(1).isEmpty() && m.capturedView(2).isEmpty()))
        return std::nullopt;
    if (m.capturedView(1).isEmpty()) {
        const qint64 last = m.capturedView(2).toLongLong();
        if (last == 0)
            return std::nullopt;
        // With 1000 bytes, "-200" gives 800 to 999, and "-5000" is cut to the whole body, 0 to
        // 999.
        return Range{qMax<qint64>(0, size - last), size - 1};
    }
    const qint64 first = m.capturedView(1).toLongLong();
    // An end past the body is cut to its last byte: "900-5000" of 1000 bytes gives 900 to 999,
    // while "1000-" starts too late and gives none.
    const qint64 last =
        m.capturedView(2).isEmpty() ? size - 1 : qMin(m.capturedView(2).toLongLong(), size - 1);
    if (first >= size || last < first)
        return std::nullopt;
    return Range{first, last};
}

QByteArray headerOf(const QHttpServerRequest& request, const QByteArray& name) {
    // Header names are compared without regard to case, as HTTP requires.
    for (const auto& [key, value] : request.headers())
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

} // namespace

bool isVideoFilePath(const QString& path) {
    static const QRegularExpression form(QStringLiteral("^/files/video-\\d+\\.mp4$"));
    return form.match(path).hasMatch();
}

bool serveVideoFile(const QHttpServerRequest& request, QHttpServerResponder& responder) {
    const QByteArray& bytes = clip();
    // Returns before anything is written, so the caller can still send its own answer.
    if (bytes.isEmpty())
        return false;
    const qint64 size = bytes.size();
    const QByteArray rangeHeader = headerOf(request, "Range");
    // A HEAD request gets the same status and headers as a GET, including the real length, but no
    // body.
    const bool head = request.method() == QHttpServerRequest::Method::Head;
    if (rangeHeader.isEmpty()) {
        responder.writeStatusLine(QHttpServerResponder::StatusCode::Ok);
        responder.writeHeader("Content-Type", "video/mp4");
        responder.writeHeader("Accept-Ranges", "bytes");
        responder.writeHeader("Content-Length", QByteArray::number(size));
        responder.writeBody(head ? QByteArray() : bytes);
        return true;
    }
    const std::optional<Range> range = byteRange(rangeHeader, size);
    if (!range) {
        responder.writeStatusLine(QHttpServerResponder::StatusCode::RequestRangeNotSatisfiable);
        responder.writeHeader("Content-Range", "bytes */" + QByteArray::number(size));
        responder.writeHeader("Content-Length", "0");
        responder.writeBody(QByteArray());
        return true;
    }
    // Both ends are included, hence the + 1: 800 to 999 is 200 bytes, announced as "bytes
    // 800-999/1000".
    const qint64 length = range->last - range->first + 1;
    responder.writeStatusLine(QHttpServerResponder::StatusCode::PartialContent);
    responder.writeHeader("Content-Type", "video/mp4");
    responder.writeHeader("Accept-Ranges", "bytes");
    responder.writeHeader("Content-Range", "bytes " + QByteArray::number(range->first) + '-' +
                                               QByteArray::number(range->last) + '/' +
                                               QByteArray::number(size));
    responder.writeHeader("Content-Length", QByteArray::number(length));
    responder.writeBody(head ? QByteArray() : bytes.mid(range->first, length));
    return true;
}

} // namespace sandbox
