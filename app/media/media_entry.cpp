/*
 * Hands the program a table of factory functions stamped with its layout number, through an
 * unmangled C name that can be looked up at run time.
 */
#include "media/media_face.h"

// The library's one exported symbol.
extern "C" __attribute__((visibility("default"))) const StoryMediaFactories* vaskStoryMedia() {
    // Static, so the returned pointer stays valid after the call; the initialisers must keep the
    // struct's field order.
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
