#include "services/net_library.h"

#include "net/net_functions.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

namespace {

// The folder of the file this code was linked into: App's library, or the program that holds it.
QString ownFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&netLibrary), &info) != 0 && info.dli_fname && *info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QCoreApplication::applicationDirPath();
}

const NetFunctions* load(const QString& folder) {
    // Only the given folder is searched, never the library path of the environment.
    QLibrary library(QDir(folder).absoluteFilePath(QStringLiteral("VaskNet")));
    // Its manager, replies and connectivity backend live for the process.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    QString error;
    const NetFunctions* functions = nullptr;
    if (!library.load()) {
        error = library.errorString();
    } else if (auto entry = reinterpret_cast<NetEntryPoint>(library.resolve(NetSymbol)); !entry) {
        error = library.errorString();
    } else if (functions = entry(); !functions || functions->abi != NetAbi || !functions->exchange ||
                                    !functions->fetchPicture || !functions->cancelFetch ||
                                    !functions->loadConnectivity || !functions->connectivity ||
                                    !functions->watchConnectivity || !functions->isLoopbackHost) {
        functions = nullptr;
        error = QStringLiteral("it was built from other sources");
    }
    if (!functions)
        qWarning().noquote() << QStringLiteral("network: cannot load VaskNet, requests and pictures fail: ") +
                                    error;
    return functions;
}

struct Loaded {
    bool tried = false;
    const NetFunctions* functions = nullptr;
};

// Read and set on the UI thread only, like everything of ours.
Loaded& loaded() {
    static Loaded state;
    return state;
}

} // namespace

const NetFunctions* netLibrary() {
    Loaded& state = loaded();
    if (!state.tried) {
        state.functions = load(ownFolder());
        state.tried = true;
    }
    return state.functions;
}

const NetFunctions* loadNetLibraryFrom(const QString& folder) {
    Loaded& state = loaded();
    state.functions = load(folder);
    state.tried = true;
    return state.functions;
}
