/*
 * Builds the wizard step that edits the birthday and the gender. Neither box keeps a value of its
 * own: a watch redraws its text and colours from the profile controller, and a click only opens a
 * chooser. The day picked comes back through pickBirthday() into the controller, so the box
 * changes by the same watch as for any other update. "Next" starts the controller's save in the
 * background.
 */
#include "pages/DrawerPages/Profile/date_of_birth.h"

#include "Controller/my_drawer_controller.h"
#include "Controller/profile_controller.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "utils/translation.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/kit_support.h"
#include "widgets/select_gender.h"
#include "widgets/theme.h"

#include <QPointer>
#include <QPushButton>

#include <QCoro/QCoroTask>

namespace {

// Gives both boxes the same shape only; text, accessible name and colours are left to the watches,
// which set them again at every change.
QPushButton* box(const QString& objectName, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setMinimumHeight(px(kitH() / 18));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// QString::arg() fills the lowest-numbered markers first, so the order of the calls matters: the
// padding takes %1, the pair of colours takes %2 and %3 together, and the radius takes %4.
void styleBox(QPushButton* button, bool chosen) {
    button->setStyleSheet(
        QStringLiteral("QPushButton { text-align: left; padding: 0 %1px; color: %2; border: 1px "
                       "solid %3; border-radius: %4px; background: white; }")
            .arg(px(kitW() / 30))
            .arg(theme::css(chosen ? theme::darkGrey : theme::subtleGrey),
                 theme::css(chosen ? theme::darkGrey : theme::crumbGrey))
            .arg(px(kitW() / 50)));
}

} // namespace

// Month and day are not padded: 7 March 2004 reads "2004 / 3 / 7". Without a birthday the
// translated pattern stands in as a hint.
QString DateOfBirth::birthdayLabel(const std::optional<QDate>& birthday) {
    if (!birthday)
        return Translation::translate(QStringLiteral("Year/ Month / Day"));
    return QStringLiteral("%1 / %2 / %3").arg(birthday->year()).arg(birthday->month()).arg(birthday->day());
}

// Counts back by year and then goes to 1 January, so the range can exceed a hundred years: on 15
// June 2025 it starts on 1 January 1925.
QDate DateOfBirth::earliestDay() {
    return QDate(QDate::currentDate().year() - 100, 1, 1);
}

QDate DateOfBirth::latestDay() {
    return QDate::currentDate().addDays(-1);
}

DateOfBirth::DateOfBirth(QWidget* parent)
    : StepPage(QStringLiteral("DateOfBirth"), parent) {
    const auto profile = controller();
    const auto summary = drawer();
    // Comes before the boxes are wired, ahead of the first read of the birthday or the gender in
    // this constructor.
    profile->initDateOfBirthday();
    profile_parts::addCompletion(this, true);
    profile_parts::addCoinsLabel(this, [summary] { return summary->fieldCoins.value().birthday; });
    auto* birthday = box(QStringLiteral("birthdayBox"), this);
    m_birthday = birthday;
    engine::watch(birthday, [birthday, profile] {
        const std::optional<QDate> day = profile->birthday.value();
        const QString text = birthdayLabel(day);
        birthday->setText(text);
        birthday->setAccessibleName(Translation::translate(QStringLiteral("Date of Birth")) + u' ' + text);
        styleBox(birthday, day.has_value());
    });
    connect(birthday, &QPushButton::clicked, this, [this] { pickBirthday(); });
    column()->addWidget(birthday);

    profile_parts::addCoinsLabel(this, [summary] { return summary->fieldCoins.value().gender; });
    auto* gender = box(QStringLiteral("genderBox"), this);
    m_gender = gender;
    engine::watch(gender, [gender, profile] {
        // 1 is male and 2 is female; other values show the plain "Gender" prompt, and 0 also gets
        // the pale colours of an empty box. The arrow goes into the visible text only, so that the
        // accessible name stays a plain word.
        const int chosen = profile->gender.value();
        const QString text = Translation::translate(chosen == 1   ? QStringLiteral("Male")
                                                    : chosen == 2 ? QStringLiteral("Female")
                                                                  : QStringLiteral("Gender"));
        gender->setText(text + QStringLiteral("  ▾"));
        gender->setAccessibleName(text);
        styleBox(gender, chosen != 0);
    });
    // No result of the sheet is read here; the box changes only when the controller's gender does.
    connect(gender, &QPushButton::clicked, this, [] {
        engine::detach(nullptr, engine::navigator().showBottomSheet([] { return new SelectGender; }));
    });
    column()->addWidget(gender);
    profile_parts::addFailure(this);
    column()->addStretch(1);
    // Must follow the last field added, because it looks for the field that "Next" comes after.
    fieldsDone();
    connect(nextButton(), &QAbstractButton::clicked, this,
            [profile] { engine::detach(profile.get(), profile->updateDateOfBirthday()); });
}

// The coroutine lambda captures nothing and takes the page and the controller as parameters.
// Parameters are copied into the coroutine's frame, while captures would die with the temporary
// lambda at the end of this statement, before the picker has answered. With no stored birthday the
// wheels start on yesterday.
void DateOfBirth::pickBirthday() {
    QPointer<DateOfBirth> self = this;
    const auto profile = controller();
    engine::detach(
        this, [](QPointer<DateOfBirth> page, std::shared_ptr<ProfileController> c) -> QCoro::Task<> {
            // The wheels start on the stored birthday; Cancel leaves it as it was.
            DatePickerOptions options{earliestDay(), latestDay(), c->birthday.value().value_or(latestDay()),
                                      Translation::translate(QStringLiteral("Date of Birth"))};
            auto picking = DatePickerDialog::pick(std::move(options));
            const std::optional<QDate> day = co_await picking;
            // The day is empty when nothing was picked, and the page is null if it was destroyed
            // while the dialog was open; in both cases the controller is left untouched.
            if (day && page)
                c->updateBirthDay(*day);
        }(self, profile));
}
