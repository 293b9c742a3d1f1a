#pragma once

#include "../course/course_fixture.h"

#include "sandbox/files.h"

#include "main.h"
#include "services/note_file.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace testing {

inline models::lecture_details::Note noteOf(std::optional<qint64> id, const QString& url) {
    models::lecture_details::Note note;
    note.id = id;
    note.url = url;
    note.name.en = QStringLiteral("Force vectors summary");
    note.name.ar = QStringLiteral("ملخص متجهات القوى");
    note.isPurchased = 1;
    return note;
}

inline QByteArray pdfOf(int pages, const QString& title = QStringLiteral("Force vectors summary")) {
    return sandbox::notePdf(title, {QStringLiteral("A line of the note.")}, pages);
}

// The course fixture with the notes' cache folder emptied and a folder for files of the test's own.
class PdfFixture : public CourseFixture {
public:
    PdfFixture() {
        QDir(noteFolder()).removeRecursively();
        // The window as the program locks it: 460 × 690.
        QCoro::waitFor(setScreenSize(1440, 690));
    }
    ~PdfFixture() { QDir(noteFolder()).removeRecursively(); }

    // A file of `bytes` in the test's folder.
    QString file(const QByteArray& bytes, const QString& name = QStringLiteral("note.pdf")) const {
        const QString path = folder.filePath(name);
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
        return path;
    }

    QTemporaryDir folder;
};

} // namespace testing
