#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Links that come from the server (a course description's HTML, a WhatsApp link) leave the
// application only as web addresses: anything else could start any program the desktop maps to its
// scheme.

// Whether `url` is an http or https address with a host.
bool isWebLink(const QUrl& url);
// Opens `link` in the system browser when it is a web address the desktop takes; otherwise shows
// "Could not launch " and the link in a snack bar. True when it was handed over.
bool openWebLink(const QString& link);
// Hands a "mailto:" address to the desktop's mail program; anything else is refused as above.
bool openMailLink(const QUrl& mail);
// What hands a web address to the desktop (QDesktopServices by default); tests put a recorder here.
std::function<bool(const QUrl&)>& webLinkOpener();
