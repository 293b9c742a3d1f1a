#pragma once

#include "sandbox/files.h"

#include <QString>

#include <optional>

namespace sandbox {

class State;

// Where the files uploaded during a run are served: the teachers' "/files/uploads/note-<id>.pdf" and
// "/files/uploads/file-<id>.<ext>", and the students' photos "/files/uploads/photo-<n>.<ext>", from
// the run folder.
inline const QString uploadsPrefix = QStringLiteral("/files/uploads/");

// The uploaded file at `path`; none for any other path, or one not uploaded. Only names the
// sandbox gives its uploads are looked up, so a path never leaves the run folder.
std::optional<ServedFile> serveUpload(State& state, const QString& path);

} // namespace sandbox
