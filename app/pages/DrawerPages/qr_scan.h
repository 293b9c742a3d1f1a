#pragma once

#include <QWidget>

class QLabel;
class QTimer;
class Scanner;

// The page of the route "/QRScan": the scanner under the app bar, for up to 20 seconds; a
// one-second ticker counts them down, and at the last the camera is let go (a picture file can
// still be opened). The back arrow leads to the student home with a fresh stack.
class QRScan : public QWidget {
    Q_OBJECT

public:
    explicit QRScan(QWidget* parent = nullptr);
    ~QRScan() override;

    static constexpr int maxSeconds = 20;
    int elapsedSeconds() const { return m_elapsedSeconds; }
    bool isTimedOut() const { return m_timedOut; }
    bool isTicking() const;
    Scanner* scanner() const { return m_scanner; }

    // One tick of the ticker (it runs them every second).
    void tick();

private:
    void timeOut();

    Scanner* m_scanner;
    QLabel* m_countdown;
    QTimer* m_ticker;
    int m_ticks = 0;
    int m_elapsedSeconds = 0;
    bool m_timedOut = false;
};
