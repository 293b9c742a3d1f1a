#pragma once

#include "services/network_service/http_transport.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>

// A picture download under way; owned by the library.
struct NetFetch;

struct FetchedPicture {
    bool ok = false; // false: a transport error, an error status, or longer than maxPictureBytes
    QByteArray contentType;
    QByteArray body;
};

// The longest picture a download reads: far beyond any picture the API links, short of what would
// stall the window when decoded. A longer one fails, and its reading stops there.
inline constexpr qint64 maxPictureBytes = 10 * 1024 * 1024;

// The platform's view of the connection.
enum class NetMedium { Disconnected, Wifi, Cellular, Ethernet, Bluetooth, Other };

// What the VaskNet library hands back: the only Qt Network code of the program, kept out of App so
// that Qt Network and its dependencies load after the first frame. Plain functions only: no QObject
// of App's crosses into the library.
struct NetFunctions {
    // Bumped whenever this layout or a type it uses changes: App refuses a library built from other
    // sources.
    int abi;

    // One attempt, no retry. Never throws for a failed exchange: a failure comes back as a value.
    // Once the program is quitting, an exchange in flight ends as a failure and a new one fails at once.
    QCoro::Task<HttpExchange> (*exchange)(HttpRequest request);

    // A GET of a picture (30 s transfer limit, no redirect to a less safe scheme). `done` runs once,
    // on a later turn of the event loop, unless the fetch is cancelled first; the handle is gone
    // after either. Once the program is quitting `done` never runs, and the handle stays until it is
    // cancelled.
    NetFetch* (*fetchPicture)(const QUrl& url, std::function<void(FetchedPicture)> done);
    void (*cancelFetch)(NetFetch* fetch);

    // Loads the platform's connectivity backend once; without one the medium reads as Other.
    void (*loadConnectivity)();
    NetMedium (*connectivity)();
    // `changed` runs on every change of reachability or medium (nothing without a backend).
    void (*watchConnectivity)(std::function<void()> changed);

    // "localhost" in any case, or a loopback address.
    bool (*isLoopbackHost)(const QString& host);
};

inline constexpr int NetAbi = 3;
inline constexpr auto NetSymbol = "vaskNet";
using NetEntryPoint = const NetFunctions* (*)();

// App's side (services/net_library.cpp). The VaskNet library's functions, loaded from App's own
// folder on first use (null, with one console line, when it cannot be loaded); later calls give the
// same answer without trying again.
const NetFunctions* netLibrary();

// Loads the library from `folder` instead, and netLibrary() answers with the outcome from then on.
// For tests: a folder without the library gives the program's failure path.
const NetFunctions* loadNetLibraryFrom(const QString& folder);
