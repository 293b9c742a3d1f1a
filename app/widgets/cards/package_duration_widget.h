#pragma once

#include <QDateTime>
#include <QFrame>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

class QLabel;
class QTimer;

// The countdown to a package's end: days, hours and minutes, one second less each second. It reads
// the clock once, after its first frame, and stops at zero.
class PackageDurationWidget : public QFrame {
    Q_OBJECT

public:
    PackageDurationWidget(QString expiredAt, bool fromHome, QWidget* parent = nullptr);
    ~PackageDurationWidget() override;

    // The time left from `now` to `expiry` in whole days, hours and minutes (seconds dropped).
    static std::chrono::seconds difference(const QDateTime& now, const QDateTime& expiry);
    // The clock the start value is taken from; the local time when empty.
    static std::function<QDateTime()>& clock();

    std::chrono::seconds duration1() const { return m_duration1; }
    // The shown text, "DD:HH:MM".
    QString shownTime() const;
    // The ticker; null until started and once stopped.
    QTimer* timer1() const { return m_timer1; }

    // One tick: a second less, or the ticker stopped once nothing is left.
    void addTime1();

protected:
    // The red rounded ground (painted: a style sheet would style every cell through Qt's style-sheet
    // style, see card_parts::setTextColour).
    void paintEvent(QPaintEvent*) override;

private:
    void start();
    void startTimer1();
    void reset1();
    void showDuration();

    QString m_expiredAt;
    std::chrono::seconds m_duration1{0};
    std::chrono::seconds m_countdownDuration1{0};
    QPointer<QTimer> m_timer1;
    QLabel* m_time = nullptr;
};
