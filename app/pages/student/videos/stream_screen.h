#pragma once

#include "engine/broadcast/broadcaster.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class CountDownWidget;
class QAbstractButton;
class QLabel;
class ZephLiveStreamingController;

// The live broadcast of a lecture: the camera preview, a count-down from 5, then the stream to the
// ingest address with the stream key, with the live badge and the time on air; the stop button and
// the back keys ask first, and a lost stream offers to reconnect. However the page is left (its stop,
// the page removed), the camera, the stream and the timers stop and the server is told once that the
// live video has ended.
class StreamScreen : public QWidget {
    Q_OBJECT

public:
    StreamScreen(QString rtmpLink, QString streamKey, qint64 videoId, QWidget* parent = nullptr);
    ~StreamScreen() override;

    // Stops the broadcast, tells the server and closes the page; a close that failed leaves the page
    // open for another stop. A second call while one runs does nothing.
    void stopStreaming();
    [[nodiscard]] QCoro::Task<> stopStreamingTask();
    // The stop confirmation and the disconnection sheet.
    void showConfirmStopStreaming();
    void showDisconnectionBackDrop();

    engine::Broadcaster* broadcaster() const { return _controller.get(); }
    QAbstractButton* stopButton() const { return m_stop; }
    QAbstractButton* switchCameraButton() const { return m_switch; }
    QWidget* liveBadge() const { return m_badge; }
    QLabel* elapsedLabel() const { return m_elapsed; }
    QWidget* elapsedRow() const { return m_elapsedRow; }
    CountDownWidget* countDownView() const { return m_countDown; }
    QWidget* preview() const { return m_preview; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void buildView();
    void layOut();
    void open();
    [[nodiscard]] QCoro::Task<> prepare();
    void countDownLater();
    // What the count-down runs at zero: the stream to `link` with `key`.
    [[nodiscard]] static QCoro::Task<>
    startStream(QPointer<StreamScreen> page, engine::Broadcaster* broadcaster, QString link, QString key);
    void onDisconnected();
    void reconnect();
    void stopBroadcaster();
    void tellServerOnLeaving();

    QString rtmpLink;
    QString streamKey;
    qint64 videoId;
    std::unique_ptr<engine::Broadcaster> _controller;
    std::shared_ptr<ZephLiveStreamingController> liveController;
    // A stop, a reconnect or a disconnection is being handled: a disconnection now shows nothing.
    bool disconnectHandled = false;
    bool m_stopping = false;
    // A close request was sent (or is on its way) for this page.
    bool m_closeSent = false;
    QTimer m_countDownDelay; // the second between the preview and the count-down

    QWidget* m_previewHolder = nullptr;
    QWidget* m_preview = nullptr;
    QWidget* m_badge = nullptr;
    QWidget* m_elapsedRow = nullptr;
    QLabel* m_elapsed = nullptr;
    QWidget* m_bar = nullptr;
    QAbstractButton* m_stop = nullptr;
    QAbstractButton* m_switch = nullptr;
    CountDownWidget* m_countDown = nullptr;
    QPointer<QWidget> m_disconnectionSheet;
};

// The sheet of a lost stream: "Reconnect", and "Stop Streaming", which stops at once.
class StreamDisconnectionSheet : public QWidget {
    Q_OBJECT

public:
    StreamDisconnectionSheet(std::function<void()> onReconnect, std::function<void()> onStop,
                             QWidget* parent = nullptr);
    QAbstractButton* reconnectButton() const { return m_reconnect; }
    QAbstractButton* stopButton() const { return m_stop; }

private:
    QAbstractButton* m_reconnect;
    QAbstractButton* m_stop;
};

// The stop confirmation: "OK" closes the sheet and stops, "Cancel" closes it.
class StopStreamingSheet : public QWidget {
    Q_OBJECT

public:
    explicit StopStreamingSheet(std::function<void()> onStop, QWidget* parent = nullptr);
    QAbstractButton* okButton() const { return m_ok; }
    QAbstractButton* cancelButton() const { return m_cancel; }

private:
    QAbstractButton* m_ok;
    QAbstractButton* m_cancel;
};
