#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// The whole text of a long notification.
class NotificationBottomSheet : public QWidget {
    Q_OBJECT

public:
    explicit NotificationBottomSheet(QString message, QWidget* parent = nullptr);

    QLabel* messageLabel() const { return m_message; }

private:
    QLabel* m_message;
};
