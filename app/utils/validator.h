#pragma once

#include <QString>

#include <optional>

// The field checks of every form. Each returns nothing when the text is acceptable, else the message
// to show under the field, in the second store's language: "ar" gives Arabic, anything else English.
class Validator {
public:
    static std::optional<QString> validatePhone(const QString& phone, const QString& countryCode);
    // `label` comes already translated from the form.
    static std::optional<QString> validateValue(const QString& label, const QString& value);
    static std::optional<QString> validateValueSignUpForm(const QString& label, const QString& value);
    static std::optional<QString> validateName(const QString& value);
    // An amount of money: required, then validateAmount's rules.
    static std::optional<QString> validateprice(const QString& value);
    // An amount that may be left empty: digits with at most three decimals, below maxAmount.
    static std::optional<QString> validateAmount(const QString& value);
    // The value of an amount that validateAmount takes, in thousandths; none for any other text.
    static std::optional<qint64> amountThousandths(const QString& value);
    // Every amount stays below this (a million): the server keeps no larger price.
    static constexpr qint64 maxAmount = 1000000;
    static std::optional<QString> validateSpecialty(const QString& value);
    static std::optional<QString> validateInstitute(const QString& value);
    static std::optional<QString> validateNumberOfReplays(const QString& value);
    static std::optional<QString> validateEmail(const QString& value);
    static std::optional<QString> validatePassword(const QString& value);
    static std::optional<QString> validateLoginPassword(const QString& value, bool checkEmpty = true);
    static std::optional<QString> validatePasswordConf(const QString& password, const QString& confirmation);
};
