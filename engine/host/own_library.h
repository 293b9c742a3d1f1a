#pragma once

#include <QLibrary>
#include <QString>

namespace engine {

// The folder of the binary this code is linked into: App's library, or the program that holds it.
QString ownFolder();

// Loads the library `name` from `folder` only, never from the environment's library path, for the life
// of the process, and resolves `symbol`; null, with `error` set, when either fails.
QFunctionPointer loadLibrarySymbol(const QString& folder, const QString& name, const char* symbol,
                                   QString& error);

} // namespace engine
