/*
 * Waits for a note's PDF download and turns an exception into text for the view: a
 * NoteFileException brings its own message, others get a translated general one.
 */
#include "Controller/note_download.h"

#include "services/network_service/api_exception.h"
#include "services/note_file.h"
#include "utils/translation.h"

#include <exception>

QCoro::Task<QString> downloadNote(models::lecture_details::Note note) {
    try {
        auto download = createFileOfPdfUrl(note);
        co_await download;
    } catch (const NoteFileException& error) {
        co_return error.message();
    } catch (const std::exception&) {
        co_return Translation::translate(failureMessage(std::current_exception()));
    }
    co_return QString();
}
