/*
 * Picks the download page's address on the first call and keeps it for the process, so a later
 * change of the environment has no effect.
 */
#include "constants/download_page.h"

#include <QUrl>
#include <QtGlobal>

QString builtInAppDownloadPage() {
    return QStringLiteral("https://vask.example/download");
}

QString appDownloadPage() {
    // Handed to other people in a message: a web address only.
    static const QString page = [] {
        const QUrl fromEnvironment(qEnvironmentVariable("VASK_DOWNLOAD_PAGE"));
        const bool web = fromEnvironment.scheme() == u"https" || fromEnvironment.scheme() == u"http";
        // An unset variable gives an empty URL without scheme or host, so the built-in page is
        // used.
        return fromEnvironment.isValid() && web && !fromEnvironment.host().isEmpty()
                   ? fromEnvironment.toString()
                   : builtInAppDownloadPage();
    }();
    return page;
}
