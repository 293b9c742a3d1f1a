#pragma once

#include <QWidget>

#include <memory>

class MyDrawerController;
class QAbstractButton;
class QLabel;

// "Delete My account": asks the server whether the account may go as it opens. "OK" waits for the
// answer, then opens the final confirmation or the refusal over this sheet; a check that failed says
// why and offers to ask again.
class DeleteAccountBottomSheet : public QWidget {
    Q_OBJECT
public:
    explicit DeleteAccountBottomSheet(QWidget* parent = nullptr);
    ~DeleteAccountBottomSheet() override;
    QAbstractButton* okButton() const { return m_ok; }
    QAbstractButton* dismissButton() const { return m_dismiss; }
    QLabel* failure() const { return m_failure; }
    QAbstractButton* retryButton() const { return m_retry; }

private:
    void confirm();

    std::shared_ptr<MyDrawerController> m_drawer;
    QAbstractButton* m_ok;
    QAbstractButton* m_dismiss;
    QLabel* m_failure;
    QAbstractButton* m_retry;
};

// The final confirmation: "Yes" deletes the account, "Dismiss" closes this sheet only.
class DeleteAccountBottomSheetConf : public QWidget {
    Q_OBJECT
public:
    explicit DeleteAccountBottomSheetConf(QWidget* parent = nullptr);
    QAbstractButton* yesButton() const { return m_yes; }
    QAbstractButton* dismissButton() const { return m_dismiss; }

private:
    std::shared_ptr<MyDrawerController> m_drawer;
    QAbstractButton* m_yes;
    QAbstractButton* m_dismiss;
};

// The refusal while payments are due: "OK" closes it and the deletion sheet beneath.
class CannotDeleteAccountBottomSheet : public QWidget {
    Q_OBJECT
public:
    explicit CannotDeleteAccountBottomSheet(QWidget* parent = nullptr);
    QAbstractButton* okButton() const { return m_ok; }

private:
    QAbstractButton* m_ok;
};
