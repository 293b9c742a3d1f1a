/*
 * Keeps one replaceable maker of payment web views, which by default asks the media library and
 * gives null without one.
 */
#include "media/media_face.h"

#include "pages/student/stories/story_media_library.h"

PaymentWebViewFactory& paymentWebViewFactory() {
    static PaymentWebViewFactory factory = [](QWidget* parent) -> std::unique_ptr<PaymentWebView> {
        const StoryMediaFactories* media = storyMediaLibrary();
        return media ? media->paymentWebView(parent) : nullptr;
    };
    return factory;
}
