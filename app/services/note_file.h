#pragma once

#include "models/lecture_details.h"
#include "utils/note_paths.h"

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <stdexcept>

// A note's PDF that could not be had. what() is "Error parsing asset file!" whatever the cause;
// message() says why, in the language shown.
class NoteFileException : public std::runtime_error {
public:
    explicit NoteFileException(QString message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Downloads the note's PDF with a plain GET (none of the API's headers) into its file (notePath of
// utils/note_paths.h), and returns that path. Only
// an https address, or http to this machine, is fetched; the file is replaced, whole, only by a reply
// of status 200 whose body is a PDF. Throws NoteFileException otherwise.
[[nodiscard]] QCoro::Task<QString> createFileOfPdfUrl(const models::lecture_details::Note& note);

// How long the download waits for the first byte, and then between bytes.
inline constexpr std::chrono::milliseconds noteWait = std::chrono::seconds(30);
