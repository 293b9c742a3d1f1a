/*
 * Builds the profile step for an alternate phone number, a country and an address. The fields are
 * bound to properties of the profile controller, while the coin labels and the list of countries
 * come from the drawer controller. The country box and the controller's selected country follow
 * each other, with a prompt row shifting the box's index by one. The next button shows the phone's
 * error, if any, and otherwise starts the update.
 */
#include "pages/DrawerPages/Profile/alternate_data.h"

#include "Controller/my_drawer_controller.h"
#include "Controller/profile_controller.h"
#include "engine/async/detach.h"
#include "engine/observable/observable.h"
#include "pages/Auth/auth_widgets.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// A country as the interface's language names it, the other name when that one is missing.
QString shownName(const models::Country& country) {
    const QString en = country.en.value_or(QString());
    const QString ar = country.ar.value_or(QString());
    if (kitIsArabic())
        return ar.isEmpty() ? en : ar;
    return en.isEmpty() ? ar : en;
}

} // namespace

AlternateData::AlternateData(QWidget* parent)
    : StepPage(QStringLiteral("AlternateData"), parent) {
    const double w = kitW();
    const auto profile = controller();
    const auto summary = drawer();
    // Called before the fields below are bound to the controller's properties.
    profile->initAlternateDate();
    profile_parts::addCompletion(this, true);
    profile_parts::addCoinsLabel(this, [summary] { return summary->fieldCoins.value().secondaryPhone; });

    const QString label = Translation::translate(QStringLiteral("Alternate Number"));
    auto* title = new QLabel(label, this);
    title->setAccessibleName(label);
    title->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::subtleGrey)));
    column()->addWidget(title);
    auto* phone = new QWidget(this);
    // The dial code stays to the left of the number in a right-to-left interface too.
    phone->setLayoutDirection(Qt::LeftToRight);
    auto* phoneLayout = new QHBoxLayout(phone);
    phoneLayout->setContentsMargins(0, 0, 0, 0);
    auto* picker = new auth::CountryCodePicker(profile->codeSecoundphoneNumberController, phone);
    picker->setMaximumWidth(px(w / 3));
    phoneLayout->addWidget(picker);
    auto* number = new QLineEdit(phone);
    number->setObjectName(QStringLiteral("alternateNumber"));
    number->setAccessibleName(label);
    number->setPlaceholderText(label);
    number->setMinimumHeight(px(kitH() / 20));
    number->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    auth::bindText(number, profile->secoundphoneNumberController);
    phoneLayout->addWidget(number, 1);
    connect(picker, &auth::CountryCodePicker::chosen, number, [number] { number->setFocus(); });
    column()->addWidget(phone);
    auto* error = new auth::FieldError(QStringLiteral("alternateNumberError"), this);
    column()->addWidget(error);
    // A new number takes the message away until the next "Next".
    connect(number, &QLineEdit::textEdited, error, [error] { error->show(std::nullopt); });

    const QString note = Translation::translate(QStringLiteral(
        "This number will be reserved for your account and no other user can sign up using this number"));
    auto* reserved = new QLabel(note, this);
    reserved->setAccessibleName(note);
    reserved->setWordWrap(true);
    reserved->setAlignment(Qt::AlignCenter);
    reserved->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::deleteRed)));
    column()->addWidget(reserved);

    profile_parts::addCoinsLabel(this, [summary] { return summary->fieldCoins.value().address; });
    // A copy taken once: the handlers below hold the same list, so their indexes match the rows
    // even if the drawer's list changes later. When it is empty there is no box and countryBox()
    // returns null.
    const QList<models::Country> countries = summary->countries.value();
    if (!countries.isEmpty()) {
        m_countries = new QComboBox(this);
        m_countries->setObjectName(QStringLiteral("countryDropDown"));
        m_countries->setAccessibleName(Translation::translate(QStringLiteral("Country")));
        m_countries->setMinimumHeight(px(kitH() / 20));
        m_countries->setMaxVisibleItems(6);
        // Row 0 is the prompt, so the country at position n of the list stands in row n + 1.
        m_countries->addItem(Translation::translate(QStringLiteral("Country")));
        for (const models::Country& country : countries)
            m_countries->addItem(shownName(country));
        engine::watch(m_countries, [box = m_countries, profile, countries] {
            const models::Country chosen = profile->selectedCountry.value();
            // indexOf gives -1 for a country not in the list, which selects the prompt; position 2
            // selects row 3.
            const qsizetype at = countries.indexOf(chosen);
            box->setCurrentIndex(at < 0 ? 0 : int(at) + 1);
        });
        // activated is sent for the user's choice and not for setCurrentIndex(), so the watch
        // above does not feed back into the controller. Row 3 picks countries.at(2); the prompt
        // row picks nothing and leaves the controller's country unchanged.
        connect(m_countries, &QComboBox::activated, this, [profile, countries](int index) {
            if (index > 0 && index <= countries.size())
                profile->selectcountry(countries.at(index - 1));
        });
        column()->addWidget(m_countries);
    }
    profile_parts::addField(this, QStringLiteral("City"), profile->cityController, QStringLiteral("city"));
    profile_parts::addField(this, QStringLiteral("Street"), profile->streetController,
                            QStringLiteral("street"));
    profile_parts::addField(this, QStringLiteral("Buliding Number"), profile->buildingNumberController,
                            QStringLiteral("buildingNumber"));
    profile_parts::addFailure(this);
    column()->addStretch(1);
    fieldsDone();

    connect(nextButton(), &QAbstractButton::clicked, this, [profile, error] {
        // Checked only when there is a number, as the controller does.
        if (!error->show(profile->alternatePhoneError()))
            return;
        engine::detach(profile.get(), profile->updateAltrenteData());
    });
}
