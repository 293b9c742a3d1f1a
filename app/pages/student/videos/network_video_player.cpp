/*
 * Keeps one replaceable maker of video players, which asks the story media library for a player
 * and gives null when there is no library.
 */
#include "media/media_face.h"

#include "pages/student/stories/story_media_library.h"

NetworkVideoPlayerFactory& networkVideoPlayerFactory() {
    static NetworkVideoPlayerFactory factory = [](const QUrl& address, qint64 startMs,
                                                  QWidget* parent) -> std::unique_ptr<NetworkVideoPlayer> {
        const StoryMediaFactories* media = storyMediaLibrary();
        return media ? media->networkVideoPlayer(address, startMs, parent) : nullptr;
    };
    return factory;
}
