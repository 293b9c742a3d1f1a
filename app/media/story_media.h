#pragma once

#include "pages/inline_video_view.h"

#include <QString>

#include <memory>

class NetworkVideoPlayer;
class PaymentWebView;
class QrCamera;
class QUrl;
class QWidget;
class StoryWebView;
class VideoWindow;

// A video file played in the story viewer. The widget shows it; the item owns the player.
class StoryVideoPlayer {
public:
    virtual ~StoryVideoPlayer() = default;
    // Parented to the item's box; it goes with the box.
    virtual QWidget* widget() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
};

// What the VaskMedia library hands back: the only Qt WebEngine and Qt Multimedia code of the
// program, kept out of App so that neither loads before a story needs it.
struct StoryMediaFactories {
    // Bumped whenever this layout changes: App refuses a library built from other sources.
    int abi;
    std::unique_ptr<StoryWebView> (*webView)();
    std::unique_ptr<StoryVideoPlayer> (*videoPlayer)(const QString& url, QWidget* parent);
    // The hosted-video window of the course pages.
    std::unique_ptr<VideoWindow> (*videoWindow)();
    // The hosted video embedded in the lecture page.
    std::unique_ptr<InlineVideoView> (*inlineVideoView)(const InlineVideoView::Options& options,
                                                        QWidget* parent);
    // A video file of a lecture played from its address.
    std::unique_ptr<NetworkVideoPlayer> (*networkVideoPlayer)(const QUrl& address, qint64 startMs,
                                                              QWidget* parent);
    // The payment gateway's page in the payment page.
    std::unique_ptr<PaymentWebView> (*paymentWebView)(QWidget* parent);
    // The camera preview of the QR scanner.
    std::unique_ptr<QrCamera> (*qrCamera)(QWidget* parent);
};

inline constexpr int StoryMediaAbi = 5;
inline constexpr auto StoryMediaSymbol = "vaskStoryMedia";
using StoryMediaEntryPoint = const StoryMediaFactories* (*)();

// The Qt Multimedia player of a video file.
std::unique_ptr<StoryVideoPlayer> makeStoryVideoPlayer(const QString& url, QWidget* parent);
// The Qt WebEngine window of a hosted video; null (with a console line) where WebEngine would refuse
// to start.
std::unique_ptr<VideoWindow> makeHostedVideoWindow();
// The Qt WebEngine view of a hosted video inside `parent`; null (with a console line) where
// WebEngine would refuse to start.
std::unique_ptr<InlineVideoView> makeInlineVideoView(const InlineVideoView::Options& options,
                                                     QWidget* parent);
// The Qt Multimedia player of a lecture's video file.
std::unique_ptr<NetworkVideoPlayer> makeNetworkVideoPlayer(const QUrl& address, qint64 startMs,
                                                           QWidget* parent);
// The Qt WebEngine view of a payment gateway's page inside `parent`; null (with a console line)
// where WebEngine would refuse to start.
std::unique_ptr<PaymentWebView> makePaymentWebView(QWidget* parent);
// The Qt Multimedia preview of the desktop's camera for the QR scanner.
std::unique_ptr<QrCamera> makeQrCamera(QWidget* parent);
