#pragma once

#include <QWidget>

#include <QCoro/QCoroTask>

class QAbstractButton;

// Stores what both key-value stores hold, then ends the process with exit code 0. The one way the
// application quits.
[[nodiscard]] QCoro::Task<> quitApplication();

// The quit confirmation sheet: "Yes" quits the application, "No" closes the sheet.
class AreYouSureExitBottomSheet : public QWidget {
    Q_OBJECT
public:
    explicit AreYouSureExitBottomSheet(QWidget* parent = nullptr);
    QAbstractButton* yesButton() const { return m_yes; }
    QAbstractButton* noButton() const { return m_no; }

private:
    QAbstractButton* m_yes;
    QAbstractButton* m_no;
};
