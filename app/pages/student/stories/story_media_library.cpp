#include "pages/student/stories/story_media_library.h"

#include "media/story_media.h"
#include "pages/student/stories/story_web_view.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

namespace {

// The folder of the file this code was linked into: App's library, or the program that holds it.
QString ownFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&storyMediaLibrary), &info) != 0 && info.dli_fname && *info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QCoreApplication::applicationDirPath();
}

const StoryMediaFactories* load() {
    // Only App's own folder is searched, never the library path of the environment.
    QLibrary library(QDir(ownFolder()).absoluteFilePath(QStringLiteral("VaskMedia")));
    // Its web views and players outlive any one story.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    QString error;
    const StoryMediaFactories* factories = nullptr;
    if (!library.load()) {
        error = library.errorString();
    } else if (auto entry = reinterpret_cast<StoryMediaEntryPoint>(library.resolve(StoryMediaSymbol));
               !entry) {
        error = library.errorString();
    } else if (factories = entry(); !factories || factories->abi != StoryMediaAbi || !factories->webView ||
                                    !factories->videoPlayer) {
        factories = nullptr;
        error = QStringLiteral("it was built from other sources");
    }
    if (!factories)
        qWarning().noquote() << QStringLiteral("story media: cannot load VaskMedia, videos are skipped: ") +
                                    error;
    return factories;
}

} // namespace

const StoryMediaFactories* storyMediaLibrary() {
    static const StoryMediaFactories* const factories = load();
    return factories;
}

StoryWebViewFactory& storyWebViewFactory() {
    static StoryWebViewFactory factory = []() -> std::unique_ptr<StoryWebView> {
        const StoryMediaFactories* media = storyMediaLibrary();
        return media ? media->webView() : nullptr;
    };
    return factory;
}
