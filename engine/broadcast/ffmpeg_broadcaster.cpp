/*
 * Runs the picture source, the microphone and the sender as one broadcast. Pictures go both to the
 * sender and, through the picture signal, to the preview views; sound goes to the sender alone. A
 * start waits on a StartWaiter until the sender's report, queued back from its thread, or a stop
 * settles it. Starts and stops raise m_run, so a report from an earlier run is dropped. Until
 * initialize has run there is no picture source and no microphone, and the calls that need them
 * skip them.
 */
#include "engine/broadcast/ffmpeg_broadcaster.h"

#include "engine/broadcast/picture_sources.h"

#include <QCameraDevice>
#include <QDebug>
#include <QMediaDevices>
#include <QPainter>
#include <QWidget>

#include <QCoro/QCoroSignal>

namespace engine {

// The outcome of one start, kept apart from the broadcaster so that a start still ends (as
// stopped) when the broadcaster goes first.
class StartWaiter : public QObject {
    Q_OBJECT

public:
    bool ok = false;
    QString error;
    void finish(bool success, const QString& why) {
        ok = success;
        error = why;
        emit done();
    }

signals:
    void done();
};

namespace {

// The newest picture, filling the view (cut at the sides or the top, never stretched).
class PreviewView : public QWidget {
public:
    explicit PreviewView(QWidget* parent)
        : QWidget(parent) {
        // Qt then skips clearing the background, so paintEvent has to cover the whole view itself;
        // the black fill does so even before the first picture.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void showPicture(const QImage& picture) {
        m_picture = picture;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (m_picture.isNull())
            return;
        // Scaled until it covers the view on both axes, then centred. A 1280x720 picture in a
        // 360x360 view becomes 640x360 at x = -140, so 140 pixels are cut at each side.
        const QSize size = m_picture.size().scaled(this->size(), Qt::KeepAspectRatioByExpanding);
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_picture);
    }

private:
    QImage m_picture;
};

} // namespace

FfmpegBroadcaster::FfmpegBroadcaster(const BroadcastAudioConfig& audio, const BroadcastVideoConfig& video,
                                     QObject* parent)
    : Broadcaster(parent)
    , m_audio(audio)
    , m_video(video)
    , m_sender(audio, video) {}

// Ends the sender's thread while the members still exist, because its reports capture this object.
FfmpegBroadcaster::~FfmpegBroadcaster() {
    stop();
}

QCoro::Task<> FfmpegBroadcaster::initialize() {
    // A second call returns here, so the source is chosen once and the signals are not connected
    // twice.
    if (m_pictures)
        co_return;
    m_testPicture = QMediaDevices::videoInputs().isEmpty();
    if (m_testPicture)
        m_pictures = std::make_unique<TestPicture>(m_video);
    else
        m_pictures = std::make_unique<CameraPicture>();
    // Applies a position that was set before the source existed.
    m_pictures->setPosition(m_position);
    connect(m_pictures.get(), &PictureSource::picture, this, [this](const QImage& image) {
        m_sender.pushPicture(image);
        emit picture(image);
    });
    m_sound = std::make_unique<MicrophoneSound>(m_audio);
    connect(m_sound.get(), &MicrophoneSound::sound, this,
            [this](const QByteArray& samples) { m_sender.pushSound(samples); });
    qInfo().noquote() << "live stream: pictures from"
                      << (m_testPicture ? "the generated test picture" : "the camera");
}

void FfmpegBroadcaster::setCameraPosition(CameraPosition position) {
    m_position = position;
    if (m_pictures)
        m_pictures->setPosition(position);
}

void FfmpegBroadcaster::startPreview() {
    if (m_pictures)
        m_pictures->start();
}

void FfmpegBroadcaster::stopPreview() {
    // The stream goes on from the pictures it has while it runs; the camera stops with it.
    if (m_pictures && !m_streaming && !m_pending)
        m_pictures->stop();
}

QCoro::Task<> FfmpegBroadcaster::startStreaming(QString link, QString key) {
    const std::optional<QString> address = ingestAddress(link, key);
    if (!address)
        throw BroadcastError("the ingest address is not an rtmp:// or rtmps:// address with a usable key");
    // Comes after the address check, so a refused address leaves a running stream alone. With
    // m_run at 0, the stop makes it 1 and this start takes 2; the next start takes 4, and late
    // reports carrying 2 no longer match.
    stopStreaming();
    m_host = ingestHostForLog(*address);
    const int run = ++m_run;
    auto waiter = std::make_unique<StartWaiter>();
    m_pending = waiter.get();
    QPointer<FfmpegBroadcaster> self(this);
    RtmpSender::Reports reports;
    // The sender's thread ends before this object does, so its reports may name it.
    reports.opened = [this, run](bool ok, QString error) {
        // Queued to the UI thread, where m_run, m_pending and m_streaming are used without a lock.
        QMetaObject::invokeMethod(
            this, [this, run, ok, error] { opened(run, ok, error); }, Qt::QueuedConnection);
    };
    reports.lost = [this, run](QString error) {
        QMetaObject::invokeMethod(
            this, [this, run, error] { lost(run, error); }, Qt::QueuedConnection);
    };
    if (m_pictures)
        m_pictures->start();
    if (m_sound)
        m_sound->start();
    m_sender.start(*address, std::move(reports));
    qInfo().noquote() << "live stream: connecting to" << m_host;

    auto done = qCoro(waiter.get(), &StartWaiter::done);
    co_await done;
    // The broadcaster may have gone during the wait. The waiter belongs to this coroutine, so it
    // can be read without a check, unlike the members behind self.
    if (!waiter->ok)
        throw BroadcastError(waiter->error.toStdString());
    if (self)
        qInfo().noquote() << "live stream: on air at" << self->m_host;
}

void FfmpegBroadcaster::opened(int run, bool ok, const QString& error) {
    if (run != m_run || !m_pending)
        return;
    m_streaming = ok;
    if (!ok)
        qWarning().noquote() << "live stream: could not start at" << m_host << "-" << error;
    // m_pending is cleared before finish, whose signal may resume the start at once; code that
    // runs from there finds the state settled.
    const QPointer<StartWaiter> waiter = m_pending;
    m_pending = nullptr;
    waiter->finish(ok, error);
}

void FfmpegBroadcaster::lost(int run, const QString& error) {
    if (run != m_run || !m_streaming)
        return;
    m_streaming = false;
    qWarning().noquote() << "live stream: lost the connection to" << m_host << "-" << error;
    // The sender is stopped here on the UI thread, not from within the thread that reported the
    // loss. The pictures keep running, so the preview goes on.
    m_sender.stop();
    if (m_sound)
        m_sound->stop();
    emit disconnected();
}

void FfmpegBroadcaster::abandonStart() {
    if (!m_pending)
        return;
    // The start ends on a later turn, never inside the stop that ended it.
    QPointer<StartWaiter> waiter = m_pending;
    m_pending = nullptr;
    // Posted to the waiter and not to this object, so the answer still arrives when the destructor
    // is what abandoned the start.
    QMetaObject::invokeMethod(
        waiter, [waiter] { waiter->finish(false, QStringLiteral("stopped while connecting")); },
        Qt::QueuedConnection);
}

void FfmpegBroadcaster::stopStreaming() {
    ++m_run; // reports of the run that ends are not heard
    abandonStart();
    m_sender.stop();
    if (m_sound)
        m_sound->stop();
    // m_streaming still holds its old value here, so stopping with nothing on air logs nothing.
    if (m_streaming)
        qInfo().noquote() << "live stream: stopped at" << m_host;
    m_streaming = false;
}

void FfmpegBroadcaster::stop() {
    stopStreaming();
    if (m_pictures)
        m_pictures->stop();
}

void FfmpegBroadcaster::switchCamera() {
    if (m_pictures)
        m_pictures->switchCamera();
}

QWidget* FfmpegBroadcaster::createPreview(QWidget* parent) {
    auto* view = new PreviewView(parent);
    // The view is the receiver, so the connection ends when its parent deletes it.
    connect(this, &FfmpegBroadcaster::picture, view, &PreviewView::showPicture);
    return view;
}

} // namespace engine

#include "ffmpeg_broadcaster.moc"
