#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace sandbox {

// One part of a multipart/form-data body: a text field, or a file when it came with a file name.
struct FormPart {
    QString name;
    std::optional<QString> fileName; // as the client named it; never a path to write to
    QByteArray contentType;          // the part's own Content-Type; empty when it gave none
    QByteArray data;

    bool isFile() const { return fileName.has_value(); }
};

// The boundary of a "multipart/form-data; boundary=..." content type (quoted or not); none for any
// other type or a missing or empty boundary.
std::optional<QByteArray> multipartBoundary(const QByteArray& contentType);

// The parts of a multipart/form-data body, in order. None when the body does not follow the form:
// no opening boundary, a part without its blank line or without a name, or no closing boundary.
std::optional<QList<FormPart>> parseMultipart(const QByteArray& contentType, const QByteArray& body);

} // namespace sandbox
