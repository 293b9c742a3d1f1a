#pragma once

#include <QWidget>

#include <QCoro/QCoroTask>

class QAbstractButton;

// Drops every reply still to come (NetworkService::dropRepliesFromNowOn), stores what both key-value
// stores hold, then ends the process with exit code 0. The one way the application quits.
[[nodiscard]] QCoro::Task<> quitApplication();

// Opens the quit confirmation sheet, unless it is open already: close requests and back keys that
// come quickly one after another show one sheet. Ends when the sheet closes.
[[nodiscard]] QCoro::Task<> showExitSheet();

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
