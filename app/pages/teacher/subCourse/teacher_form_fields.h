#pragma once

#include <QLineEdit>
#include <QList>
#include <QProperty>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

// The pieces the teacher's term and lecture forms share.
namespace teacher_form {

// One field of a form: its label over a line edit (with "KD" after it for an amount) and, under it,
// the message of its check when that fails. The text is kept equal to `text` both ways.
class Field : public QWidget {
    Q_OBJECT
public:
    // Digits: every character but 0 to 9 is dropped as it comes in.
    enum Kind { Text, RightToLeft, Amount, ReadOnly, Digits };
    Field(const QString& objectName, QProperty<QString>& text, Kind kind, QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    QLabel* label() const { return m_label; }
    QLabel* error() const { return m_error; }
    // The label shown over the field, already translated; also the field's accessible name.
    void setLabel(const QString& text);
    // Runs the check: its message under the field, or none. True when it passed.
    bool check();
    // Runs the check again and, while a message shows, puts its outcome there: a message goes as
    // soon as what is typed passes. Run inside a watch, it follows every field the check reads.
    void followCheck();
    void setCheck(std::function<std::optional<QString>()> check) { m_check = std::move(check); }

signals:
    // A click or Return/Space on a read-only field.
    void activated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_label;
    QLineEdit* m_edit;
    QLabel* m_error;
    std::function<std::optional<QString>()> m_check;
};

// An amount as the fields take it: only digits and ".".
bool isAmountText(const QString& text);

// The dot rule of an amount: a text starting with "." is emptied, one ending in a second "." loses
// it; anything else stays.
QString withoutStrayDot(const QString& text);

// The numeric value of an amount text; none when it is not a number.
std::optional<double> amountOf(const QString& text);

// Scrolls the form's scrolling column so that `target` (the first field that failed) shows.
void scrollToError(QWidget* target, int margin = 0);

// The fields' messages follow what is typed, and a check that fails scrolls to its first field.
void followChecks(QWidget* page, QList<Field*> fields);
// The first field of `fields` that shows a message, scrolled into view; false when none does.
bool showFirstError(const QList<Field*>& fields);

// The form's full-width Save button.
QAbstractButton* saveButton(QWidget* parent);

// A scrolling column for the form's fields under the app bar; the body's layout.
QVBoxLayout* formColumn(QWidget* page, QVBoxLayout* pageLayout);

} // namespace teacher_form
