#pragma once

class QNetworkAccessManager;
class QObject;

// The library's network managers and the context of its connectivity watchers, made on first use
// and owned here, not by the application object: QCoreApplication deletes its children only after
// its event dispatcher is gone, and a manager deleted then waited for its thread while that thread
// still delivered events to objects already freed.
//
// netShutDown() takes them down in order instead, on aboutToQuit or, when the program ends without
// exec() (every suite), from a post routine, which QApplication runs before it destroys a widget:
// picture downloads in flight are dropped unheard, exchanges in flight aborted (each ends as a
// failure while everything it talks to still exists), then the managers are deleted while the event
// loop still runs. From then on each of these is null and nothing new starts.
QNetworkAccessManager* apiManager();
QNetworkAccessManager* pictureManager();
QObject* connectivityWatchers();
bool netQuitting();
void netShutDown();

// With the picture downloads: drops every download in flight without telling its caller.
void dropPictureFetches();
