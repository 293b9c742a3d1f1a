/*
 * Encodes pictures as H.264 and sound as AAC and sends them as FLV to an address, on a thread of
 * its own. The push methods leave the newest picture and the waiting sound under a mutex; the
 * thread collects them once per frame period and encodes outside the lock. The picture count is
 * the clock of the stream: timestamps and the amount of sound due both follow from it, so a slow
 * camera repeats its picture and a missing microphone yields silence. Opening is reported once,
 * with success or an error, and `lost` can follow only a success. stop() interrupts blocking
 * network calls and joins the thread.
 */
#include "engine/broadcast/backend/rtmp_sender.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cstring>

namespace engine {

namespace {

QString avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// The libraries' own console lines may name the address; ours say what failed instead.
void quietLibraries() {
    // The log level belongs to the whole process, so setting it once serves every sender.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

struct CodecDeleter {
    // The library's free functions take the address of the pointer in order to null it; here that
    // is the by-value parameter.
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;

// The output and everything it needs, freed however the run ends.
struct Output {
    AVFormatContext* format = nullptr;
    CodecPtr video;
    CodecPtr audio;
    // Both streams belong to `format` and are freed with it.
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* scaler = nullptr;
    bool headerWritten = false;

    ~Output() {
        sws_freeContext(scaler);
        if (format) {
            // The connection has to be closed while the context that points to it still exists.
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

// Cuts a blocking call once the sender stops; while the stream is being closed, only past its
// deadline, so that a stop never waits long for a slow ingest.
struct Interrupt {
    std::atomic<bool>* stop = nullptr;
    std::atomic<bool> closing{false};
    std::atomic<std::chrono::steady_clock::rep> deadline{0};
};

int interrupted(void* opaque) {
    const auto* interrupt = static_cast<const Interrupt*>(opaque);
    // FFmpeg polls this during blocking calls, and a nonzero answer aborts the call. The deadline
    // is held in steady_clock ticks, the same unit as the count compared with it.
    if (interrupt->closing)
        return std::chrono::steady_clock::now().time_since_epoch().count() > interrupt->deadline ? 1 : 0;
    return interrupt->stop->load() ? 1 : 0;
}

// Sends one frame (or the end, for null) and writes what the encoder gives back.
int encodeAndWrite(Output& out, AVCodecContext* codec, AVStream* stream, AVFrame* frame, AVPacket* packet) {
    int status = avcodec_send_frame(codec, frame);
    if (status < 0)
        return status;
    while (true) {
        status = avcodec_receive_packet(codec, packet);
        // Neither is a failure: EAGAIN means the encoder wants another frame first, EOF that it
        // has been drained.
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF)
            return 0;
        if (status < 0)
            return status;
        // The encoder counts in its own time base, while writing the header may have given the
        // stream another. With a stream in milliseconds, picture 45 at 30 frames a second becomes
        // 1500.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // The call takes over the packet's data and leaves the packet blank, ready for the next
        // round.
        status = av_interleaved_write_frame(out.format, packet);
        if (status < 0)
            return status;
    }
}

} // namespace

RtmpSender::RtmpSender(const BroadcastAudioConfig& audio, const BroadcastVideoConfig& video)
    : m_audio(audio)
    , m_video(video) {
    quietLibraries();
}

RtmpSender::~RtmpSender() {
    stop();
}

void RtmpSender::start(const QString& address, Reports reports) {
    // The old thread must be joined before m_stop is lowered, or its loop would carry on;
    // assigning to a std::thread that is still joinable would end the program.
    stop();
    m_stop = false;
    m_thread = std::thread([this, a = address.toStdString(), r = std::move(reports)]() mutable {
        run(std::move(a), std::move(r));
    });
}

// Blocks until run() has returned. It must not be called from inside a report, since reports run
// on the very thread joined here.
void RtmpSender::stop() {
    m_stop = true;
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    // Leftover sound would open the next stream, so it goes; the last picture stays and is shown
    // until a new one comes.
    std::lock_guard lock(m_mutex);
    m_sound.clear();
}

void RtmpSender::pushPicture(const QImage& picture) {
    std::lock_guard lock(m_mutex);
    // Only the newest picture is kept; one the loop did not collect in time is skipped.
    m_picture = picture;
}

void RtmpSender::pushSound(const QByteArray& samples) {
    std::lock_guard lock(m_mutex);
    m_sound.append(samples);
    // Never more than a second behind: older sound is dropped.
    const qsizetype most = qsizetype(m_audio.sampleRate) * m_audio.channels * 2;
    if (m_sound.size() > most)
        m_sound.remove(0, m_sound.size() - most);
}

// Body of the sender's thread. A return before the header is written reports `opened` with false,
// a failure after it reports `lost`, and a stop noticed between pictures ends without a further
// report.
void RtmpSender::run(std::string address, Reports reports) {
    Output out;
    Interrupt interrupt;
    interrupt.stop = &m_stop;
    auto fail = [&](const QString& what, int code) {
        reports.opened(false, what + QStringLiteral(": ") + avError(code));
    };
    int status = avformat_alloc_output_context2(&out.format, nullptr, "flv", nullptr);
    if (status < 0 || !out.format)
        return fail(QStringLiteral("no FLV output"), status);
    // Set before anything touches the network, so that stop() can also cut short a connection
    // attempt.
    out.format->interrupt_callback = {interrupted, &interrupt};

    // Asked for by name because the preset and tune options set below are x264's own.
    const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
    const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!h264 || !aac)
        return reports.opened(false, QStringLiteral("the H.264 or AAC encoder is missing"));

    out.video.reset(avcodec_alloc_context3(h264));
    AVCodecContext* v = out.video.get();
    v->width = m_video.width;
    v->height = m_video.height;
    // One tick is one picture, so a picture's timestamp is simply its index.
    v->time_base = AVRational{1, m_video.fps};
    v->framerate = AVRational{m_video.fps, 1};
    v->pix_fmt = AV_PIX_FMT_YUV420P;
    v->bit_rate = m_video.bitrate;
    // The peak rate equals the average, over a buffer of one second's worth of bits, which keeps
    // bursts small for the uplink.
    v->rc_max_rate = m_video.bitrate;
    v->rc_buffer_size = m_video.bitrate;
    // A key frame at least every two seconds, for example every 60 pictures at 30 a second, bounds
    // how long a joining viewer waits for a decodable picture.
    v->gop_size = m_video.fps * 2;
    // Without B-frames packets leave in display order, and none waits for a later picture.
    v->max_b_frames = 0;
    av_opt_set(v->priv_data, "preset", "veryfast", 0);
    av_opt_set(v->priv_data, "tune", "zerolatency", 0);
    // FLV keeps the codec's setup data apart from the frames. The encoder has to know this before
    // it is opened.
    if (out.format->oformat->flags & AVFMT_GLOBALHEADER)
        v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((status = avcodec_open2(v, h264, nullptr)) < 0)
        return fail(QStringLiteral("the video encoder did not open"), status);

    out.audio.reset(avcodec_alloc_context3(aac));
    AVCodecContext* a = out.audio.get();
    a->sample_fmt = AV_SAMPLE_FMT_FLTP;
    a->sample_rate = m_audio.sampleRate;
    av_channel_layout_default(&a->ch_layout, m_audio.channels);
    a->bit_rate = m_audio.bitrate;
    a->time_base = AVRational{1, m_audio.sampleRate};
    if (out.format->oformat->flags & AVFMT_GLOBALHEADER)
        a->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((status = avcodec_open2(a, aac, nullptr)) < 0)
        return fail(QStringLiteral("the audio encoder did not open"), status);

    out.videoStream = avformat_new_stream(out.format, nullptr);
    out.audioStream = avformat_new_stream(out.format, nullptr);
    if (!out.videoStream || !out.audioStream)
        return reports.opened(false, QStringLiteral("no room for the streams"));
    // Copied after the encoders are open, because opening them is what produces the setup data the
    // header needs.
    avcodec_parameters_from_context(out.videoStream->codecpar, v);
    out.videoStream->time_base = v->time_base;
    avcodec_parameters_from_context(out.audioStream->codecpar, a);
    out.audioStream->time_base = a->time_base;

    if ((status = avio_open2(&out.format->pb, address.c_str(), AVIO_FLAG_WRITE,
                             &out.format->interrupt_callback, nullptr)) < 0)
        return fail(QStringLiteral("the connection did not open"), status);
    if ((status = avformat_write_header(out.format, nullptr)) < 0)
        return fail(QStringLiteral("the ingest refused the stream"), status);
    out.headerWritten = true;
    reports.opened(true, {});

    FramePtr picture(av_frame_alloc());
    picture->format = v->pix_fmt;
    picture->width = v->width;
    picture->height = v->height;
    FramePtr sound(av_frame_alloc());
    sound->format = a->sample_fmt;
    sound->sample_rate = a->sample_rate;
    av_channel_layout_copy(&sound->ch_layout, &a->ch_layout);
    // AAC normally takes 1024 samples a frame; the fallback serves an encoder that states no size.
    sound->nb_samples = a->frame_size > 0 ? a->frame_size : 1024;
    if (av_frame_get_buffer(picture.get(), 0) < 0 || av_frame_get_buffer(sound.get(), 0) < 0)
        return reports.lost(QStringLiteral("out of memory"));
    PacketPtr packet(av_packet_alloc());

    // Time counts from here, so a slow connection does not leave a backlog of pictures to catch up
    // on.
    const auto began = std::chrono::steady_clock::now();
    const auto period = std::chrono::nanoseconds(1000000000LL / m_video.fps);
    int64_t frameIndex = 0;
    int64_t soundSamples = 0;
    QImage source;
    QSize sourceSize;
    QByteArray pending;
    const int channels = m_audio.channels;

    while (!m_stop) {
        {
            std::unique_lock lock(m_mutex);
            // Waits for an absolute moment rather than a fixed pause, so encoding time does not
            // add up: at 30 pictures a second, picture 90 is due about 3 s after the start. A late
            // loop does not wait at all until it has caught up.
            m_wake.wait_until(lock, began + period * frameIndex, [this] { return m_stop.load(); });
            if (m_stop)
                break;
            // With no picture pushed yet `source` stays as it was. Copying a QImage shares its
            // pixels, so the lock is held briefly.
            if (!m_picture.isNull())
                source = m_picture;
            pending.append(m_sound);
            m_sound.clear();
        }
        if (source.isNull()) {
            source = QImage(m_video.width, m_video.height, QImage::Format_RGB32);
            source.fill(Qt::black);
        }
        // Both formats have the 32-bit pixel layout the scaler is told to expect; others are
        // converted.
        if (source.format() != QImage::Format_RGB32 && source.format() != QImage::Format_ARGB32)
            source = source.convertToFormat(QImage::Format_RGB32);
        // The scaler is tied to the source size, so it is rebuilt when that changes, as after a
        // switch to another camera.
        if (source.size() != sourceSize || !out.scaler) {
            sws_freeContext(out.scaler);
            out.scaler = sws_getContext(source.width(), source.height(), AV_PIX_FMT_RGB32, v->width,
                                        v->height, v->pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr);
            sourceSize = source.size();
            if (!out.scaler)
                return reports.lost(QStringLiteral("the picture could not be scaled"));
        }
        // The encoder may still hold the buffer of the previous picture; this gives the frame a
        // fresh one in that case.
        if (av_frame_make_writable(picture.get()) < 0)
            return reports.lost(QStringLiteral("out of memory"));
        const uint8_t* planes[1] = {source.constBits()};
        const int strides[1] = {int(source.bytesPerLine())};
        sws_scale(out.scaler, planes, strides, 0, source.height(), picture->data, picture->linesize);
        picture->pts = frameIndex++;
        if ((status = encodeAndWrite(out, v, out.videoStream, picture.get(), packet.get())) < 0)
            return reports.lost(m_stop ? QString() : avError(status));

        // The sound up to the end of this picture, in the encoder's frames.
        const int64_t soundUpTo = frameIndex * m_audio.sampleRate / m_video.fps;
        while (soundSamples + sound->nb_samples <= soundUpTo) {
            if (av_frame_make_writable(sound.get()) < 0)
                return reports.lost(QStringLiteral("out of memory"));
            // Counts whole samples across all channels. Whatever the microphone has not delivered
            // is filled with zeros below, so sound keeps pace with the pictures.
            const int have = int(std::min<qsizetype>(pending.size() / (2 * channels), sound->nb_samples));
            const auto* in = reinterpret_cast<const int16_t*>(pending.constData());
            for (int c = 0; c < channels; ++c) {
                auto* plane = reinterpret_cast<float*>(sound->data[c]);
                for (int i = 0; i < sound->nb_samples; ++i)
                    plane[i] = i < have ? float(in[i * channels + c]) / 32768.0f : 0.0f;
            }
            pending.remove(0, qsizetype(have) * 2 * channels);
            sound->pts = soundSamples;
            soundSamples += sound->nb_samples;
            if ((status = encodeAndWrite(out, a, out.audioStream, sound.get(), packet.get())) < 0)
                return reports.lost(m_stop ? QString() : avError(status));
        }
    }
    // A stop ends the stream cleanly when the connection takes it within a quarter of a second.
    interrupt.deadline =
        (std::chrono::steady_clock::now() + std::chrono::milliseconds(250)).time_since_epoch().count();
    interrupt.closing = true;
    // A null frame makes the encoder give up what it still holds; both must be drained before the
    // trailer ends the stream. Errors are ignored here, as the stream is ending anyway.
    encodeAndWrite(out, v, out.videoStream, nullptr, packet.get());
    encodeAndWrite(out, a, out.audioStream, nullptr, packet.get());
    av_write_trailer(out.format);
}

} // namespace engine
