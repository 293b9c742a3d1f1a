#pragma once

#include <QString>
#include <QStringList>

// Loads the product's faces: Nunito for Latin text (fetched by ./dev setup into assets/fonts/nunito/,
// or the folder VASK_FONTS_DIR names) and an Arabic-capable Noto face from the system as its
// fallback. Called once at start; the program calls it once the splash, which draws no text, is on
// screen. Returns the families loaded;
// "Nunito" is missing when its files are not there, and texts then use the system face.
QStringList loadAppFonts(const QString& nunitoDir = {});
