#pragma once

#include <QString>
#include <QUrl>
#include <QWebEnginePage>

#include <functional>

class QObject;
class QWebEngineProfile;

// The one way VaskMedia runs a server's page: a profile of its own (never the default one, which
// other code could share) and a page that may open no windows, reach no clipboard and no files.
// No web channel is ever set on these pages, so a page has no bridge to the application.

// Without `dataFolder`, off the record: nothing is kept (the stories). With it, the profile keeps
// its cache and local storage there, under `storageName`, and its cookies for the session only.
QWebEngineProfile* makeIsolatedProfile(QObject* parent, const QString& storageName = {},
                                       const QString& dataFolder = {});
void applyIsolatedSettings(QWebEnginePage* page);

// The hosted-video profile kept in `dataFolder`: one per folder in the process, shared by the
// window and the inline view, since two profiles must not write the same storage at once. Each
// holder releases it once; it goes (later, after the holder's pages) with the last one.
QWebEngineProfile* holdHostedVideoProfile(const QString& dataFolder);
void releaseHostedVideoProfile(QWebEngineProfile* profile);

// A hosted player's page: it stays on the hosted-video host and its player assets. A link the
// student follows elsewhere goes to `openOutside` when it is a web address; everything else (a
// script's redirect, another scheme, a window of its own) is refused.
class HostedVideoPage : public QWebEnginePage {
public:
    HostedVideoPage(QWebEngineProfile* profile, QObject* parent, QUrl hostedOrigin,
                    std::function<void(const QUrl&)> openOutside, QString logName);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    QUrl m_origin;
    std::function<void(const QUrl&)> m_openOutside;
    QString m_logName;
};
