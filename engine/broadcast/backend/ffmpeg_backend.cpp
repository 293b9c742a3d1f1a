/*
 * Joins a picture source and the microphone to an RtmpSender, and shows the same pictures in
 * preview widgets. Pictures and sound reach the sender through signals connected in initialize(),
 * whether or not a stream runs. The sender answers from its own thread; its reports are queued
 * back to this object's thread and carry the number of the run they belong to. A start or a stop
 * changes that number, so a late report of an earlier run is ignored. A start's callback is moved
 * out of m_opened before it is used, which keeps it to one answer.
 */
#include "engine/broadcast/backend/ffmpeg_backend.h"

#include "engine/broadcast/backend/picture_sources.h"

#include <QCameraDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace engine {

namespace {

// The newest picture, whole and as large as the view allows (never cut, never stretched): the
// teacher sees all that is sent.
class PreviewView : public QWidget {
public:
    explicit PreviewView(QWidget* parent)
        : QWidget(parent) {
        // paintEvent fills the whole widget itself, so Qt need not clear the background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void showPicture(const QImage& picture) {
        m_picture = picture;
        // Several pictures that arrive before the next paint cost one paint, of the newest.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (m_picture.isNull())
            return;
        // A 1280x720 picture in an 800x800 view becomes 800x450, placed 175 pixels down with black
        // above and below.
        const QSize size = m_picture.size().scaled(this->size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_picture);
    }

private:
    QImage m_picture;
};

} // namespace

FfmpegBackend::FfmpegBackend(const BroadcastAudioConfig& audio, const BroadcastVideoConfig& video)
    : m_audio(audio)
    , m_video(video)
    , m_sender(audio, video) {}

FfmpegBackend::~FfmpegBackend() {
    stop();
}

void FfmpegBackend::initialize() {
    // A second call changes nothing: the choice between camera and test picture is made once and
    // kept.
    if (m_pictures)
        return;
    m_testPicture = QMediaDevices::videoInputs().isEmpty();
    if (m_testPicture)
        m_pictures = std::make_unique<TestPicture>(m_video);
    else
        m_pictures = std::make_unique<CameraPicture>();
    // A position set before initialize() was only remembered; it takes effect here.
    m_pictures->setPosition(m_position);
    connect(m_pictures.get(), &PictureSource::picture, this, [this](const QImage& image) {
        m_sender.pushPicture(image);
        emit picture(image);
    });
    m_sound = std::make_unique<MicrophoneSound>(m_audio);
    connect(m_sound.get(), &MicrophoneSound::sound, this,
            [this](const QByteArray& samples) { m_sender.pushSound(samples); });
}

void FfmpegBackend::setCameraPosition(CameraPosition position) {
    m_position = position;
    if (m_pictures)
        m_pictures->setPosition(position);
}

void FfmpegBackend::startPreview() {
    if (m_pictures)
        m_pictures->start();
}

void FfmpegBackend::stopPreview() {
    // The stream goes on from the pictures it has while it runs; the camera stops with it.
    if (m_pictures && !m_streaming && !m_opened)
        m_pictures->stop();
}

void FfmpegBackend::startStreaming(const QString& address, std::function<void(bool, QString)> opened) {
    // Ends the previous run first, which also answers a start still waiting. Since stopStreaming()
    // raises m_run too, the first start gets run 2 and the next one 4, and the 3 between them
    // belongs to no stream.
    stopStreaming();
    const int run = ++m_run;
    m_opened = std::move(opened);
    RtmpSender::Reports reports;
    // The sender's thread ends before this object does, so its reports may name it.
    reports.opened = [this, run](bool ok, QString error) {
        // Queued rather than called directly, so m_run, m_opened and m_streaming are touched on
        // this object's thread alone and the sender's thread never waits for it.
        QMetaObject::invokeMethod(
            this, [this, run, ok, error] { this->opened(run, ok, error); }, Qt::QueuedConnection);
    };
    reports.lost = [this, run](QString error) {
        QMetaObject::invokeMethod(
            this, [this, run, error] { lost(run, error); }, Qt::QueuedConnection);
    };
    // Without initialize() there is neither source, and the sender then sends black pictures and
    // silence.
    if (m_pictures)
        m_pictures->start();
    if (m_sound)
        m_sound->start();
    m_sender.start(address, std::move(reports));
}

void FfmpegBackend::opened(int run, bool ok, const QString& error) {
    if (run != m_run || !m_opened)
        return;
    m_streaming = ok;
    // Moved out before the call, because the callback may itself start or stop a stream and so set
    // m_opened anew. The explicit null is needed: a moved-from std::function has no specified
    // content.
    auto report = std::move(m_opened);
    m_opened = nullptr;
    report(ok, error);
}

void FfmpegBackend::lost(int run, const QString& error) {
    if (run != m_run || !m_streaming)
        return;
    m_streaming = false;
    // The sender's loop has already ended; this joins its thread and drops leftover sound.
    m_sender.stop();
    if (m_sound)
        m_sound->stop();
    if (onLost)
        onLost(error);
}

void FfmpegBackend::abandonStart() {
    if (!m_opened)
        return;
    // The start ends on a later turn, never inside the stop that ended it, and even once this
    // object is gone.
    auto report = std::move(m_opened);
    m_opened = nullptr;
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [report] { report(false, QStringLiteral("stopped while connecting")); });
}

void FfmpegBackend::stopStreaming() {
    ++m_run; // reports of the run that ends are not heard
    abandonStart();
    m_sender.stop();
    if (m_sound)
        m_sound->stop();
    m_streaming = false;
}

void FfmpegBackend::stop() {
    stopStreaming();
    if (m_pictures)
        m_pictures->stop();
}

void FfmpegBackend::switchCamera() {
    if (m_pictures)
        m_pictures->switchCamera();
}

QWidget* FfmpegBackend::createPreview(QWidget* parent) {
    auto* view = new PreviewView(parent);
    // With the view as receiver, Qt drops the connection when the view is destroyed.
    connect(this, &FfmpegBackend::picture, view, &PreviewView::showPicture);
    return view;
}

} // namespace engine

// C linkage and default visibility keep the symbol findable by its plain name in a shared library.
// The caller owns the returned object and must call initialize() before it gives pictures or
// sound.
extern "C" __attribute__((visibility("default"))) engine::BroadcastBackend*
vaskBroadcastBackend(const engine::BroadcastAudioConfig& audio, const engine::BroadcastVideoConfig& video) {
    return new engine::FfmpegBackend(audio, video);
}
