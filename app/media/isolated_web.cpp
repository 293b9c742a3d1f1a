/*
 * Sets up web profiles and pages for content from a server, and counts the holders of each data
 * folder's hosted-video profile in a table private to this code. A profile from that table goes
 * into a HostedVideoPage, which then judges each navigation against its origin. Holds and releases
 * change the table without a lock, so they belong on one thread.
 */
#include "media/isolated_web.h"

#include "media/media_face.h"

#include <QDebug>
#include <QDir>
#include <QHash>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <utility>

namespace {

struct HeldProfile {
    QWebEngineProfile* profile = nullptr;
    int holders = 0;
};

QHash<QString, HeldProfile>& heldProfiles() {
    static QHash<QString, HeldProfile> held;
    return held;
}

bool isWebAddress(const QUrl& url) {
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == u"https" || url.scheme() == u"http");
}

} // namespace

QWebEngineProfile* makeIsolatedProfile(QObject* parent, const QString& storageName,
                                       const QString& dataFolder) {
    QWebEngineProfile* profile = nullptr;
    // One empty argument is enough to get the off-the-record profile, with its cache in memory.
    if (dataFolder.isEmpty() || storageName.isEmpty()) {
        profile = new QWebEngineProfile(parent);
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    } else {
        profile = new QWebEngineProfile(storageName, parent);
        profile->setPersistentStoragePath(dataFolder);
        profile->setCachePath(QDir(dataFolder).filePath(QStringLiteral("cache")));
        profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    }
    // A named profile would by default write cookies to disk.
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    return profile;
}

void applyIsolatedSettings(QWebEnginePage* page) {
    QWebEngineSettings* settings = page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
}

QWebEngineProfile* holdHostedVideoProfile(const QString& dataFolder) {
    // A new folder gets an empty entry here, filled just below; two holds on one folder leave
    // `holders` at 2, so the first release only brings it to 1.
    HeldProfile& held = heldProfiles()[dataFolder];
    if (!held.profile)
        held.profile = makeIsolatedProfile(nullptr, QStringLiteral("hosted-video"), dataFolder);
    ++held.holders;
    return held.profile;
}

// Finds the entry by pointer, so a profile that is not in the table, null included, changes
// nothing.
void releaseHostedVideoProfile(QWebEngineProfile* profile) {
    QHash<QString, HeldProfile>& held = heldProfiles();
    for (auto it = held.begin(); it != held.end(); ++it) {
        if (it->profile != profile)
            continue;
        if (--it->holders == 0) {
            // After the holder's pages, whose deletions were posted first.
            profile->deleteLater();
            held.erase(it);
        }
        // Erasing invalidates `it`, so the loop must not go on.
        return;
    }
}

HostedVideoPage::HostedVideoPage(QWebEngineProfile* profile, QObject* parent, QUrl hostedOrigin,
                                 std::function<void(const QUrl&)> openOutside, QString logName)
    : QWebEnginePage(profile, parent)
    , m_origin(std::move(hostedOrigin))
    , m_openOutside(std::move(openOutside))
    , m_logName(std::move(logName)) {}

// The checks run from allowed to refused, and a subframe off the host passes only with the `about`
// scheme.
bool HostedVideoPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (onHostedVideoHost(url, m_origin))
        return true;
    if (!isMainFrame && url.scheme() == u"about")
        return true; // an empty frame of the player's own
    // Calling an empty std::function would throw, so without `openOutside` the link falls through
    // to the refusal.
    if (isMainFrame && type == NavigationTypeLinkClicked && isWebAddress(url) && m_openOutside) {
        m_openOutside(url);
        return false;
    }
    qInfo().noquote() << m_logName + QStringLiteral(": navigation refused");
    return false;
}
