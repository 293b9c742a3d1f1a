/*
 * Finds the folder of the binary that contains this code and resolves symbols in libraries loaded
 * from a given folder.
 */
#include "engine/host/own_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace engine {

QString ownFolder() {
    Dl_info info{};
    // The function's own address tells dladdr which binary to name; if that fails, the program's
    // folder is used.
    if (dladdr(reinterpret_cast<void*>(&ownFolder), &info) != 0 && info.dli_fname && *info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QCoreApplication::applicationDirPath();
}

QFunctionPointer loadLibrarySymbol(const QString& folder, const QString& name, const char* symbol,
                                   QString& error) {
    QLibrary library(QDir(folder).absoluteFilePath(name));
    // What it creates (views, players, network managers) outlives any one use.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    QFunctionPointer resolved = library.load() ? library.resolve(symbol) : nullptr;
    // On success `error` keeps whatever the caller had in it.
    if (!resolved)
        error = library.errorString();
    return resolved;
}

} // namespace engine
