/*
 * Drives the player's window from a page of the main window. start() opens it one event-loop turn
 * after construction, settled() tidies it and starts the timer, and each tick runs a chain of
 * scripts: replay, then progress, then the share if progress gave nothing. Readings overwrite
 * *m_result, which open() shares and returns once the page has gone. m_probing keeps the chains
 * from overlapping, and m_left makes late answers and second departures do nothing.
 */
#include "pages/video_webview.h"

#include "constants/app_state.h"
#include "engine/navigation/back_keys.h"
#include "engine/navigation/navigator.h"
#include "media/media_face.h"
#include "pages/video_probe.h"
#include "utils/translation.h"
#include "widgets/theme.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QStandardPaths>
#include <QVBoxLayout>

VideoWebView::VideoWebView(QString address, models::lecture_details::Video video, QWidget* parent)
    : QWidget(parent)
    , m_address(std::move(address))
    , m_video(std::move(video)) {
    setObjectName(QStringLiteral("VideoWebView"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::background);
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    const QString playing = Translation::translate(QStringLiteral("Video is playing"));
    setAccessibleName(playing);
    auto* label = new QLabel(playing, this);
    label->setObjectName(QStringLiteral("videoPlaying"));
    label->setAccessibleName(playing);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(theme::font(24));
    layout->addWidget(label);
    engine::setBackHandler(this, [this] { leave(); });

    // Read once here, so a test must change probeMs before it makes the page; settleMs is read
    // later, in start().
    m_probe.setInterval(probeMs);
    connect(&m_probe, &QTimer::timeout, this, [this] {
        if (m_window)
            m_window->runScript(video_probe::pictureInPictureScript, {});
        returnDuration();
    });
    // After the first frame, as the page is shown.
    QTimer::singleShot(0, this, [this] { start(); });
}

// Setting m_left first silences answers still on their way. closeWindow() then cuts the signals,
// so closed() cannot call leave() on a page being destroyed.
VideoWebView::~VideoWebView() {
    m_left = true;
    m_probe.stop();
    closeWindow();
}

QCoro::Task<std::optional<JsResult>> VideoWebView::open(QString address,
                                                        models::lecture_details::Video video) {
    // The page swaps its own result for this one as it is made, before the timer can run start(),
    // so no reading is lost. After the wait only this pointer is read, never the page.
    auto result = std::make_shared<std::optional<JsResult>>();
    auto push = engine::navigator().push<VideoWebView>([address, video, result] {
        auto* page = new VideoWebView(address, video);
        page->m_result = result;
        return page;
    });
    const QVariant closed = co_await push;
    Q_UNUSED(closed);
    co_return *result;
}

// The page may have been left before this first turn came; no window is opened then.
void VideoWebView::start() {
    if (m_left)
        return;
    const QUrl address(m_address);
    if (!onHostedVideoHost(address, hostedVideoOrigin)) {
        // Only the hosted player's own pages open here; the page keeps saying the video plays.
        qInfo().noquote() << QStringLiteral("video window: not a hosted video, not opened");
        return;
    }
    const VideoWindowFactory& make = videoWindowFactory();
    m_window = make ? make() : nullptr;
    if (!m_window)
        return; // the page keeps saying the video plays; nothing is probed
    // Connected before open(), so a window that closes early still takes the page with it.
    connect(m_window.get(), &VideoWindow::closed, this, [this] { leave(); });
    const QString name = m_video.name.translated();
    VideoWindow::Options options;
    options.address = address;
    options.title = name.isEmpty() ? Translation::translate(QStringLiteral("Video is playing")) : name;
    options.hostedOrigin = hostedVideoOrigin;
    // In the application's own data folder, never among the student's documents.
    options.dataFolder = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                             .filePath(QStringLiteral("hosted-video"));
    options.openOutside = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    m_window->open(options);
    QTimer::singleShot(settleMs, this, [this] { settled(); });
}

// The student may have closed the window while it settled; the timer then never starts.
void VideoWebView::settled() {
    if (m_left || !m_window || !m_window->isOpen())
        return;
    m_window->runScript(video_probe::tidyScript, {});
    m_window->runScript(video_probe::pictureInPictureScript, {});
    m_probe.start();
}

void VideoWebView::returnDuration() {
    if (!m_window || !m_window->isOpen() || m_probing || m_left)
        return;
    // Stays set across the asynchronous answers. Each path on which the page stays must clear it
    // again, or all later ticks would return at once.
    m_probing = true;
    // An answer can arrive after the page is destroyed; the QPointer is null by then, where a
    // captured this would dangle.
    QPointer<VideoWebView> self(this);
    m_window->runScript(video_probe::replayScript, [self](std::optional<QString> replay) {
        if (!self || self->m_left)
            return;
        // Asked first, so a finished video is reported as ended and not by its last position.
        if (replay && *replay == u"true") {
            self->ended();
            return;
        }
        self->m_window->runScript(video_probe::progressScript, [self](std::optional<QString> text) {
            if (self && !self->m_left)
                self->progressRead(std::move(text));
        });
    });
}

// m_probing is cleared here only when the text was usable; otherwise the chain goes on and
// shareRead() clears it.
void VideoWebView::progressRead(std::optional<QString> text) {
    if (const std::optional<JsResult> reading = video_probe::progressReading(text)) {
        *m_result = *reading;
        m_probing = false;
        return;
    }
    QPointer<VideoWebView> self(this);
    m_window->runScript(video_probe::shareScript, [self](std::optional<QString> share) {
        if (self && !self->m_left)
            self->shareRead(std::move(share));
    });
}

void VideoWebView::shareRead(std::optional<QString> share) {
    m_probing = false;
    if (const std::optional<JsResult> reading =
            video_probe::shareReading(share, m_video.duration.value_or(QString())))
        *m_result = *reading;
}

// The result must be stored before leave(), which pops the page and so lets open() go on to read
// it.
void VideoWebView::ended() {
    m_probing = false;
    *m_result = JsResult{1, QStringLiteral("00:00:00")};
    leave();
}

// Reached from the back keys, from the window's closed() and from ended(). m_left is set before
// anything closes, so a call arriving meanwhile returns at once.
void VideoWebView::leave() {
    if (m_left)
        return;
    m_left = true;
    m_probe.stop();
    closeWindow();
    // With another page on top, back() would pop that one instead.
    if (engine::navigator().currentPage() == this)
        engine::navigator().back();
}

void VideoWebView::closeWindow() {
    if (!m_window)
        return;
    // Without this, close() would emit closed() and lead back into leave().
    m_window->disconnect(this);
    // The window is closed but not deleted, since one of its own signals or answers may be what
    // led here. The destructor can come here again after leave(), so close() must bear a second
    // call.
    m_window->close();
}
