/*
 * Turns method calls into byte messages on a named messenger channel and the byte replies back
 * into results. The callback form, invokeMethod, is the base: both coroutine forms suspend in an
 * awaiter that calls it and are resumed from its callback, one of them racing a timer. On the
 * receiving side, setMethodCallHandler wraps a handler so that it sees decoded calls and its
 * results go back encoded.
 */
#include "engine/channel/method_channel.h"

#include <QTimer>

#include <utility>

namespace engine {

namespace {

struct ResultAwaiter {
    const MethodChannel* channel;
    QString method;
    QVariant arguments;
    MethodResult result;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        // The messenger answers every call exactly once, so the frame is always resumed.
        channel->invokeMethod(method, arguments, [this, handle](const MethodResult& r) {
            // Stored before the resume, because await_resume reads it inside handle.resume().
            result = r;
            handle.resume();
        });
    }
    MethodResult await_resume() { return std::move(result); }
};

// Resumes with whichever comes first, the reply or the end of the time-out.
struct TimedResultAwaiter {
    // Owned by both callbacks together: whichever comes second may run when the coroutine frame,
    // and the awaiter in it, are gone, so the callbacks capture this state and not `this`.
    struct State {
        std::coroutine_handle<> handle;
        std::optional<MethodResult> result;
        bool resumed = false;
    };
    const MethodChannel* channel;
    QString method;
    QVariant arguments;
    std::chrono::milliseconds timeout;
    std::shared_ptr<State> state = std::make_shared<State>();

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        state->handle = handle;
        channel->invokeMethod(method, arguments, [s = state](const MethodResult& r) {
            // The first to set the flag resumes the frame, the other does nothing. With a time-out
            // of 100 ms and a reply after 150 ms, the timer resumes with `result` still empty and
            // the reply returns here.
            if (std::exchange(s->resumed, true))
                return;
            s->result = r;
            s->handle.resume();
        });
        QTimer::singleShot(timeout, [s = state] {
            if (!std::exchange(s->resumed, true))
                s->handle.resume();
        });
    }
    std::optional<MethodResult> await_resume() { return std::move(state->result); }
};

} // namespace

MethodChannel::MethodChannel(QString name, BinaryMessenger* messenger)
    : m_name(std::move(name))
    , m_messenger(messenger) {}

void MethodChannel::invokeMethod(const QString& method, const QVariant& arguments,
                                 MethodResultCallback onResult) const {
    m_messenger->send(m_name, MethodCodec::encodeCall({method, arguments}),
                      [onResult = std::move(onResult)](const QByteArray& reply) {
                          // A caller without a callback is allowed; its reply is then not even
                          // decoded.
                          if (onResult)
                              onResult(MethodCodec::decodeResult(reply));
                      });
}

QCoro::Task<MethodResult> MethodChannel::invoke(QString method, QVariant arguments) const {
    // A named awaiter: GCC 12 may destroy a temporary awaiter twice across a suspension.
    ResultAwaiter awaiter{this, std::move(method), std::move(arguments), {}};
    co_return co_await awaiter;
}

QCoro::Task<std::optional<MethodResult>> MethodChannel::invoke(QString method, QVariant arguments,
                                                               std::chrono::milliseconds timeout) const {
    TimedResultAwaiter awaiter{this, std::move(method), std::move(arguments), timeout};
    co_return co_await awaiter;
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) const {
    if (!handler) {
        m_messenger->setMessageHandler(m_name, {});
        return;
    }
    m_messenger->setMessageHandler(m_name, [handler = std::move(handler)](const QByteArray& message,
                                                                          BinaryReply reply) {
        const auto call = MethodCodec::decodeCall(message);
        if (!call) {
            // Answered here, so the handler never sees a message it could not read.
            reply(MethodCodec::encodeResult(
                MethodResult::error(QStringLiteral("bad-call"), QStringLiteral("unreadable method call"))));
            return;
        }
        // `reply` is captured by copy, so the handler may keep the callback and answer after this
        // function has returned.
        handler(*call, [reply](const MethodResult& result) { reply(MethodCodec::encodeResult(result)); });
    });
}

} // namespace engine
