#pragma once

#include <QWidget>

// The result of a QR payment: its message, and "ok", which leads to the student home with a fresh
// stack and forgets the message.
class QRScanState : public QWidget {
    Q_OBJECT

public:
    explicit QRScanState(QString message, QWidget* parent = nullptr);

    QString message() const { return m_message; }
    void confirm();

private:
    QString m_message;
};
