#pragma once

#include "Controller/sending_controller.h"
#include "engine/async/in_flight.h"

#include <QPointer>
#include <QProperty>
#include <QString>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>

// The counters of a live broadcast: the count-down before the stream starts and the time on air.
// One for the process, registered by the splash sequence; each broadcast starts with resetData().
class ZephLiveStreamingController : public SendingController {
    Q_OBJECT

public:
    ZephLiveStreamingController();
    ~ZephLiveStreamingController() override;

    // Seconds since the stream started.
    QProperty<int> elapsedSeconds{0};
    // The camera preview runs, and the page shows it.
    QProperty<bool> isPreviewReady{false};
    // The one-second elapsed-time ticker; none while it does not run.
    QPointer<QTimer> liveTimer;
    // elapsedSeconds as "hh:mm:ss".
    QProperty<QString> elapsedText;
    // The number the count-down shows; -1 once it is over.
    QProperty<int> countDown{5};
    // The one-second count-down ticker; none while it does not run.
    QPointer<QTimer> countDownTimer;
    // The elapsed-time ticker runs: the page shows the live badge and the elapsed time.
    QProperty<bool> isStreaming{false};

    // The ticks of both timers, the pause at zero and the wait between two close attempts; tests
    // shorten them.
    std::chrono::milliseconds tick{1000};
    std::chrono::milliseconds zeroPause{500};
    std::chrono::milliseconds closeRetryDelay{2000};
    // Attempts of a close that got no answer (a lost connection, a time-out).
    int closeAttempts = 3;

    // Back to the start of a broadcast: counters at their first values, both timers and a pending
    // start cancelled.
    void resetData();
    // Counts down from countDown to 0 at one tick a second; half a second after 0 the count-down
    // ends (-1), `atZero` runs and is awaited, and then startTimer(). A resetData() before that
    // cancels the rest; `atZero` failing leaves the ticker stopped.
    void startCountDown(std::function<QCoro::Task<>()> atZero);
    // The elapsed-time ticker.
    void startTimer();
    // Cancels both timers and a pending start (the pause at zero, a stream being started), leaving
    // the counters as they are.
    void cancelTimers();
    // Whole hours (not wrapping at 24), minutes and seconds, each at least two digits: "01:01:01".
    static QString formatDuration(std::chrono::seconds duration);

    // Tells the server that the live video has ended, under the busy overlay, in one attempt per
    // try: a refusal is reported (the server's message, or ours when it gave none) and not tried
    // again; a request that got no answer is tried again up to closeAttempts times, and after the
    // last one reported with a snack bar, and answered with nothing. True when the server took it;
    // false for a refusal, a reply the status policy took over, and a second call while one runs.
    [[nodiscard]] QCoro::Task<std::optional<bool>> stopLiveApi(qint64 videoId);

private:
    [[nodiscard]] QCoro::Task<> reachZero(int run, std::function<QCoro::Task<>()> atZero);

    QPointer<QTimer> m_zeroPause;
    // Raised by every resetData(): a count-down of an earlier run does nothing more.
    int m_run = 0;
    engine::InFlight m_closing;
};
