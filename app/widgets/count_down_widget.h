#pragma once

#include <QWidget>

#include <memory>

class ZephLiveStreamingController;

// The count-down before a live broadcast, over the whole page: while the controller's countDown is
// 0 or more, its number centred in bold white figures a quarter of the screen width high, outlined
// in black; nothing once it is below 0. Clicks go through to the page below.
class CountDownWidget : public QWidget {
    Q_OBJECT

public:
    explicit CountDownWidget(std::shared_ptr<ZephLiveStreamingController> controller,
                             QWidget* parent = nullptr);
    ~CountDownWidget() override;

    // The number shown; empty while nothing is.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::shared_ptr<ZephLiveStreamingController> m_controller;
    int m_shown = -1;
};
