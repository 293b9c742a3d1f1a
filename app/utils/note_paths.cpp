/*
 * Builds the cache path of a note's PDF and reads such a file, checking its size before any of it
 * is loaded into memory.
 */
#include "utils/note_paths.h"

#include <QFile>
#include <QStandardPaths>

QString noteFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/notes/");
}

QString notePath(qint64 noteId) {
    return noteFolder() + QStringLiteral("note-%1.pdf").arg(noteId);
}

QByteArray readPdfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxNoteFileBytes)
        return {};
    return file.readAll();
}
