#pragma once

#include <QByteArray>
#include <QString>

// Where the notes' PDFs are kept: "notes/" under the application's cache folder, one file per note
// named by the note's id alone.
QString noteFolder();
QString notePath(qint64 noteId);

// No note's file is longer than the longest reply a download reads.
inline constexpr qint64 maxNoteFileBytes = 16 * 1024 * 1024;

// The whole file at `path`; empty when it cannot be read or is longer than any note downloaded.
QByteArray readPdfFile(const QString& path);
