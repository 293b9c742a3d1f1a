/*
 * Lets the user choose a day within bounds through three linked spin boxes, and hands it back as
 * the result of a navigator dialog. pick() opens the dialog and waits; confirm() closes it with
 * the date, while cancelling closes it without one. A change in any field runs clamp(), which
 * narrows the month by the year and the day by both. The `m_clamping` flag, shared by setDate()
 * and clamp(), keeps their own changes to the fields from starting another round.
 */
#include "widgets/date_picker_dialog.h"

#include "engine/navigation/navigator.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Fixed, so that month names and typed input do not depend on the system's or the client's
// language.
const QLocale english(QLocale::English, QLocale::UnitedStates);

// The month by its English name; typing the start of a name picks it.
class MonthBox : public QSpinBox {
public:
    explicit MonthBox(QWidget* parent)
        : QSpinBox(parent) {
        setRange(1, 12);
    }

protected:
    QString textFromValue(int value) const override { return english.monthName(value); }
    // Text that matches no month keeps the present value.
    int valueFromText(const QString& text) const override {
        const int month = monthOf(text);
        return month > 0 ? month : value();
    }
    // The start of a name is Intermediate, so typing can go on; a whole name in any case is
    // Acceptable. "Jun" may continue to "June", while "Jx" is refused. Empty text is let through
    // so the field can be cleared before typing.
    QValidator::State validate(QString& input, int&) const override {
        if (monthOf(input) > 0)
            return english.monthName(monthOf(input)).compare(input, Qt::CaseInsensitive) == 0
                       ? QValidator::Acceptable
                       : QValidator::Intermediate;
        return input.isEmpty() ? QValidator::Intermediate : QValidator::Invalid;
    }
    // Completes an unfinished name when editing ends: "feb" becomes "February".
    void fixup(QString& input) const override {
        if (monthOf(input) > 0)
            input = english.monthName(monthOf(input));
    }

private:
    // The first match in calendar order wins: "J" and "Ja" give January, "Ju" gives June and "Jul"
    // gives July. Returns 0 for no match, which is never a month.
    static int monthOf(const QString& text) {
        if (text.isEmpty())
            return 0;
        for (int month = 1; month <= 12; ++month)
            if (english.monthName(month).startsWith(text, Qt::CaseInsensitive))
                return month;
        return 0;
    }
};

QSpinBox* field(QSpinBox* box, const QString& name, QWidget* parent, QHBoxLayout* row) {
    box->setObjectName(name.toLower() + QStringLiteral("Field"));
    box->setAccessibleName(name);
    box->setWrapping(false);
    box->setAlignment(Qt::AlignCenter);
    box->setFont(theme::font(kitW() / 24));
    box->setMinimumHeight(px(kitH() / 18));
    auto* column = new QVBoxLayout;
    auto* label = new QLabel(name, parent);
    label->setAccessibleName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setBuddy(box);
    column->addWidget(label);
    column->addWidget(box);
    // The month column gets twice the stretch of the others, as names need more room than numbers.
    row->addLayout(column, name == QStringLiteral("Month") ? 2 : 1);
    return box;
}

} // namespace

DatePickerDialog::DatePickerDialog(const DatePickerOptions& options, QWidget* parent)
    : QWidget(parent)
    , m_options(options) {
    setObjectName(QStringLiteral("DatePickerDialog"));
    setAccessibleName(options.title);
    // The picker is English whatever the client shows.
    setLayoutDirection(Qt::LeftToRight);
    setLocale(english);
    const double w = kitW();
    SheetFrame* frame = fillWithSheet(this, px(w / 30), px(w / 20));
    // The cast is unchecked and relies on the sheet's layout being a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(frame->layout());
    auto* title = new QLabel(options.title, frame);
    title->setObjectName(QStringLiteral("datePickerTitle"));
    title->setAccessibleName(options.title);
    title->setFont(theme::font(w / 22, QFont::Bold));
    column->addWidget(title);

    auto* row = new QHBoxLayout;
    m_year = field(new QSpinBox(frame), QStringLiteral("Year"), frame, row);
    m_month = field(new MonthBox(frame), QStringLiteral("Month"), frame, row);
    m_day = field(new QSpinBox(frame), QStringLiteral("Day"), frame, row);
    column->addLayout(row);

    auto* buttons = new QHBoxLayout;
    m_cancel = kitButton(QStringLiteral("Cancel"), Qt::white, theme::darkBlue, theme::darkBlue, kitH() / 20,
                         w / 28, px(w / 40), QFont::Normal, frame);
    m_cancel->setObjectName(QStringLiteral("datePickerCancel"));
    m_cancel->setAccessibleName(m_cancel->text());
    m_confirm = kitButton(QStringLiteral("Confirm"), theme::darkBlue, Qt::white, theme::darkBlue, kitH() / 20,
                          w / 28, px(w / 40), QFont::Bold, frame);
    m_confirm->setObjectName(QStringLiteral("datePickerConfirm"));
    m_confirm->setAccessibleName(m_confirm->text());
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);

    m_year->setRange(options.earliest.year(), options.latest.year());
    // Keeps a year from being shown with a thousands separator, as in 2,024.
    m_year->setGroupSeparatorShown(false);
    setDate(options.start);
    for (QSpinBox* box : {m_year, m_month, m_day})
        connect(box, &QSpinBox::valueChanged, this, [this] { clamp(); });
    connect(m_confirm, &QAbstractButton::clicked, this, [this] { confirm(); });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { closeSheet(this); });
    setTabOrder(m_year, m_month);
    setTabOrder(m_month, m_day);
    setTabOrder(m_day, m_cancel);
    setTabOrder(m_cancel, m_confirm);
    // The year takes the keyboard once the dialog is shown.
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<DatePickerDialog>(this)] {
            // The queued call runs only when control is back in the event loop; the guarded
            // pointer covers a dialog destroyed before that.
            if (self)
                self->m_year->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

QDate DatePickerDialog::date() const {
    return QDate(m_year->value(), m_month->value(), m_day->value());
}

// An invalid date becomes today, and the result is then held within whichever bounds are valid.
void DatePickerDialog::setDate(const QDate& date) {
    QDate day = date.isValid() ? date : QDate::currentDate();
    if (m_options.earliest.isValid() && day < m_options.earliest)
        day = m_options.earliest;
    if (m_options.latest.isValid() && day > m_options.latest)
        day = m_options.latest;
    // Held while the fields are set one by one, since clamping halfway would judge a mix of the
    // old and new dates.
    m_clamping = true;
    m_year->setValue(day.year());
    m_month->setRange(1, 12);
    m_month->setValue(day.month());
    // Widened first, because a range left from the previous date would cut the new value: with 1
    // to 28 still in force from February, 31 would turn into 28. The month is widened above for
    // the same reason.
    m_day->setRange(1, 31);
    m_day->setValue(day.day());
    m_clamping = false;
    // Needed after the flag is released, as the ranges are still the wide ones and the changes
    // above were ignored.
    clamp();
}

void DatePickerDialog::clamp() {
    if (m_clamping)
        return;
    // setRange can change a field's value and emit valueChanged, which would call clamp() again
    // from inside itself.
    m_clamping = true;
    const QDate& first = m_options.earliest;
    const QDate& last = m_options.latest;
    const int year = m_year->value();
    const int fromMonth = first.isValid() && year == first.year() ? first.month() : 1;
    const int toMonth = last.isValid() && year == last.year() ? last.month() : 12;
    // The month must be settled before the day's range is worked out from it. With a latest date
    // of 10 May 2024, moving from 20 August 2023 to the year 2024 limits the month to May, and
    // then the day to 10.
    m_month->setRange(fromMonth, toMonth);
    const int month = m_month->value();
    const bool firstMonth = first.isValid() && year == first.year() && month == first.month();
    const bool lastMonth = last.isValid() && year == last.year() && month == last.month();
    // Without a bound in this month, its real length is the limit: going from 31 January to
    // February 2023 gives the 28th. Going on to March leaves it at 28.
    m_day->setRange(firstMonth ? first.day() : 1,
                    lastMonth ? last.day() : QDate(year, month, 1).daysInMonth());
    m_clamping = false;
}

void DatePickerDialog::confirm() {
    auto& navigator = engine::navigator();
    // Goes back only while this dialog is inside the open overlay; otherwise a late or repeated
    // confirmation could close some other page.
    if (navigator.isOverlayOpen() && navigator.currentPage() && navigator.currentPage()->isAncestorOf(this))
        navigator.back(QVariant(date()));
}

void DatePickerDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return on the focused Cancel button cancels; from any other place in the dialog it
        // confirms.
        if (focusWidget() == m_cancel)
            closeSheet(this);
        else
            confirm();
        return;
    }
    QWidget::keyPressEvent(event);
}

QCoro::Task<std::optional<QDate>> DatePickerDialog::pick(DatePickerOptions options) {
    // The options are captured by value, so the factory does not depend on this function's
    // parameter.
    auto shown = engine::navigator().showDialog([options] { return new DatePickerDialog(options); });
    const QVariant result = co_await shown;
    // Closing without a date yields a result that holds no valid QDate, and this turns it into an
    // empty answer.
    if (!result.canConvert<QDate>() || !result.toDate().isValid())
        co_return std::nullopt;
    co_return result.toDate();
}
