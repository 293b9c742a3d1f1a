#include "media/media_face.h"

#include "pages/student/stories/story_media_library.h"

InlineVideoViewFactory& inlineVideoViewFactory() {
    static InlineVideoViewFactory factory = [](const InlineVideoView::Options& options,
                                               QWidget* parent) -> std::unique_ptr<InlineVideoView> {
        const StoryMediaFactories* media = storyMediaLibrary();
        return media ? media->inlineVideoView(options, parent) : nullptr;
    };
    return factory;
}
