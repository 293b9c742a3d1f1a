/*
 * Fills one table of plain function pointers and hands out its address, so a single symbol lookup
 * reaches the library's network calls.
 */
#include "net/net_parts.h"

// The library's one exported symbol.
extern "C" __attribute__((visibility("default"))) const NetFunctions* vaskNet() {
    // The entries must keep NetFunctions' declaration order; a pointer left out would compile as
    // null.
    static const NetFunctions functions{.abi = NetAbi,
                                        .exchange = netExchange,
                                        .fetchPicture = netFetchPicture,
                                        .cancelFetch = netCancelFetch,
                                        .loadConnectivity = netLoadConnectivity,
                                        .connectivity = netConnectivity,
                                        .watchConnectivity = netWatchConnectivity,
                                        .isLoopbackHost = netIsLoopbackHost};
    // Static storage keeps this pointer valid after the return; callers never free it.
    return &functions;
}
