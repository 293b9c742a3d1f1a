/*
 * Loads the VaskNet function table and keeps the outcome, null included, in one process-wide
 * state. Both public functions share that state: netLibrary() fills it once, while
 * loadNetLibraryFrom() replaces it on each call.
 */
#include "net/net_face.h"

#include "engine/host/own_library.h"

#include <QDebug>

namespace {

const NetFunctions* load(const QString& folder) {
    QString error;
    const auto entry = reinterpret_cast<NetEntryPoint>(
        engine::loadLibrarySymbol(folder, QStringLiteral("VaskNet"), NetSymbol, error));
    const NetFunctions* functions = entry ? entry() : nullptr;
    // The abi is compared before the pointers: on a mismatch `||` stops there, so no later member
    // is read from a table that may be laid out differently.
    if (entry && (!functions || functions->abi != NetAbi || !functions->exchange ||
                  !functions->fetchPicture || !functions->cancelFetch || !functions->loadConnectivity ||
                  !functions->connectivity || !functions->watchConnectivity || !functions->isLoopbackHost)) {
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
    // `tried`, not the pointer, marks the attempt, because a failed load also leaves null and
    // would otherwise be repeated on each call.
    if (!state.tried) {
        state.functions = load(engine::ownFolder());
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
