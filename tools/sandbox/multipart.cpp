/*
 * Splits a multipart/form-data body into its parts by searching for the boundary named in the
 * content type. parseMultipart gets the boundary from multipartBoundary, then moves one offset
 * from boundary to boundary, reading headers and data between them. A malformed step gives up the
 * whole body, so a caller gets no partial list.
 */
#include "sandbox/multipart.h"

#include <QRegularExpression>

namespace sandbox {
namespace {

// The value of `key` in a header's parameters: `form-data; name="a"; filename="b.png"`.
std::optional<QString> parameter(const QByteArray& header, const char* key) {
    // The key must follow the start or a semicolon, so "name" does not match inside "filename=".
    // Group 1 holds a quoted value, group 2 a bare one.
    const QRegularExpression pattern(QStringLiteral("(?:^|;)\\s*%1=(?:\"((?:[^\"\\\\]|\\\\.)*)\"|([^;\\s]*))")
                                         .arg(QString::fromLatin1(key)),
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(header));
    if (!match.hasMatch())
        return std::nullopt;
    // Group 1 has no start when the value is bare; a quoted empty value still lands here.
    if (match.capturedStart(1) >= 0) {
        QString value = match.captured(1);
        value.replace(QStringLiteral("\\\""), QStringLiteral("\""));
        value.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        return value;
    }
    return match.captured(2);
}

} // namespace

std::optional<QByteArray> multipartBoundary(const QByteArray& contentType) {
    const qsizetype semicolon = contentType.indexOf(';');
    // Without a semicolon left(-1) returns the whole text, so the type alone would match; the
    // second test refuses it.
    if (contentType.left(semicolon).trimmed().toLower() != "multipart/form-data" || semicolon < 0)
        return std::nullopt;
    const std::optional<QString> boundary = parameter(contentType.mid(semicolon), "boundary");
    if (!boundary || boundary->isEmpty())
        return std::nullopt;
    return boundary->toUtf8();
}

std::optional<QList<FormPart>> parseMultipart(const QByteArray& contentType, const QByteArray& body) {
    const std::optional<QByteArray> boundary = multipartBoundary(contentType);
    if (!boundary)
        return std::nullopt;
    const QByteArray dashes = "--" + *boundary;
    // The line break before a boundary belongs to the boundary, so it is kept out of the part's
    // data.
    const QByteArray separator = "\r\n" + dashes;
    // A preamble before the first boundary is allowed, and skipped.
    qsizetype at = 0;
    if (!body.startsWith(dashes)) {
        at = body.indexOf(separator);
        if (at < 0)
            return std::nullopt;
        // Steps over the line break, so that `at` points at the dashes as it does without a
        // preamble.
        at += 2;
    }
    QList<FormPart> parts;
    at += dashes.size();
    for (;;) {
        // After a boundary: "--" ends the body, a line break opens the next part.
        if (body.mid(at, 2) == "--")
            return parts;
        if (body.mid(at, 2) != "\r\n")
            return std::nullopt;
        at += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", at);
        if (headersEnd < 0)
            return std::nullopt;
        FormPart part;
        bool named = false;
        for (const QByteArray& line : body.mid(at, headersEnd - at).split('\n')) {
            // Splitting at '\n' leaves a '\r' at the end of the line, which trimming removes.
            const QByteArray header = line.trimmed();
            const qsizetype colon = header.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray key = header.left(colon).trimmed().toLower();
            const QByteArray value = header.mid(colon + 1).trimmed();
            if (key == "content-disposition") {
                if (!value.toLower().startsWith("form-data"))
                    return std::nullopt;
                const std::optional<QString> name = parameter(value, "name");
                named = name.has_value() && !name->isEmpty();
                part.name = name.value_or(QString());
                part.fileName = parameter(value, "filename");
            } else if (key == "content-type") {
                part.contentType = value;
            }
        }
        // One part without a non-empty name refuses the whole body.
        if (!named)
            return std::nullopt;
        const qsizetype dataStart = headersEnd + 4;
        const qsizetype dataEnd = body.indexOf(separator, dataStart);
        if (dataEnd < 0)
            return std::nullopt;
        part.data = body.mid(dataStart, dataEnd - dataStart);
        parts.append(part);
        // Leaves `at` just after the boundary, where the loop expects "--" or a line break.
        at = dataEnd + separator.size();
    }
}

} // namespace sandbox
