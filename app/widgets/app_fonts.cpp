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

QStringList nunitoFolders(const QString& given) {
    QStringList folders;
    if (!given.isEmpty())
        folders << given;
    const QString fromEnvironment = qEnvironmentVariable("VASK_FONTS_DIR");
    if (!fromEnvironment.isEmpty())
        folders << fromEnvironment;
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

} // namespace

namespace {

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

// The bold face, the one the splash writes with ("nunito-latin-700-normal.woff"); all of them when
// the folder names its files otherwise.
bool isFirstPageFace(const QString& file, const QStringList& all) {
    const auto bold = [](const QString& path) { return QFileInfo(path).fileName().contains(u"-700-"); };
    return std::none_of(all.cbegin(), all.cend(), bold) || bold(file);
}

QString addFace(const QString& file) {
    const int id = QFontDatabase::addApplicationFont(file);
    return id >= 0 ? QFontDatabase::applicationFontFamilies(id).value(0) : QString();
}

} // namespace

AppFaces registerAppFaces(const QString& nunitoDir, AppFaceSet set) {
    AppFaces faces;
    const QStringList nunito = nunitoFiles(nunitoDir);
    for (const QString& file : nunito) {
        const bool first = isFirstPageFace(file, nunito);
        if ((set == AppFaceSet::FirstPage && !first) || (set == AppFaceSet::Rest && first))
            continue;
        if (const QString family = addFace(file); !family.isEmpty())
            faces.families << family;
    }
    faces.families.removeDuplicates();
    if (set != AppFaceSet::Rest && !faces.families.contains(theme::fontFamily))
        qInfo().noquote() << "Nunito not found: texts use the system face (run ./dev setup)";
    if (set == AppFaceSet::FirstPage)
        return faces; // the splash writes no Arabic
    for (const QString& file : arabicFiles) {
        const QString family = addFace(file);
        if (faces.arabic.isEmpty())
            faces.arabic = family;
    }
    return faces;
}

QStringList applyAppFaces(const AppFaces& faces) {
    QStringList families = faces.families;
    if (!faces.arabic.isEmpty()) {
        families << faces.arabic;
        // Letters Nunito lacks (Arabic) come from the Noto face.
        QFont::insertSubstitution(theme::fontFamily, faces.arabic);
    }
    families.removeDuplicates();
    return families;
}

QStringList loadAppFonts(const QString& nunitoDir) {
    return applyAppFaces(registerAppFaces(nunitoDir, AppFaceSet::All));
}
