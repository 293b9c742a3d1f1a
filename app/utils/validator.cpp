/*
 * Checks the text of form fields and words the refusal in English or Arabic. A check tests for
 * emptiness first where it has such a rule, then for shape, and returns the first message that
 * applies, or nothing. Messages pass through one chooser that reads the stored language at that
 * moment, so a language switch shows at the next failed check. Prices have one parser, which the
 * amount check also uses for its upper limit, so check and conversion can't disagree.
 */
#include "utils/validator.h"

#include "engine/store/key_value_store.h"
#include "utils/translation.h"

#include <QRegularExpression>

namespace {

// With no store set, or with no "lang" in it, this is false and the messages come out in English.
bool arabic() {
    const engine::KeyValueStore* second = languageStore();
    return second && second->value(QStringLiteral("lang")).toString() == u"ar";
}

// Both texts are already built when this is called; only the choice between them depends on the
// language.
QString pick(const QString& english, const QString& arabicText) {
    return arabic() ? arabicText : english;
}

// The label goes in as it is given, so it must already be in the reader's language: "City" gives
// "The City field is required".
QString required(const QString& label) {
    return pick(QStringLiteral("The ") + label + QStringLiteral(" field is required"),
                QStringLiteral("حقل ") + label + QStringLiteral(" مطلوب"));
}

// The whole text must match: \A and \z, so a trailing line break is not let through.
bool matchesWhole(const QRegularExpression& pattern, const QString& text) {
    // hasMatch alone would accept a match anywhere in the text. The whole-text rule comes from
    // anchoredPattern, so a pattern passed here must be built with it.
    return pattern.match(text).hasMatch();
}

// The two lookaheads ask for an ASCII letter and an ASCII digit anywhere, then .{6,} asks for the
// length: "abc123" passes, "abcdef" and "ab12" don't.
const QRegularExpression& passwordPattern() {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("(?=.*?[a-zA-Z])(?=.*?[0-9]).{6,}")));
    return pattern;
}

// Each part of the domain starts and ends with a letter or digit and has at most 255 characters (1
// + 253 + 1). The dotted parts may be absent, so "a@b" passes, while "a@-b.com" doesn't.
const QRegularExpression& emailPattern() {
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("[a-zA-Z0-9.!#$%&'*+/=?^_`{|}~-]+@[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,253}[a-zA-Z0-9])?"
                       "(?:\\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,253}[a-zA-Z0-9])?)*")));
    return pattern;
}

// Digits, then at most three decimals after one dot: what the server stores of a price.
const QRegularExpression& amountPattern() {
    // A digit is needed on both sides of the dot: "12" and "12.5" pass; ".5", "12.", "-1" and
    // "1.2345" don't.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+(\\.[0-9]{1,3})?")));
    return pattern;
}

QString passwordRequired() {
    return pick(QStringLiteral("The Password field is required"), QStringLiteral("حقل كلمة السر مطلوب"));
}

QString passwordWeak() {
    return pick(QStringLiteral("Password should contain digit and at least 6 characters"),
                QStringLiteral("يجب أن تحتوي كلمة المرور على  6 أحرف وأرقام على الأقل"));
}

} // namespace

std::optional<QString> Validator::validatePhone(const QString& phone, const QString& countryCode) {
    if (phone.isEmpty())
        return pick(QStringLiteral("The Phone Number field is required"),
                    QStringLiteral("حقل رقم الهاتف مطلوب"));
    // The length rule holds for the code "+965" alone, written with its plus sign; with another
    // code, any text that isn't empty passes.
    if (countryCode == u"+965" && phone.size() != 8)
        return pick(QStringLiteral("Enter Valid Phone Number"), QStringLiteral("أدخل رقم هاتف صالح"));
    return std::nullopt;
}

std::optional<QString> Validator::validateValue(const QString& label, const QString& value) {
    if (value.isEmpty())
        return required(label);
    return std::nullopt;
}

std::optional<QString> Validator::validateValueSignUpForm(const QString& label, const QString& value) {
    if (value.isEmpty())
        return required(label);
    if (value.size() < 3)
        return pick(QStringLiteral("The ") + label + QStringLiteral("  cannot be less than 3 characters"),
                    QStringLiteral("حقل ") + label + QStringLiteral(" لا يمكن أن يكون اقل من 3 حروف "));
    return std::nullopt;
}

std::optional<QString> Validator::validateName(const QString& value) {
    if (value.isEmpty())
        return pick(QStringLiteral("The Name field is required"), QStringLiteral("حقل الاسم مطلوب"));
    return std::nullopt;
}

std::optional<QString> Validator::validateprice(const QString& value) {
    // Trimming serves only this test, so blanks alone count as a missing price. The untrimmed text
    // goes on to validateAmount, where " 5" fails the pattern.
    if (value.trimmed().isEmpty())
        return pick(QStringLiteral("The Price field is required"), QStringLiteral("حقل كلمة السعر مطلوب"));
    return validateAmount(value);
}

std::optional<QString> Validator::validateAmount(const QString& value) {
    if (value.isEmpty())
        return std::nullopt;
    if (!matchesWhole(amountPattern(), value))
        return pick(QStringLiteral("Enter a number with at most three decimals"),
                    QStringLiteral("أدخل رقماً بثلاث خانات عشرية على الأكثر"));
    // The pattern has already matched here, so an empty result can only mean that the amount is
    // too large. Swapping the two tests would give malformed text the wrong message.
    if (!amountThousandths(value))
        return pick(QStringLiteral("The price must be less than 1000000"),
                    QStringLiteral("يجب أن يكون السعر أقل من 1000000"));
    return std::nullopt;
}

// Works on the digits as text, without floating point, so no rounding occurs. "0012.5" splits into
// "0012" and "5", which become 12 and "500", giving 12 * 1000 + 500 = 12500.
std::optional<qint64> Validator::amountThousandths(const QString& value) {
    if (!matchesWhole(amountPattern(), value))
        return std::nullopt;
    const qsizetype dot = value.indexOf(u'.');
    const QStringView whole = QStringView(value).left(dot < 0 ? value.size() : dot);
    QStringView digits = whole;
    // Leading zeros must not count towards the seven-digit limit below. The last digit stays, so
    // "000" becomes "0" and still parses.
    while (digits.size() > 1 && digits.front() == u'0')
        digits = digits.mid(1);
    // Counted in digits, not parsed: twenty of them overflow any integer.
    if (digits.size() > 7)
        return std::nullopt;
    // At most seven digits are left, so this can't overflow. "1000000" passes the digit count and
    // is refused by the next test.
    const qint64 units = digits.toLongLong();
    if (units >= maxAmount)
        return std::nullopt;
    QString fraction = dot < 0 ? QString() : value.mid(dot + 1);
    // Padding on the right gives each decimal its place value: "5" becomes "500", but "05" becomes
    // "050", which is 50. Without a dot the fraction is "000".
    while (fraction.size() < 3)
        fraction.append(u'0');
    return units * 1000 + fraction.toLongLong();
}

// The label is looked up here, in the current locale, while the sentence around it follows the
// stored "lang".
std::optional<QString> Validator::validateSpecialty(const QString& value) {
    if (value.isEmpty())
        return required(Translation::translate(QStringLiteral("specialty")));
    return std::nullopt;
}

std::optional<QString> Validator::validateInstitute(const QString& value) {
    if (value.isEmpty())
        return required(Translation::translate(QStringLiteral("Institute Name")));
    return std::nullopt;
}

std::optional<QString> Validator::validateNumberOfReplays(const QString& value) {
    if (value.isEmpty())
        return required(Translation::translate(QStringLiteral("Number Of Replays")));
    return std::nullopt;
}

std::optional<QString> Validator::validateEmail(const QString& value) {
    if (value.isEmpty())
        return pick(QStringLiteral("The Email field is required"),
                    QStringLiteral("حقل البريد الالكتروني مطلوب"));
    if (!matchesWhole(emailPattern(), value))
        return pick(QStringLiteral("Enter Valid Email"), QStringLiteral("أدخل بريد إلكتروني صالح"));
    return std::nullopt;
}

std::optional<QString> Validator::validatePassword(const QString& value) {
    return validateLoginPassword(value, true);
}

std::optional<QString> Validator::validateLoginPassword(const QString& value, bool checkEmpty) {
    // With checkEmpty false an empty password is accepted, but one that has been typed must still
    // pass the pattern.
    if (value.isEmpty())
        return checkEmpty ? std::optional(passwordRequired()) : std::nullopt;
    if (!matchesWhole(passwordPattern(), value))
        return passwordWeak();
    return std::nullopt;
}

// Compares the two texts and nothing more: two empty ones match, so presence and strength need
// validatePassword.
std::optional<QString> Validator::validatePasswordConf(const QString& password, const QString& confirmation) {
    if (password != confirmation)
        return pick(QStringLiteral("The Password doesn`t match"), QStringLiteral("كلمة المرور غير متطابقة"));
    return std::nullopt;
}
