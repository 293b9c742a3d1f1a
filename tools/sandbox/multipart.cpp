#include "sandbox/multipart.h"

#include <QByteArrayView>

namespace sandbox {
namespace {

// The value of `key` in a header's parameters ("form-data; name=\"a\"; filename=\"b\""), without
// its quotes and with its escapes undone; null when absent.
QByteArray parameter(QByteArrayView header, QByteArrayView key) {
    qsizetype at = 0;
    while (at < header.size()) {
        qsizetype semicolon = header.indexOf(';', at);
        // A quoted value may hold a ';': look for the end of the quotes first.
        const qsizetype equals = header.indexOf('=', at);
        if (equals < 0)
            return {};
        const QByteArrayView name = header.sliced(at, equals - at).trimmed();
        qsizetype valueStart = equals + 1;
        while (valueStart < header.size() && header[valueStart] == ' ')
            ++valueStart;
        QByteArray value;
        qsizetype next = header.size();
        if (valueStart < header.size() && header[valueStart] == '"') {
            qsizetype i = valueStart + 1;
            for (; i < header.size() && header[i] != '"'; ++i) {
                if (header[i] == '\\' && i + 1 < header.size())
                    ++i;
                value += header[i];
            }
            semicolon = header.indexOf(';', i);
            next = semicolon < 0 ? header.size() : semicolon + 1;
        } else {
            const qsizetype end = semicolon < 0 ? header.size() : semicolon;
            value = header.sliced(valueStart, end - valueStart).trimmed().toByteArray();
            next = semicolon < 0 ? header.size() : semicolon + 1;
        }
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value.isNull() ? QByteArray("") : value;
        at = next;
    }
    return {};
}

} // namespace

QList<MultipartPart> parseMultipart(const QByteArray& contentType, const QByteArray& body) {
    if (!contentType.trimmed().toLower().startsWith("multipart/form-data"))
        return {};
    const qsizetype semicolon = contentType.indexOf(';');
    if (semicolon < 0)
        return {};
    const QByteArray boundary = parameter(QByteArrayView(contentType).sliced(semicolon + 1), "boundary");
    if (boundary.isEmpty())
        return {};
    const QByteArray delimiter = "--" + boundary;
    QList<MultipartPart> parts;
    // The first delimiter may open the body or follow a preamble.
    qsizetype at = 0;
    if (body.startsWith(delimiter)) {
        at = delimiter.size();
    } else {
        const qsizetype first = body.indexOf("\r\n" + delimiter);
        if (first < 0)
            return {};
        at = first + 2 + delimiter.size();
    }
    for (;;) {
        if (body.mid(at, 2) == "--")
            return parts; // the closing delimiter
        if (body.mid(at, 2) != "\r\n")
            return {};
        at += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", at);
        if (headersEnd < 0)
            return {};
        MultipartPart part;
        for (const QByteArray& line : body.sliced(at, headersEnd - at).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            const qsizetype colon = trimmed.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = trimmed.left(colon).trimmed().toLower();
            const QByteArray value = trimmed.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                const qsizetype params = value.indexOf(';');
                if (params >= 0) {
                    const QByteArrayView rest = QByteArrayView(value).sliced(params + 1);
                    part.name = QString::fromUtf8(parameter(rest, "name"));
                    part.fileName = QString::fromUtf8(parameter(rest, "filename"));
                }
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        const qsizetype dataStart = headersEnd + 4;
        const qsizetype next = body.indexOf("\r\n" + delimiter, dataStart);
        if (next < 0)
            return {};
        part.data = body.sliced(dataStart, next - dataStart);
        parts.append(part);
        at = next + 2 + delimiter.size();
    }
}

} // namespace sandbox
