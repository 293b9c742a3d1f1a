#pragma once

#include <QWidget>

#include <chrono>
#include <optional>

class QTimer;

// The coins-won dialog: a gift and "Congratulations, you have won N coins". After `shownFor` it
// closes itself (only while it is the top entry) and opens the profile step after `profileStep`
// (1 to 3: the next step, 4: back to the profile page, 0 or anything else: nothing). Closed
// earlier, its timer goes with it and nothing follows.
class GiftPopUp : public QWidget {
    Q_OBJECT
public:
    GiftPopUp(std::optional<qint64> coinsWon, int profileStep, QWidget* parent = nullptr);

    static std::chrono::milliseconds& shownFor();
    // What the dialog says.
    static QString textFor(std::optional<qint64> coinsWon);
    int profileStep() const { return m_profileStep; }
    // True until its time is up.
    bool waiting() const;

private:
    void timeIsUp();

    int m_profileStep;
    QTimer* m_timer;
};
