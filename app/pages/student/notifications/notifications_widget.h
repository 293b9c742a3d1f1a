#pragma once

#include <QFrame>
#include <QString>

class QLabel;

// One notification of the history: its date, its message on one line and its sender. A tap on a
// message of more than six words shows it whole in a bottom sheet.
class NotificationsWidget : public QFrame {
    Q_OBJECT

public:
    NotificationsWidget(QString date, QString message, QString from, QWidget* parent = nullptr);

    // "05 Mar 2023 ,3:45 PM" for an ISO 8601 date-time, in English whatever the interface language
    // and at the time of day the text gives; the text itself when it is not such a date.
    static QString formatDate(const QString& date);
    // The words of a message, counted as its blanks (U+0020) plus one.
    static int wordCount(const QString& message);

    QLabel* dateLabel() const { return m_date; }
    QLabel* messageLabel() const { return m_message; }
    QLabel* fromLabel() const { return m_from; }

    // What a tap does.
    void open();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_text;
    QLabel* m_date;
    QLabel* m_message;
    QLabel* m_from;
};
