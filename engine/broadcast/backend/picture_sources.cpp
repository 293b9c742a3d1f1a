/*
 * Produces the raw material of a broadcast: pictures, from a timer-driven drawing or a camera, and
 * microphone samples. The two picture sources share one interface and emit `picture` while
 * started, so their user need not know which one it has. The camera source keeps one capture
 * session and sink for its lifetime and swaps the camera inside it, carrying the running state
 * over. The microphone opens its device on start and releases it on stop; when it cannot open, it
 * stays silent and a later start tries again.
 */
#include "engine/broadcast/backend/picture_sources.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPainter>
#include <QTime>
#include <QVideoFrame>
#include <QVideoSink>

namespace engine {

TestPicture::TestPicture(const BroadcastVideoConfig& video, QObject* parent)
    : PictureSource(parent)
    , m_video(video) {
    // Whole milliseconds: 30 frames a second gives 33 ms. qMax keeps a rate of zero from dividing
    // by zero.
    m_timer.setInterval(1000 / qMax(1, video.fps));
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { emit picture(draw(m_clock.elapsed())); });
}

void TestPicture::start() {
    // The clock is started once and runs on through a stop, so after a pause the bars stand where
    // the elapsed time puts them.
    if (!m_clock.isValid())
        m_clock.start();
    m_timer.start();
}

void TestPicture::stop() {
    m_timer.stop();
}

void TestPicture::switchCamera() {
    m_position = m_position == CameraPosition::Front ? CameraPosition::Back : CameraPosition::Front;
}

QImage TestPicture::draw(qint64 elapsedMs) const {
    static const QColor bars[] = {Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue};
    constexpr int barCount = int(std::size(bars));
    QImage image(m_video.width, m_video.height, QImage::Format_RGB32);
    QPainter painter(&image);
    // Rounded up so that seven bars cover the width: 1280 pixels give 183 a bar, 1281 together.
    const int barWidth = (m_video.width + barCount - 1) / barCount;
    // The bars move one picture width every seven seconds; the back camera's run the other way.
    int shift = int(elapsedMs * m_video.width / 7000 % m_video.width);
    if (m_position == CameraPosition::Back)
        shift = m_video.width - shift;
    // The shift is split into a part within one bar, which moves x, and whole bars, which turn the
    // colour index. At 1280 pixels and 3500 ms the shift is 640, that is 3 bars and 91 pixels: bar
    // 0 starts at 91 with colour (0 - 3 + 14) % 7 = 4. Bar -1 fills the gap at the left edge, and
    // adding twice the bar count keeps the index from going negative.
    for (int i = -1; i <= barCount; ++i) {
        const int x = i * barWidth + shift % barWidth;
        painter.fillRect(x, 0, barWidth, m_video.height * 3 / 4,
                         bars[(i - shift / barWidth + 2 * barCount) % barCount]);
    }
    painter.fillRect(0, m_video.height * 3 / 4, m_video.width, m_video.height / 4, QColor(20, 20, 30));
    QFont font = painter.font();
    font.setPixelSize(m_video.height / 10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QRect band(0, m_video.height * 3 / 4, m_video.width, m_video.height / 4);
    const QString clock = QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    painter.drawText(band, Qt::AlignCenter,
                     QStringLiteral("%1   #%2").arg(clock).arg(++m_frames, 6, 10, QLatin1Char('0')));
    return image;
}

CameraPicture::CameraPicture(QObject* parent)
    : PictureSource(parent)
    , m_session(std::make_unique<QMediaCaptureSession>())
    , m_sink(std::make_unique<QVideoSink>()) {
    m_session->setVideoSink(m_sink.get());
    connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        // A frame still delivered after stop() is dropped here.
        if (m_running && frame.isValid())
            emit picture(frame.toImage());
    });
    // Starts with the first device, so there is a camera even if setPosition() finds no match.
    useDevice(0);
}

CameraPicture::~CameraPicture() {
    stop();
}

void CameraPicture::useDevice(int index) {
    const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
    if (devices.isEmpty())
        return;
    // Wraps around in both directions: with two devices, index 2 gives 0 and -1 gives 1.
    m_device = (index % devices.size() + devices.size()) % devices.size();
    // The new camera object starts out stopped, so a switch in mid-stream has to start it again.
    const bool running = m_running;
    m_camera = std::make_unique<QCamera>(devices.at(m_device));
    m_session->setCamera(m_camera.get());
    if (running)
        m_camera->start();
}

void CameraPicture::start() {
    m_running = true;
    if (m_camera)
        m_camera->start();
}

void CameraPicture::stop() {
    m_running = false;
    if (m_camera)
        m_camera->stop();
}

void CameraPicture::setPosition(CameraPosition position) {
    const auto wanted =
        position == CameraPosition::Front ? QCameraDevice::FrontFace : QCameraDevice::BackFace;
    const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
    // The first device facing the wanted way is used, and it is not reopened if it is the current
    // one. When no device reports that position, the current camera stays.
    for (int i = 0; i < devices.size(); ++i) {
        if (devices.at(i).position() == wanted) {
            if (i != m_device || !m_camera)
                useDevice(i);
            return;
        }
    }
}

void CameraPicture::switchCamera() {
    if (QMediaDevices::videoInputs().size() > 1)
        useDevice(m_device + 1);
}

MicrophoneSound::MicrophoneSound(const BroadcastAudioConfig& audio, QObject* parent)
    : QObject(parent)
    , m_audio(audio) {}

MicrophoneSound::~MicrophoneSound() {
    stop();
}

void MicrophoneSound::start() {
    if (m_source)
        return;
    const QAudioDevice input = QMediaDevices::defaultAudioInput();
    if (input.isNull())
        return;
    QAudioFormat format;
    format.setSampleRate(m_audio.sampleRate);
    format.setChannelCount(m_audio.channels);
    format.setSampleFormat(QAudioFormat::Int16);
    // Nothing here converts samples, so a device that cannot deliver exactly this format is left
    // unused.
    if (!input.isFormatSupported(format))
        return;
    m_source = std::make_unique<QAudioSource>(input, format);
    m_device = m_source->start();
    if (!m_device) {
        // Cleared so that the next start() does not take the failed source for a running one.
        m_source.reset();
        return;
    }
    connect(m_device, &QIODevice::readyRead, this, [this] {
        if (m_device)
            emit sound(m_device->readAll());
    });
}

void MicrophoneSound::stop() {
    if (!m_source)
        return;
    // The audio source owns this device. Forgetting it first makes the readyRead handler skip its
    // read while the source stops, and leaves no dangling pointer after the reset.
    m_device = nullptr;
    m_source->stop();
    m_source.reset();
}

} // namespace engine
