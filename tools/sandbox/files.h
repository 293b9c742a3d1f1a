#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace sandbox {

struct Seed;

// A PDF of `pages` US-letter pages, written here byte by byte: on each, `title` in bold, a heading
// with the page's number, `lines` of text in Helvetica, and "Page n of N" at the foot. Texts are
// written in Latin-1; other characters become "?".
QByteArray notePdf(const QString& title, const QStringList& lines, int pages);

struct ServedFile {
    QByteArray type;
    QByteArray body;
};

// What "/files/…" serves: "/files/notes-<id>.pdf" is the PDF of the seed's note <id>, titled with its
// English name. None for a path outside "/files/" or a file the seed does not name.
std::optional<ServedFile> serveFile(const Seed& seed, const QString& path);

} // namespace sandbox
