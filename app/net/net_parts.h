/*
 * Declares the plain functions whose signatures match the function pointers of NetFunctions, for
 * the sources that define and use them.
 */
#pragma once

#include "net/net_face.h"

// The implementations behind the library's table.
[[nodiscard]] QCoro::Task<HttpExchange> netExchange(HttpRequest request);
NetFetch* netFetchPicture(const QUrl& url, std::function<void(FetchedPicture)> done);
void netCancelFetch(NetFetch* fetch);
void netLoadConnectivity();
NetMedium netConnectivity();
void netWatchConnectivity(std::function<void()> changed);
bool netIsLoopbackHost(const QString& host);
