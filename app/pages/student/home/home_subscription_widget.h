#pragma once

#include "models/home.h"

#include <QFrame>

// A subscription of the student on the home strip: its name and university, and "Continue
// Journey". A tap opens the billing debts of a blocked one, the locked courses of a locked one, or
// the course (or lecture) it stands for.
class HomeSubscriptionWidget : public QFrame {
    Q_OBJECT
public:
    explicit HomeSubscriptionWidget(models::home::MySubscriptions subscription, QWidget* parent = nullptr);

    const models::home::MySubscriptions& subscription() const { return m_subscription; }
    // What a tap does.
    void onTap();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    models::home::MySubscriptions m_subscription;
};
