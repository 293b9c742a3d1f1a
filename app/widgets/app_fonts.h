#pragma once

#include <QString>
#include <QStringList>

// Loads the product's faces: Nunito for Latin text (fetched by ./dev setup into assets/fonts/nunito/,
// or the folder VASK_FONTS_DIR names) and an Arabic-capable Noto face from the system as its
// fallback. Called once at start, before the first view is built. Returns the families loaded;
// "Nunito" is missing when its files are not there, and texts then use the system face.
QStringList loadAppFonts(const QString& nunitoDir = {});

// The file of the face the splash writes with (Nunito bold; any Nunito file when none is bold), so
// that it can draw before the faces are registered; empty when Nunito is not there.
QString firstPageFace(const QString& nunitoDir = {});

// Reads the system's font configuration (fontconfig) on a thread of its own, so that it is ready when
// the first page draws its text; the start-up meanwhile opens the stores. Called once, first thing,
// with the application object in place.
void warmUpFontConfiguration();
// Blocks until that reading is done; at once when it was never started. Any use of fontconfig before
// it would read the configuration a second time.
void awaitFontConfiguration();
// Whether warmUpFontConfiguration() was called in this process.
bool isFontConfigurationWarmedUp();
