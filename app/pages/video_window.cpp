/*
 * Keeps one replaceable window factory, whose default asks storyMediaLibrary() at each call and
 * gives null without it.
 */
#include "media/media_face.h"

#include "pages/student/stories/story_media_library.h"

VideoWindowFactory& videoWindowFactory() {
    static VideoWindowFactory factory = []() -> std::unique_ptr<VideoWindow> {
        const StoryMediaFactories* media = storyMediaLibrary();
        return media ? media->videoWindow() : nullptr;
    };
    return factory;
}
