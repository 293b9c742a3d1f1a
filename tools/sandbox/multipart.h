#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace sandbox {

// One part of a "multipart/form-data" body: a text field (no file name) or a file.
struct MultipartPart {
    QString name;
    QString fileName;
    QByteArray contentType;
    QByteArray data;
};

// The parts of `body` in the order they came, by the boundary of `contentType`; nothing when the
// type is not multipart, names no boundary, or the body is cut short before its closing boundary.
QList<MultipartPart> parseMultipart(const QByteArray& contentType, const QByteArray& body);

} // namespace sandbox
