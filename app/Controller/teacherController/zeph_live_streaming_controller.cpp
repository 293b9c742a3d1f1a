/*
 * Runs the clock of a live stream and closes its video on the server. startCountDown ticks
 * countDown to zero, holds the zero for a pause, then reachZero awaits the caller's start step and
 * startTimer begins counting the elapsed time. m_run ties these steps together: cancelTimers
 * raises it, so a start still being awaited finds its number outdated and starts no timer.
 * stopLiveApi is separate from the timers and leaves them as they are.
 */
#include "Controller/teacherController/zeph_live_streaming_controller.h"

#include "engine/async/detach.h"
#include "engine/async/final_step.h"
#include "engine/overlay/overlays.h"
#include "services/network_service/api_exception.h"
#include "services/network_service/envelope.h"
#include "services/network_service/network_service.h"
#include "utils/translation.h"

#include <QDebug>

#include <QCoro/QCoroTimer>

namespace {

// Stopping comes first because deleteLater only takes effect back in the event loop, and the timer
// could fire again until then.
void cancel(QPointer<QTimer>& timer) {
    if (timer) {
        timer->stop();
        timer->deleteLater(); // it may be the one whose tick runs now
    }
    timer = nullptr;
}

} // namespace

ZephLiveStreamingController::ZephLiveStreamingController() = default;
ZephLiveStreamingController::~ZephLiveStreamingController() = default;

void ZephLiveStreamingController::resetData() {
    elapsedSeconds = 0;
    isPreviewReady = false;
    countDown = 5;
    isStreaming = false;
    cancelTimers();
}

// Stopping timers can't reach a reachZero that is suspended in the start step; the raised m_run
// does that.
void ZephLiveStreamingController::cancelTimers() {
    ++m_run;
    cancel(liveTimer);
    cancel(countDownTimer);
    cancel(m_zeroPause);
}

// Counts on from the present value of countDown, which resetData sets to 5.
void ZephLiveStreamingController::startCountDown(std::function<QCoro::Task<>()> atZero) {
    cancel(countDownTimer);
    cancel(m_zeroPause);
    const int run = m_run;
    countDownTimer = new QTimer(this);
    countDownTimer->setInterval(tick);
    connect(countDownTimer, &QTimer::timeout, this, [this, run, atZero = std::move(atZero)] {
        // From 5 the ticks give 4, 3, 2, 1 and 0; the fifth gets past the check below and begins
        // the pause.
        countDown = countDown.value() - 1;
        if (countDown.value() > 0)
            return;
        cancel(countDownTimer);
        m_zeroPause = new QTimer(this);
        m_zeroPause->setSingleShot(true);
        connect(m_zeroPause, &QTimer::timeout, this, [this, run, atZero] {
            cancel(m_zeroPause);
            engine::detach(this, reachZero(run, atZero));
        });
        m_zeroPause->start(zeroPause);
    });
    countDownTimer->start();
}

// atZero is taken by value so that it lives in this coroutine's frame: if it is a lambda
// coroutine, its captures must outlast the await.
QCoro::Task<> ZephLiveStreamingController::reachZero(int run, std::function<QCoro::Task<>()> atZero) {
    auto self = shared_from_this();
    if (run != m_run)
        co_return;
    // Sets the finished count apart from the 0 shown during the pause.
    countDown = -1;
    try {
        auto started = atZero();
        co_await started;
    } catch (const std::exception& e) {
        qWarning().noquote() << "live stream: the stream did not start:" << e.what();
        co_return;
    }
    // A stop or a reconnect while the stream was starting has its own count.
    if (run == m_run && !isClosed())
        startTimer();
}

// Cancels an earlier timer first, or two would both add to elapsedSeconds. The count goes on from
// its present value; only resetData zeroes it.
void ZephLiveStreamingController::startTimer() {
    cancel(liveTimer);
    isStreaming = true;
    liveTimer = new QTimer(this);
    liveTimer->setInterval(tick);
    connect(liveTimer, &QTimer::timeout, this, [this] {
        elapsedSeconds = elapsedSeconds.value() + 1;
        elapsedText = formatDuration(std::chrono::seconds(elapsedSeconds.value()));
    });
    liveTimer->start();
}

// 3725 seconds give 01:02:05. A negative duration gives 00:00:00, and from 100 hours the first
// part grows to three digits.
QString ZephLiveStreamingController::formatDuration(std::chrono::seconds duration) {
    const qint64 total = qMax<qint64>(0, duration.count());
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return two(total / 3600) + u':' + two(total / 60 % 60) + u':' + two(total % 60);
}

// True means the server closed the video, false that it refused or a close is already running, and
// nullopt that every attempt ended in an exception.
QCoro::Task<std::optional<bool>> ZephLiveStreamingController::stopLiveApi(qint64 videoId) {
    auto self = shared_from_this();
    auto flight = m_closing.enter();
    if (!flight)
        co_return false;
    engine::showBusy();
    const auto ending = engine::finalStep([] { engine::hideBusy(); });
    const QString path =
        QStringLiteral("teacher/courses/elements/close_live_video?video_id=") + QString::number(videoId);
    for (int attempt = 1;; ++attempt) {
        // Carries the exception out of the handler, since co_await is not allowed inside a catch
        // block and the pause comes below.
        std::exception_ptr failure;
        try {
            // One attempt each: a close the server took but whose answer was lost is not sent twice
            // at once, only after a pause.
            auto request = network.getwithTokenOnce(path);
            const ApiResponse reply = co_await request;
            if (!reply)
                co_return false; // the status policy took over, and said so
            if (envelope::succeeded(reply))
                co_return true;
            // The REST client shows the server's message; a refusal without one is said here.
            if (envelope::refusal(reply).isEmpty())
                engine::showSnackBar(
                    Translation::translate(QStringLiteral("The live video could not be closed")));
            qWarning().noquote() << "live stream: the server refused to close live video" << videoId;
            co_return false;
        } catch (const std::exception&) {
            failure = std::current_exception();
        }
        // Attempts count from 1, so closeAttempts is the total, first try included, and no pause
        // follows the last one.
        if (attempt >= closeAttempts) {
            engine::showSnackBar(Translation::translate(failureMessage(failure)));
            qWarning().noquote() << "live stream: closing live video" << videoId << "failed";
            co_return std::nullopt;
        }
        qWarning().noquote() << "live stream: closing live video" << videoId << "failed, trying again";
        auto pause = QCoro::sleepFor(closeRetryDelay);
        co_await pause;
    }
}
