/*
 * Lets a link out to the desktop only after its scheme and host pass a check, through one
 * replaceable opener that both open functions share. Either failure, a refused address or an
 * opener that returns false, ends in the same snack bar.
 */
#include "utils/safe_links.h"

#include "engine/overlay/overlays.h"
#include "utils/translation.h"

#include <QDesktopServices>

bool isWebLink(const QUrl& url) {
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme().compare(u"https", Qt::CaseInsensitive) == 0 ||
            url.scheme().compare(u"http", Qt::CaseInsensitive) == 0);
}

std::function<bool(const QUrl&)>& webLinkOpener() {
    static std::function<bool(const QUrl&)> opener = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    return opener;
}

bool openWebLink(const QString& link) {
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    const auto& open = webLinkOpener();
    // An opener set to an empty function counts as a refusal; calling it would throw.
    if (isWebLink(url) && open && open(url))
        return true;
    engine::showSnackBar(Translation::translate(QStringLiteral("Could not launch ")) + link);
    return false;
}

bool openMailLink(const QUrl& mail) {
    const auto& open = webLinkOpener();
    if (mail.isValid() && mail.scheme() == QLatin1String("mailto") && open && open(mail))
        return true;
    engine::showSnackBar(Translation::translate(QStringLiteral("Could not launch ")) + mail.toString());
    return false;
}
