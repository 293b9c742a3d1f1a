#pragma once

#include <QByteArray>
#include <QtGlobal>

// Qt Multimedia's FFmpeg back-end opens a network address on the UI thread, which freezes the
// window until the server answers; GStreamer opens it on a thread of its own. Chosen before the
// first player unless the environment names one.
inline void chooseMediaBackend() {
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", QByteArrayLiteral("gstreamer"));
}
