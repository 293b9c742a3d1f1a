/*
 * Turns a request path into the content type and bytes of a file in the state's run folder, or
 * into nothing when the form, the folder or the file fails.
 */
#include "sandbox/uploads.h"

#include "sandbox/state.h"

#include <QFile>
#include <QMimeDatabase>
#include <QRegularExpression>

namespace sandbox {

std::optional<ServedFile> serveUpload(State& state, const QString& path) {
    static const QRegularExpression form(
        QStringLiteral("^/files/uploads/((note|file|photo)-\\d+\\.[a-z0-9]{1,5})$"));
    const QRegularExpressionMatch match = form.match(path);
    if (!match.hasMatch())
        return std::nullopt;
    const QString folder = state.runFolder();
    if (folder.isEmpty())
        return std::nullopt;
    // Group 1 is the bare name: "/files/uploads/note-12.pdf" opens "note-12.pdf" in the folder.
    QFile file(folder + u'/' + match.captured(1));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Judged by the extension alone, not by the content.
    const QByteArray type =
        QMimeDatabase().mimeTypeForFile(file.fileName(), QMimeDatabase::MatchExtension).name().toLatin1();
    return ServedFile{type, file.readAll()};
}

} // namespace sandbox
