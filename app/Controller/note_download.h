#pragma once

#include "models/lecture_details.h"

#include <QString>

#include <QCoro/QCoroTask>

// Downloads the note's PDF into its file (notePath of utils/note_paths.h) for a view that opens or
// shares it: why it could not be had, in the language shown; empty once the file is there. Nothing
// is raised.
[[nodiscard]] QCoro::Task<QString> downloadNote(models::lecture_details::Note note);
