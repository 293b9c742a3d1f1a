/*
 * Loads the VaskMedia library on first use and hands out its table of factories, or null when it
 * cannot be used, so callers can carry on without media.
 */
#include "pages/student/stories/story_media_library.h"

#include "media/media_face.h"

#include "engine/host/own_library.h"
#include "engine/host/shared_gl_context.h"

#include <QDebug>

namespace {

const StoryMediaFactories* load() {
    // Qt WebEngine, which VaskMedia links, looks for the shared OpenGL context as it is loaded.
    engine::shareOpenGLContexts();
    QString error;
    const auto entry = reinterpret_cast<StoryMediaEntryPoint>(
        engine::loadLibrarySymbol(engine::ownFolder(), QStringLiteral("VaskMedia"), StoryMediaSymbol, error));
    const StoryMediaFactories* factories = entry ? entry() : nullptr;
    // A missing entry point keeps the loader's own error text. A table with another ABI number or
    // a null factory among those listed is refused as a whole.
    if (entry && (!factories || factories->abi != StoryMediaAbi || !factories->webView ||
                  !factories->videoPlayer || !factories->videoWindow || !factories->inlineVideoView ||
                  !factories->networkVideoPlayer || !factories->paymentWebView || !factories->qrCamera)) {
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
    // The static runs load() once per process; a failure is remembered too and not tried again.
    static const StoryMediaFactories* const factories = load();
    return factories;
}

// Returns a reference to the one stored factory, so assigning to it changes what later callers
// get.
StoryWebViewFactory& storyWebViewFactory() {
    static StoryWebViewFactory factory = []() -> std::unique_ptr<StoryWebView> {
        const StoryMediaFactories* media = storyMediaLibrary();
        return media ? media->webView() : nullptr;
    };
    return factory;
}
