#pragma once

#include <QString>

class QHttpServerRequest;
class QHttpServerResponder;

namespace sandbox {

// The lecture video files at "/files/video-<id>.mp4": one short clip (made at build time) for
// every id, with byte ranges, so that a player can seek in it.
bool isVideoFilePath(const QString& path);
// Answers the request; false (nothing sent) when there is no clip to serve.
bool serveVideoFile(const QHttpServerRequest& request, QHttpServerResponder& responder);

} // namespace sandbox
