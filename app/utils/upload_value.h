#pragma once

#include <QString>

// A picture or video of a form is held as text: an address the server gave, or the path of a file
// picked on this machine. Only an http or https address counts as the server's: a path that merely
// holds "http" somewhere is still a local file to send.
inline bool isServerAddress(const QString& value) {
    return value.startsWith(QLatin1String("http://")) || value.startsWith(QLatin1String("https://"));
}

// The file name a path ends in (the text after its last "/").
inline QString fileNameOf(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The text after the last "." of the path's file name (the whole name without one), in lower case.
inline QString extensionOf(const QString& path) {
    const QString name = fileNameOf(path);
    return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1).toLower();
}
