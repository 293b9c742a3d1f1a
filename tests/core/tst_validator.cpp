/*
 * Runs the form validators over a table of inputs and compares every answer with the expected
 * English and Arabic message. Each row names a check by a short key, run() turns that key into a
 * validator call, and the test body repeats the call with no language stored, then "en", then
 * "ar". Two pieces of global state matter: the store that holds "lang" and the current locale of
 * the texts. Both are set up and taken down around each row, so the rows don't depend on their
 * order.
 */
#include "fake_stores.h"

#include "services/local_storge.h"
#include "utils/translation.h"
#include "utils/validator.h"

#include <QTest>

namespace {
// The rows put the field text in `first` for every check, and this function reorders the arguments
// where a validator wants them otherwise. Only "phone", "value", "signUp" and "confirm" read
// `second`; the other checks ignore it. A result of std::nullopt means the input was accepted.
std::optional<QString> run(const QString& check, const QString& first, const QString& second) {
    if (check == u"phone")
        return Validator::validatePhone(first, second);
    // The label goes in before the field text, here and for "signUp": the row "value empty"
    // becomes validateValue("City", ""). Both arguments are QString, so swapping them would still
    // compile and only the messages would show it.
    if (check == u"value")
        return Validator::validateValue(second, first);
    if (check == u"signUp")
        return Validator::validateValueSignUpForm(second, first);
    if (check == u"name")
        return Validator::validateName(first);
    if (check == u"price")
        return Validator::validateprice(first);
    if (check == u"specialty")
        return Validator::validateSpecialty(first);
    if (check == u"institute")
        return Validator::validateInstitute(first);
    if (check == u"replays")
        return Validator::validateNumberOfReplays(first);
    if (check == u"email")
        return Validator::validateEmail(first);
    if (check == u"password")
        return Validator::validatePassword(first);
    if (check == u"login")
        return Validator::validateLoginPassword(first);
    // Same validator as "login", with the empty check switched off. The rows for this key expect
    // an empty password to pass and a weak one to be refused.
    if (check == u"loginNoEmptyCheck")
        return Validator::validateLoginPassword(first, false);
    if (check == u"confirm")
        return Validator::validatePasswordConf(first, second);
    // qFatal ends the program, so a mistyped key in a row can't pass as an accepted input. It
    // doesn't return either, which is why no value follows.
    qFatal("unknown check");
}

// The test body turns this empty text into std::nullopt, which lets accepted inputs share the
// message columns with refused ones.
const QString ok; // accepted: no message
} // namespace

// Qt Test calls init() and cleanup() around every data row, not once for the whole table. The
// member keeps a handle on the installed store so that the test body can change the language
// halfway through a row.
class TestValidator : public QObject {
    Q_OBJECT

    std::shared_ptr<testing::MemoryKeyValueStore> second;

private slots:
    void init() {
        // A new store for each row guarantees that "lang" is absent at first, which the first
        // comparison in the test body relies on.
        second = std::make_shared<testing::MemoryKeyValueStore>();
        // The member and the language lookup share one object, so later setValue() calls take
        // effect without installing the store again.
        setLanguageStore(second);
    }
    // A failed QCOMPARE returns from the test body at once, so the reset has to be here to happen
    // after failures too.
    void cleanup() {
        setLanguageStore(nullptr);
        Translation::setCurrentLocale(std::nullopt);
    }

    // Values must be streamed in the order of the addColumn() calls, and the column names must
    // match the QFETCH names in the test body. Plain literals are stored as QString, decoded from
    // UTF-8, so the Arabic texts need no wrapping.
    void checksAnswerInTheSecondStoresLanguage_data() {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("first");  // the field text
        QTest::addColumn<QString>("second"); // country code, label or confirmation
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("arabic");

        QTest::newRow("phone empty") << "phone"
                                     << ""
                                     << "+965"
                                     << "The Phone Number field is required"
                                     << "حقل رقم الهاتف مطلوب";
        // Lengths 7 and 9 sit on either side of the accepted length 8, so a check for only a
        // minimum or only a maximum would fail one of these rows.
        QTest::newRow("phone +965, 7 digits") << "phone"
                                              << "5000123"
                                              << "+965"
                                              << "Enter Valid Phone Number"
                                              << "أدخل رقم هاتف صالح";
        QTest::newRow("phone +965, 9 digits") << "phone"
                                              << "500012345"
                                              << "+965"
                                              << "Enter Valid Phone Number"
                                              << "أدخل رقم هاتف صالح";
        QTest::newRow("phone +965, 8 digits") << "phone"
                                              << "50001234"
                                              << "+965" << ok << ok;
        // Seven digits are refused for +965 but accepted here, which shows that the length rule
        // depends on the country code.
        QTest::newRow("phone +20, 7 digits") << "phone"
                                             << "1001234"
                                             << "+20" << ok << ok;

        // The label is placed in the message as given: "City" stays "City" inside the Arabic
        // sentence too.
        QTest::newRow("value empty") << "value"
                                     << ""
                                     << "City"
                                     << "The City field is required"
                                     << "حقل City مطلوب";
        QTest::newRow("value given") << "value"
                                     << "x"
                                     << "City" << ok << ok;

        QTest::newRow("sign-up empty") << "signUp"
                                       << ""
                                       << "First Name"
                                       << "The First Name field is required"
                                       << "حقل First Name مطلوب";
        // Messages are compared character by character, so the spacing inside and at the end of
        // these texts counts as well.
        QTest::newRow("sign-up 2 characters") << "signUp"
                                              << "Al"
                                              << "First Name"
                                              << "The First Name  cannot be less than 3 characters"
                                              << "حقل First Name لا يمكن أن يكون اقل من 3 حروف ";
        QTest::newRow("sign-up 1 character") << "signUp"
                                             << "A"
                                             << "First Name"
                                             << "The First Name  cannot be less than 3 characters"
                                             << "حقل First Name لا يمكن أن يكون اقل من 3 حروف ";
        // The limit lies between 2 and 3 characters: "Al" is refused and "Ali" passes. An empty
        // field gets the "required" message instead of the length message.
        QTest::newRow("sign-up 3 characters") << "signUp"
                                              << "Ali"
                                              << "First Name" << ok << ok;

        // From here on the checks take no label, so the third value stays empty; the validator
        // supplies the field's name itself.
        QTest::newRow("name empty") << "name"
                                    << ""
                                    << ""
                                    << "The Name field is required"
                                    << "حقل الاسم مطلوب";
        QTest::newRow("name given") << "name"
                                    << "Math"
                                    << "" << ok << ok;
        QTest::newRow("price empty") << "price"
                                     << ""
                                     << ""
                                     << "The Price field is required"
                                     << "حقل كلمة السعر مطلوب";
        QTest::newRow("price given") << "price"
                                     << "12.5"
                                     << "" << ok << ok;

        // The label is looked up in the texts of the current locale.
        QTest::newRow("specialty empty") << "specialty"
                                         << ""
                                         << ""
                                         << "The Major field is required"
                                         << "حقل التخصص مطلوب";
        QTest::newRow("specialty given") << "specialty"
                                         << "Physics"
                                         << "" << ok << ok;
        QTest::newRow("institute empty") << "institute"
                                         << ""
                                         << ""
                                         << "The Institute Name field is required"
                                         << "حقل اسم المعهد مطلوب";
        QTest::newRow("institute given") << "institute"
                                         << "Vask"
                                         << "" << ok << ok;
        QTest::newRow("replays empty") << "replays"
                                       << ""
                                       << ""
                                       << "The Number Of Replays field is required"
                                       << "حقل Number Of Replays مطلوب";
        QTest::newRow("replays given") << "replays"
                                       << "3"
                                       << "" << ok << ok;

        QTest::newRow("email empty") << "email"
                                     << ""
                                     << ""
                                     << "The Email field is required"
                                     << "حقل البريد الالكتروني مطلوب";
        QTest::newRow("email without @") << "email"
                                         << "student.vask.example"
                                         << ""
                                         << "Enter Valid Email"
                                         << "أدخل بريد إلكتروني صالح";
        // There is an @ with text on both sides, so a check that merely looks for one would let
        // this through.
        QTest::newRow("email two @") << "email"
                                     << "a@b@vask.example"
                                     << ""
                                     << "Enter Valid Email"
                                     << "أدخل بريد إلكتروني صالح";
        // In a regular expression, $ also matches just before a final line break. This row makes
        // sure the whole text is matched, line break included.
        QTest::newRow("email trailing line break") << "email"
                                                   << "student@vask.example\n"
                                                   << ""
                                                   << "Enter Valid Email"
                                                   << "أدخل بريد إلكتروني صالح";
        QTest::newRow("email plain") << "email"
                                     << "student@vask.example"
                                     << "" << ok << ok;

        // One message covers every kind of weak password, so the rows below share it whichever
        // condition they break.
        const QString weakEn = QStringLiteral("Password should contain digit and at least 6 characters");
        const QString weakAr = QStringLiteral("يجب أن تحتوي كلمة المرور على  6 أحرف وأرقام على الأقل");
        QTest::newRow("password empty") << "password"
                                        << ""
                                        << ""
                                        << "The Password field is required"
                                        << "حقل كلمة السر مطلوب";
        // Each weak row breaks a single condition: "abcdef" has no digit, "123456" has no letter,
        // and "abc12" has both but is one character short of six.
        QTest::newRow("password six letters") << "password"
                                              << "abcdef"
                                              << "" << weakEn << weakAr;
        QTest::newRow("password six digits") << "password"
                                             << "123456"
                                             << "" << weakEn << weakAr;
        QTest::newRow("password five mixed") << "password"
                                             << "abc12"
                                             << "" << weakEn << weakAr;
        // Without the line break this is the accepted "abc123" below, so only the trailing
        // character can cause the refusal.
        QTest::newRow("password trailing line break") << "password"
                                                      << "abc123\n"
                                                      << "" << weakEn << weakAr;
        QTest::newRow("password six mixed") << "password"
                                            << "abc123"
                                            << "" << ok << ok;

        // The login check is expected to give the same messages as the "password" check for empty
        // and weak input.
        QTest::newRow("login empty") << "login"
                                     << ""
                                     << ""
                                     << "The Password field is required"
                                     << "حقل كلمة السر مطلوب";
        QTest::newRow("login weak") << "login"
                                    << "abcdef"
                                    << "" << weakEn << weakAr;
        QTest::newRow("login, no empty check, empty") << "loginNoEmptyCheck"
                                                      << ""
                                                      << "" << ok << ok;
        // Switching off the empty check must not switch off the strength check: text that is
        // present but has no letter is still refused.
        QTest::newRow("login, no empty check, weak") << "loginNoEmptyCheck"
                                                     << "123456"
                                                     << "" << weakEn << weakAr;
        QTest::newRow("login good") << "login"
                                    << "Secret1"
                                    << "" << ok << ok;

        // The two texts have equal length and differ only in the last character, so the contents
        // have to be compared to tell them apart.
        QTest::newRow("confirmation differs") << "confirm"
                                              << "abc123"
                                              << "abc124"
                                              << "The Password doesn`t match"
                                              << "كلمة المرور غير متطابقة";
        QTest::newRow("confirmation matches") << "confirm"
                                              << "abc123"
                                              << "abc123" << ok << ok;
    }
    // Every row makes three calls. For "phone empty" the first two must give "The Phone Number
    // field is required" and the third the Arabic sentence; for an accepted input all three must
    // give std::nullopt.
    void checksAnswerInTheSecondStoresLanguage() {
        QFETCH(QString, check);
        QFETCH(QString, first);
        // This local hides the member of the same name, so the store is reached through
        // this->second below.
        QFETCH(QString, second);
        QFETCH(QString, english);
        QFETCH(QString, arabic);
        // An accepted input has to yield std::nullopt. A validator that returned an optional
        // holding an empty text would fail the comparison.
        const auto expect = [](const QString& message) {
            return message.isEmpty() ? std::nullopt : std::optional(message);
        };

        // Nothing stored, then "en", then "ar"; the texts' locale matches, as after a language page.
        Translation::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        // Pins the default: with no language stored, the answer is English.
        QCOMPARE(run(check, first, second), expect(english));
        this->second->setValue(QStringLiteral("lang"), QStringLiteral("en"));
        QCOMPARE(run(check, first, second), expect(english));
        this->second->setValue(QStringLiteral("lang"), QStringLiteral("ar"));
        Translation::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::Kuwait));
        QCOMPARE(run(check, first, second), expect(arabic));
    }
};

// The validators need no windows, so a QCoreApplication is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestValidator)
#include "tst_validator.moc"
