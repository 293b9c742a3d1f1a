#include "media/isolated_web.h"

#include <QDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

QWebEngineProfile* makeIsolatedProfile(QObject* parent, const QString& storageName,
                                       const QString& dataFolder) {
    QWebEngineProfile* profile = nullptr;
    if (dataFolder.isEmpty() || storageName.isEmpty()) {
        profile = new QWebEngineProfile(parent);
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    } else {
        profile = new QWebEngineProfile(storageName, parent);
        profile->setPersistentStoragePath(dataFolder);
        profile->setCachePath(QDir(dataFolder).filePath(QStringLiteral("cache")));
        profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    }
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
