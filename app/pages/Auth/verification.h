#pragma once

#include "pages/Auth/auth_widgets.h"

#include <QList>

#include <memory>

class QLineEdit;
class QTimer;
class SignInController;
class TapLabel;

// "/Verification": the four digits of a one-time code. Its arguments (a map): "isSignIn" (only an
// explicit false selects registration) and "seconds", the count-down before "Re-Send Code" is
// offered (absent: 0).
class Verification : public auth::AuthPage {
    Q_OBJECT
public:
    explicit Verification(QWidget* parent = nullptr);

    bool isSignIn() const { return m_isSignIn; }
    // The count-down line for `remainingMs` left; empty below one second, when the link shows.
    static QString countdownText(qint64 remainingMs, bool english);

private:
    void tick();
    void boxEdited(int box, const QString& typed);
    void spread(const QString& digits);
    void verify(); // not awaited by its callers but the auto-verification
    void resend();

    std::shared_ptr<SignInController> m_controller;
    bool m_isSignIn;
    qint64 m_deadline;
    qsizetype m_firstBoxLength = 0;
    QList<QLineEdit*> m_boxes;
    QLabel* m_countdown;
    TapLabel* m_resend;
    QTimer* m_ticker;
};
