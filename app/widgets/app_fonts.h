#pragma once

#include <QString>
#include <QStringList>

// Loads the product's faces: Nunito for Latin text (fetched by ./dev setup into assets/fonts/nunito/,
// or the folder VASK_FONTS_DIR names) and an Arabic-capable Noto face from the system as its
// fallback. Called once at start, before the first view is built. Returns the families loaded;
// "Nunito" is missing when its files are not there, and texts then use the system face.
QStringList loadAppFonts(const QString& nunitoDir = {});

// loadAppFonts() in two halves, so that the slow one (reading the files) can run off the GUI thread.
struct AppFaces {
    QStringList families;
    QString arabic; // the Noto family, empty when none was found
};
// Which faces: the splash's alone come first, so that it waits for one file, not six.
enum class AppFaceSet { All, FirstPage, Rest };
// Reads and registers the faces. Safe on any thread once the application object exists; the
// faces after the first page must be registered on the GUI thread, so that its font cache is
// cleared with them.
AppFaces registerAppFaces(const QString& nunitoDir, AppFaceSet set);
// Makes the Arabic face Nunito's fallback, on the GUI thread; returns the families loaded.
QStringList applyAppFaces(const AppFaces& faces);
