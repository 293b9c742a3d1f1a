#include "media/story_media.h"
#include "pages/DrawerPages/qr_camera.h"
#include "pages/inline_video_view.h"
#include "pages/student/Cart/payment_web_view.h"
#include "pages/student/stories/story_web_view.h"
#include "pages/student/videos/network_video_player.h"
#include "pages/video_window.h"

// The library's one exported symbol.
extern "C" __attribute__((visibility("default"))) const StoryMediaFactories* vaskStoryMedia() {
    static const StoryMediaFactories factories{.abi = StoryMediaAbi,
                                               .webView = makeIsolatedStoryWebView,
                                               .videoPlayer = makeStoryVideoPlayer,
                                               .videoWindow = makeHostedVideoWindow,
                                               .inlineVideoView = makeInlineVideoView,
                                               .networkVideoPlayer = makeNetworkVideoPlayer,
                                               .paymentWebView = makePaymentWebView,
                                               .qrCamera = makeQrCamera};
    return &factories;
}
