#pragma once

#include <QString>

class QObject;
class QWebEnginePage;
class QWebEngineProfile;

// The one way VaskMedia runs a server's page: a profile of its own (never the default one, which
// other code could share) and a page that may open no windows, reach no clipboard and no files.
// No web channel is ever set on these pages, so a page has no bridge to the application.

// Without `dataFolder`, off the record: nothing is kept (the stories). With it, the profile keeps
// its cache and local storage there, under `storageName`, and its cookies for the session only.
QWebEngineProfile* makeIsolatedProfile(QObject* parent, const QString& storageName = {},
                                       const QString& dataFolder = {});
void applyIsolatedSettings(QWebEnginePage* page);
