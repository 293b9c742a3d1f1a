#pragma once

// The one face of VaskMedia, the only Qt WebEngine and Qt Multimedia code of the program: the
// interfaces App's pages hold its views by, the hooks that make them (tests put their own in
// place), and the table of factories the library hands back. App and the library compile the
// interfaces both; nothing else of media/ is seen outside it.

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One run of a TeX text: words shown as words, or TeX.
struct TexSegment {
    bool isTex = false;
    QString text;
    bool operator==(const TexSegment&) const = default;
};

// A text of the quiz records cut into its runs: words with TeX between "$$" marks ("Solve $$x^2=4$$"),
// or, without any "$$", TeX as a whole. An unclosed "$$" and what follows it are words.
std::vector<TexSegment> texSegments(const QString& text);

// One picture to draw: the runs of one text at a pixel size for a device pixel ratio.
struct TexRequest {
    std::vector<TexSegment> segments;
    double pixelSize = 16;
    double devicePixelRatio = 1;
};

// What draws TeX (KaTeX in VaskMedia; a stand-in in tests). Not a QObject, so that App and VaskMedia
// need no shared meta-object.
class TexRenderer {
public:
    // One picture per request, in the requests' order: an alpha mask (the ink opaque, the rest
    // transparent) with the request's device pixel ratio; a null image where that text could not be
    // drawn.
    using Done = std::function<void(std::vector<QImage> pictures)>;
    // The device-independent sizes of the pictures to come, in the requests' order, as soon as the
    // renderer knows them: the page can lay itself out while the pictures are still being drawn. An
    // empty size where it does not know.
    using Sized = std::function<void(std::vector<QSize> sizes)>;

    virtual ~TexRenderer() = default;
    // Draws the whole batch in one pass. `sized` runs at most once and `done` once, in that order,
    // always on a later turn of the event loop, and never after the renderer is gone.
    virtual void render(std::vector<TexRequest> batch, Sized sized, Done done) = 0;
};

// The separate top-level window a hosted video plays in (1280 × 720), made by VaskMedia. The page
// inside runs isolated: no channel to the application, no windows of its own, and no navigation
// off the hosted-video host; a link elsewhere goes to `openOutside` (or nowhere).
class VideoWindow : public QObject {
    Q_OBJECT

public:
    struct Options {
        QUrl address;
        QString title;
        // Scheme, host and port of the hosted-video service; its subdomains serve the player's
        // assets and may be framed.
        QUrl hostedOrigin;
        // Where the window keeps its web data (cache, local storage).
        QString dataFolder;
        // A web address the student followed off the host, already checked to be http or https.
        std::function<void(const QUrl&)> openOutside;
    };
    // The script's value as text; none when it failed or gave nothing.
    using Answer = std::function<void(std::optional<QString> value)>;
    using QObject::QObject;

    virtual void open(const Options& options) = 0;
    // Answers on a later turn; never after the window has closed.
    virtual void runScript(const QString& script, Answer answer) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // The window itself, for tests and the window manager; null once closed.
    virtual QWidget* widget() const = 0;

signals:
    // Once, however the window closed (the student, or close()).
    void closed();
};

// Whether `url` is on the hosted-video service at `origin` (the same scheme and port, the host or
// one of its subdomains).
// Inline: VaskMedia's window asks it too, and links nothing of App.
inline bool onHostedVideoHost(const QUrl& url, const QUrl& origin) {
    if (!url.isValid() || !origin.isValid() || origin.host().isEmpty())
        return false;
    const int defaultPort = origin.scheme() == u"https" ? 443 : 80;
    if (url.scheme() != origin.scheme() || url.port(defaultPort) != origin.port(defaultPort))
        return false;
    const QString host = url.host();
    const QString home = origin.host();
    return host == home || host.endsWith(u'.' + home);
}

// Makes the window of each hosted video; tests put their own in place. Null when none can be made.
using VideoWindowFactory = std::function<std::unique_ptr<VideoWindow>()>;
VideoWindowFactory& videoWindowFactory();

// A hosted video's page in a web view embedded in a page of ours, made by VaskMedia. It runs
// isolated as the hosted-video window does, plays without a gesture, and stays on the hosted-video
// host; a link elsewhere goes to `openOutside` (or nowhere). The player's full-screen request shows
// the view full screen until the player leaves it or Escape is pressed.
class InlineVideoView : public QObject {
    Q_OBJECT

public:
    struct Options {
        // Scheme, host and port of the hosted-video service; its subdomains serve the player's assets.
        QUrl hostedOrigin;
        // Where the view keeps its web data (cache, local storage), shared with the window.
        QString dataFolder;
        // A web address the student followed off the host, already checked to be http or https.
        std::function<void(const QUrl&)> openOutside;
    };
    // The script's value as text; none when it failed or gave nothing.
    using Answer = std::function<void(std::optional<QString> value)>;
    using QObject::QObject;

    // The view, a child of the parent it was made in.
    virtual QWidget* widget() const = 0;
    virtual void load(const QUrl& address) = 0;
    // Answers on a later turn; never after the view is gone, and not at all when it failed.
    virtual void runScript(const QString& script, Answer answer) = 0;
    virtual bool isFullScreen() const = 0;

signals:
    // Each time a page has finished loading.
    void loadFinished(bool ok);
};

// Makes the inline view inside `parent`; tests put their own in place. Null when none can be made.
using InlineVideoViewFactory =
    std::function<std::unique_ptr<InlineVideoView>(const InlineVideoView::Options& options, QWidget* parent)>;
InlineVideoViewFactory& inlineVideoViewFactory();

// The inline web view a hosted-video story plays in. Each step answers through its callback, on a
// later turn of the event loop or at once; an empty error text means it worked. A view released
// (or destroyed) before it answers never answers.
class StoryWebView : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(QString error)>;
    using Answer = std::function<void(QVariant value)>;
    using QObject::QObject;

    virtual void initialize(Done done) = 0;
    virtual bool isInitialized() const = 0;
    virtual void loadUrl(const QUrl& url, Done done) = 0;
    // The script's value; null when the script failed.
    virtual void runScript(const QString& script, Answer answer) = 0;
    virtual bool isLoading() const = 0;
    // Null until initialised; the item puts it into its own layout.
    virtual QWidget* widget() = 0;
    virtual void release() = 0;

signals:
    void loadingChanged(bool loading);
};

// Makes the web view of each new hosted-video item; tests put their own in place.
using StoryWebViewFactory = std::function<std::unique_ptr<StoryWebView>()>;
StoryWebViewFactory& storyWebViewFactory();

// The Qt WebEngine view: the server's page runs isolated, in a fresh off-the-record profile, with no
// channel to the application, no windows of its own, and no navigation away from the page given.
// Null (with a console line) where WebEngine would refuse to start: as root with its sandbox on.
std::unique_ptr<StoryWebView> makeIsolatedStoryWebView();

// A video file played from its network address, made by VaskMedia (Qt Multimedia). It shows the
// picture only; the page around it draws the controls and takes the picture full screen.
class NetworkVideoPlayer : public QObject {
    Q_OBJECT

public:
    enum class Status { Loading, Ready, Failed };
    using QObject::QObject;

    // The picture, a child of the parent the player was made in.
    virtual QWidget* widget() const = 0;
    virtual Status status() const = 0;
    // What went wrong, once Failed.
    virtual QString errorText() const = 0;
    virtual bool isPlaying() const = 0;
    // Milliseconds.
    virtual qint64 position() const = 0;
    virtual qint64 duration() const = 0;
    virtual void seek(qint64 milliseconds) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // Stops and lets go of the stream; nothing plays afterwards.
    virtual void dispose() = 0;

signals:
    void statusChanged();
    void playingChanged(bool playing);
    void positionChanged(qint64 milliseconds);
    void durationChanged(qint64 milliseconds);
};

// Makes the player of `address`, inside `parent`, which plays at once from `startMs` (seeked to
// before its first frame is shown). Tests put their own in place; null when none can be made.
using NetworkVideoPlayerFactory =
    std::function<std::unique_ptr<NetworkVideoPlayer>(const QUrl& address, qint64 startMs, QWidget* parent)>;
NetworkVideoPlayerFactory& networkVideoPlayerFactory();

// The gateway's page in a web view embedded in the payment page, made by VaskMedia: a profile of
// its own that keeps nothing, no windows of its own, no clipboard, files or web channel, and only
// http and https addresses (any other scheme is refused). A permission the page asks for is granted
// only by an answer to its request.
class PaymentWebView : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The view, a child of the parent it was made in.
    virtual QWidget* widget() const = 0;
    virtual void load(const QUrl& address) = 0;
    // The answer to the permission request `id`: granted or refused.
    virtual void answerPermission(int id, bool allow) = 0;

signals:
    // The address of the page on show, each time it changes.
    void urlChanged(const QUrl& url);
    // A page is loading (true) or has finished (false).
    void loadingChanged(bool loading);
    // The page at `origin` asks for a permission (`kind`: "Geolocation", "MediaVideoCapture", …);
    // it waits for answerPermission(id, …).
    void permissionRequested(int id, const QUrl& origin, const QString& kind);
};

// Makes the view inside `parent`; tests put their own in place. Null when none can be made (the
// reason is on the console).
using PaymentWebViewFactory = std::function<std::unique_ptr<PaymentWebView>(QWidget* parent)>;
PaymentWebViewFactory& paymentWebViewFactory();

// The live preview of the desktop's camera for the QR scanner, made by VaskMedia (Qt Multimedia):
// it shows the picture and hands over a frame now and then for reading. Without a camera it shows
// nothing and hands over nothing.
class QrCamera : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    virtual bool hasCamera() const = 0;
    virtual void start() = 0;
    // Lets the camera go; start() takes it again.
    virtual void stop() = 0;
    // The preview's accessible name, in the program's language (the library holds no texts).
    virtual void setPreviewName(const QString& name) = 0;

signals:
    void frameShown(const QImage& frame);
};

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

inline constexpr int StoryMediaAbi = 6;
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

// What VaskMedia hands back for TeX: the KaTeX renderer, on Qt WebEngine, that reads KaTeX from
// `katexFolder` (katex.min.js, katex.min.css, fonts/). Null where WebEngine would refuse to start or
// the folder lacks KaTeX.
struct TexMediaFactories {
    // Bumped whenever this layout or TexRenderer changes: App refuses a library built from other sources.
    int abi;
    std::unique_ptr<TexRenderer> (*texRenderer)(const QString& katexFolder);
};

inline constexpr int TexMediaAbi = 2;
inline constexpr auto TexMediaSymbol = "vaskTexMedia";
using TexMediaEntryPoint = const TexMediaFactories* (*)();

std::unique_ptr<TexRenderer> makeKatexRenderer(const QString& katexFolder);
