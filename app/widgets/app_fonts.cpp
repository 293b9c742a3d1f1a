/*
 * Registers font files with Qt and returns the families they provide. The Latin files come from
 * the first candidate folder that has any; the Arabic file that loads first becomes the substitute
 * for theme::fontFamily. A file that fails to load is skipped, so the returned list may be short
 * or empty.
 */
#include "widgets/app_fonts.h"

#include "widgets/theme.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>

#include <algorithm>

namespace {

// Candidates in order of precedence: the caller's folder, the environment's, the one beside the
// program, then the build's assets.
QStringList nunitoFolders(const QString& given) {
    QStringList folders;
    if (!given.isEmpty())
        folders << given;
    const QString fromEnvironment = qEnvironmentVariable("VASK_FONTS_DIR");
    if (!fromEnvironment.isEmpty())
        folders << fromEnvironment;
    // applicationDirPath() needs an application object; without one this candidate is left out.
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/nunito");
#ifdef VASK_ASSETS_DIR
    folders << QStringLiteral(VASK_ASSETS_DIR "/fonts/nunito");
#endif
    return folders;
}

// Debian's Noto Arabic faces (fonts-noto-core).
const QStringList arabicFiles = {
    QStringLiteral("/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf"),
    QStringLiteral("/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf"),
};

// Folders are not merged: one .ttf in the first folder hides everything in the later ones.
QStringList nunitoFiles(const QString& nunitoDir) {
    for (const QString& folder : nunitoFolders(nunitoDir)) {
        const QFileInfoList files =
            QDir(folder).entryInfoList({QStringLiteral("*.woff"), QStringLiteral("*.ttf")}, QDir::Files);
        QStringList paths;
        for (const QFileInfo& file : files)
            paths << file.absoluteFilePath();
        if (!paths.isEmpty())
            return paths;
    }
    return {};
}

// Qt returns -1 for a file it cannot load; that, like a file without families, gives an empty
// string.
QString addFace(const QString& file) {
    const int id = QFontDatabase::addApplicationFont(file);
    return id >= 0 ? QFontDatabase::applicationFontFamilies(id).value(0) : QString();
}

} // namespace

QStringList loadAppFonts(const QString& nunitoDir) {
    QStringList families;
    for (const QString& file : nunitoFiles(nunitoDir))
        if (const QString family = addFace(file); !family.isEmpty())
            families << family;
    families.removeDuplicates();
    if (!families.contains(theme::fontFamily))
        qInfo().noquote() << "Nunito not found: texts use the system face (run ./dev setup)";
    QString arabic;
    for (const QString& file : arabicFiles) {
        const QString family = addFace(file);
        if (arabic.isEmpty())
            arabic = family;
    }
    if (!arabic.isEmpty()) {
        families << arabic;
        // Letters Nunito lacks (Arabic) come from the Noto face.
        QFont::insertSubstitution(theme::fontFamily, arabic);
    }
    // The Arabic family may already be in the list from the first loop.
    families.removeDuplicates();
    return families;
}
