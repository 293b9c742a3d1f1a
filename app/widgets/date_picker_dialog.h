#pragma once

#include <QDate>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class QAbstractButton;
class QSpinBox;

// The bounds and the starting day of a date choice. The start is held within the bounds.
struct DatePickerOptions {
    QDate earliest;
    QDate latest;
    QDate start;
    QString title; // the dialog's heading and accessible name
};

// The content of the date dialog: the year, the month and the day, each a field that the arrow keys
// and typing change, held within the bounds; Confirm (or Return) closes the dialog with the day
// shown, Cancel (or Escape) without one.
class DatePickerDialog : public QWidget {
    Q_OBJECT

public:
    explicit DatePickerDialog(const DatePickerOptions& options, QWidget* parent = nullptr);

    QDate date() const;
    void setDate(const QDate& date);

    QSpinBox* yearField() const { return m_year; }
    QSpinBox* monthField() const { return m_month; }
    QSpinBox* dayField() const { return m_day; }
    QAbstractButton* confirmButton() const { return m_confirm; }
    QAbstractButton* cancelButton() const { return m_cancel; }

    // Opens the dialog; the day confirmed, or none when it was cancelled or dismissed.
    [[nodiscard]] static QCoro::Task<std::optional<QDate>> pick(DatePickerOptions options);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Puts the three fields back within the bounds after one of them changed.
    void clamp();
    void confirm();

    DatePickerOptions m_options;
    QSpinBox* m_year;
    QSpinBox* m_month;
    QSpinBox* m_day;
    QAbstractButton* m_confirm;
    QAbstractButton* m_cancel;
    bool m_clamping = false;
};
