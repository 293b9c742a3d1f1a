#pragma once

#include "models/js_result.h"
#include "models/lecture_details.h"

#include <QTimer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class VideoWindow;

// The page the main window shows while a hosted video plays in its own window: it opens the window,
// tidies the player, probes it once a second for its end and the time watched, and hands the last
// reading back once it has left. Leaving the page, however it is left, closes the window: nothing
// plays on behind it.
class VideoWebView : public QWidget {
    Q_OBJECT

public:
    VideoWebView(QString address, models::lecture_details::Video video, QWidget* parent = nullptr);
    ~VideoWebView() override;

    // Pushes the page over the current one; completes with the last reading once the page has left
    // (none when the window saw nothing), however it left.
    [[nodiscard]] static QCoro::Task<std::optional<JsResult>> open(QString address,
                                                                   models::lecture_details::Video video);

    const std::optional<JsResult>& currentResult() const { return *m_result; }
    VideoWindow* window() const { return m_window.get(); }
    // One probe of the player; a tick while one runs does nothing, so readings never go backwards.
    void returnDuration();
    // How long the window settles before it is tidied and probed, and the probe's period; the tests
    // shorten both.
    static inline int settleMs = 2000;
    static inline int probeMs = 1000;

private:
    void start();
    void settled();
    void progressRead(std::optional<QString> text);
    void shareRead(std::optional<QString> share);
    void ended();
    void leave();
    void closeWindow();

    QString m_address;
    models::lecture_details::Video m_video;
    std::unique_ptr<VideoWindow> m_window;
    // Shared with open(), which reads it after the page is gone.
    std::shared_ptr<std::optional<JsResult>> m_result = std::make_shared<std::optional<JsResult>>();
    QTimer m_probe;
    bool m_probing = false;
    bool m_left = false;
};
