// The password sign-in page, the phone-number page and the registration form: their checks, what
// they lead to, and the names a user (or a screen reader) finds their controls by.
#include "engine/async/detach.h"
#include "signin_fixture.h"

#include "pages/Auth/auth_widgets.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using testing::envelope;
using testing::ScriptedReply;

// Drives the sign-in pages as a user would and compares error labels, routes and the requests that
// reach a scripted server. A test first prepares replies, storage or controller values, then opens
// a route, finds widgets by object name and clicks them. Pages and tests share the fixture's
// controller, so a value set there shows in a page, and a choice made in a page can be read back
// from it. Qt Test runs a _data slot before init(), while f is still null, so the tables must not
// touch the fixture.
class TestSignInPages : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::SignInFixture> f;

    // The push is detached, not awaited, and the current page is read straight after it. The tests
    // therefore rely on the new page being in place as soon as the push has started. The pointer
    // belongs to the navigator's page, so fetch it again after any click that changes the route.
    QWidget* open(const QString& route, const QVariant& arguments = {}) {
        engine::detach(this, engine::navigator().pushNamed(route, arguments));
        return engine::navigator().currentPage();
    }
    // Searches the whole widget tree below the page and returns null when the name is absent or
    // the widget is not a T. Most callers use the result unchecked, so a renamed object crashes
    // the test instead of failing a comparison. With the default T, the class of the control does
    // not matter.
    template <class T = QWidget> static T* child(QWidget* page, const char* name) {
        return page->findChild<T*>(QString::fromLatin1(name));
    }
    // Works for real buttons alone: a link that is not a QAbstractButton gives null here and has
    // to be clicked through child() instead.
    static void click(QWidget* page, const char* name) {
        QTest::mouseClick(child<QAbstractButton>(page, name), Qt::LeftButton);
    }

private slots:
    // Runs before every data row, so no row sees the text, requests or routes of the one before
    // it.
    void init() { f = std::make_unique<testing::SignInFixture>(); }
    // Destroys the fixture before the next init(). Without this, make_unique would build the new
    // fixture while the old one was still alive, and the two would overlap.
    void cleanup() { f.reset(); }

    // An empty error column means that the field is accepted. A row with both errors empty must
    // lead to a login request, and any other row must send nothing.
    void loginChecksItsFields_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("phoneError");
        QTest::addColumn<QString>("passwordError");
        QTest::newRow("empty number") << "+965"
                                      << ""
                                      << ""
                                      << "The Phone Number field is required"
                                      << "";
        // With +965 the number must have eight digits: seven here and nine in the next row get the
        // same message, while the eight of "55512345" pass in the last row.
        QTest::newRow("seven digits for +965") << "+965"
                                               << "5551234"
                                               << ""
                                               << "Enter Valid Phone Number"
                                               << "";
        QTest::newRow("nine digits for +965") << "+965"
                                              << "555123456"
                                              << ""
                                              << "Enter Valid Phone Number"
                                              << "";
        // The length rule belongs to +965, so two digits are enough with +1264. The empty password
        // passes as well, which makes this the one row that reaches the server.
        QTest::newRow("any length elsewhere") << "+1264"
                                              << "55"
                                              << ""
                                              << ""
                                              << "";
        // "abcdef" is long enough with its six characters but has no digit, so the number passes
        // and the password is refused.
        QTest::newRow("a weak password") << "+965"
                                         << "55512345"
                                         << "abcdef"
                                         << ""
                                         << "Password should contain digit and at least 6 characters";
    }
    void loginChecksItsFields() {
        QFETCH(QString, code);
        QFETCH(QString, phone);
        QFETCH(QString, password);
        QFETCH(QString, phoneError);
        QFETCH(QString, passwordError);
        // Scripted for all rows, although one row alone uses it. The answer is a refusal, so an
        // accepted form does not go on to sign in.
        f->server.on(QStringLiteral("login"), ScriptedReply::json(200, envelope(false, QJsonValue(), "no")));
        QWidget* page = open(QStringLiteral("/Login"));
        // Set after the page is open and before the click, so the check has to use the code held
        // at the time of the click, not the one the page started with.
        f->controller->phoneCodeController = code;
        QTest::keyClicks(child<QLineEdit>(page, "phoneField"), phone);
        QTest::keyClicks(child<QLineEdit>(page, "passwordField"), password);
        click(page, "loginButton");
        QCOMPARE(child<QLabel>(page, "phoneError")->text(), phoneError);
        QCOMPARE(child<QLabel>(page, "passwordError")->text(), passwordError);
        const bool valid = phoneError.isEmpty() && passwordError.isEmpty();
        // The request goes out asynchronously, so the valid row waits for it. The other rows look
        // at all requests, not just those to "login", because a refused form must not contact the
        // server at all.
        if (valid)
            QTRY_COMPARE(f->server.requestsTo(QStringLiteral("login")).size(), 1);
        else
            QVERIFY(f->server.requests().isEmpty());
    }

    void loginShowsItsBackArrowUnlessToldNot_data() {
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<bool>("back");
        QTest::newRow("pushed by a guest's control") << QVariant() << true;
        // The argument true hides the arrow. An invalid QVariant, which is what a plain push
        // passes, leaves it shown.
        QTest::newRow("back from the registration form") << QVariant(true) << false;
    }
    void loginShowsItsBackArrowUnlessToldNot() {
        QFETCH(QVariant, argument);
        QFETCH(bool, back);
        QWidget* page = open(QStringLiteral("/Login"), argument);
        // Tests whether the arrow exists, not whether it is visible: a page that builds it and
        // then hides it would fail the second row.
        QCOMPARE(child(page, "backButton") != nullptr, back);
    }

    // The argument is the text "true" for sign-in or "false" for registration, not a bool. The
    // /Signup page takes its mode from it.
    void loginLeadsToTheCodePages_data() {
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<QString>("argument");
        QTest::newRow("Or Login with OTP") << QByteArray("loginWithOtpLink") << "true";
        QTest::newRow("Register") << QByteArray("registerButton") << "false";
    }
    void loginLeadsToTheCodePages() {
        QFETCH(QByteArray, control);
        QFETCH(QString, argument);
        QWidget* page = open(QStringLiteral("/Login"));
        QTest::keyClicks(child<QLineEdit>(page, "phoneField"), QStringLiteral("55512345"));
        // Goes through child() with its default type, because the OTP link need not be a
        // QAbstractButton and click() would then find nothing.
        QTest::mouseClick(child(page, control.constData()), Qt::LeftButton);
        QCOMPARE(f->route(), QStringLiteral("/Signup"));
        // The column is a QString, so the expected variant holds text. A page that passed a bool
        // would not match it.
        QCOMPARE(engine::navigator().arguments(), QVariant(argument));
        // The number typed there stands here.
        QCOMPARE(child<QLineEdit>(engine::navigator().currentPage(), "phoneField")->text(),
                 QStringLiteral("55512345"));
    }

    void aRememberedNumberFillsThePhoneField_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("number");
        // The part after the blank is the number: "+1264 5551234" gives "5551234". An entry
        // without a blank, as in the next row, is taken whole.
        QTest::newRow("code and number") << "+1264 5551234"
                                         << "5551234";
        QTest::newRow("no blank") << "55512345"
                                  << "55512345";
    }
    void aRememberedNumberFillsThePhoneField() {
        QFETCH(QString, entry);
        QFETCH(QString, number);
        // The history has to be in place before the page opens and the list is asked for.
        f->useNumberHistory(models::NumberHistory{{entry}, QStringLiteral("0")});
        QWidget* page = open(QStringLiteral("/Login"));
        auto* panel = child(page, "rememberedNumbers");
        // The panel holds no buttons until the list is opened, so the count of one below comes
        // from the click and not from something built with the page.
        QVERIFY(panel->findChildren<QPushButton*>().isEmpty());
        click(page, "rememberedNumbersButton");
        const auto buttons = panel->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 1);
        // A screen reader hears the entire entry, code included, although choosing it puts just
        // the number into the field.
        QCOMPARE(buttons.first()->accessibleName(), entry);
        QTest::mouseClick(buttons.first(), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(page, "phoneField")->text(), number);
        QCOMPARE(f->controller->phoneCodeController.value(), QStringLiteral("+965")); // unchanged
        // The panel may drop its buttons after the click has returned, hence the wait. The
        // pointers in the list above must not be used from here on.
        QTRY_VERIFY(panel->findChildren<QPushButton*>().isEmpty());
    }

    // Covers a rule that is easy to break: a password filled in from storage is wiped when the eye
    // is opened, so it cannot be read off the screen. What the user typed may be shown.
    void theEyeShowsWhatWasTypedOnly() {
        savedPassword = QStringLiteral("old1pass");
        f->useNumberHistory(models::NumberHistory{{}, QStringLiteral("1")});
        // The order counts: the saved password and the history are set first, then a new
        // controller is registered, then the page opens, so that both start from the stored
        // values. The checks below read the widgets, not f->controller, which was set up earlier.
        engine::registry().put(std::make_shared<SignInController>());
        QWidget* page = open(QStringLiteral("/Login"));
        auto* field = child<QLineEdit>(page, "passwordField");
        auto* eye = child<auth::EyeButton>(page, "passwordEye");
        QCOMPARE(field->text(), QStringLiteral("old1pass"));
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        QVERIFY(child<QAbstractButton>(page, "savePasswordBox")->isChecked());
        QCOMPARE(eye->asset(), QStringLiteral("assets/images/invisible_course.svg"));
        QTest::mouseClick(eye, Qt::LeftButton);
        // Opening the eye changes two things at once: the text is cleared and the echo mode
        // becomes Normal. If only the mode changed, "old1pass" would be readable.
        QCOMPARE(field->text(), QString());
        QCOMPARE(field->echoMode(), QLineEdit::Normal);
        QCOMPARE(eye->asset(), QStringLiteral("assets/images/visiblepw.svg"));
        // The accessible name tells what a press will do, not the present state, so it reads "Hide
        // password" while the text is shown.
        QCOMPARE(eye->accessibleName(), QStringLiteral("Hide password"));
        QTest::mouseClick(eye, Qt::LeftButton);
        QCOMPARE(field->echoMode(), QLineEdit::Password);
    }

    // Checks both directions: the controller's value selects the item when the page opens, and a
    // choice in the picker is written back to the controller.
    void thePickerShowsTheCodeTheControllerHolds() {
        f->controller->phoneCodeController = QStringLiteral("+1264");
        QWidget* page = open(QStringLiteral("/Signup"), QStringLiteral("false"));
        auto* picker = child<QComboBox>(page, "countryCodePicker");
        // The code is kept as the item's data, apart from the text shown, so compare and search by
        // data.
        QCOMPARE(picker->currentData().toString(), QStringLiteral("+1264"));
        picker->setCurrentIndex(picker->findData(QStringLiteral("+44")));
        // QComboBox emits activated() for a choice by the user, not for setCurrentIndex(). The
        // test emits it by hand to stand for that choice; without it the controller would keep
        // "+1264".
        emit picker->activated(picker->currentIndex());
        QCOMPARE(f->controller->phoneCodeController.value(), QStringLiteral("+44"));
    }

    void sendOtpSendsTheRequestOfTheMode_data() {
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<QString>("path");
        QTest::newRow("registration") << QVariant(QStringLiteral("false")) << "register_otp_send";
        QTest::newRow("sign-in") << QVariant(QStringLiteral("true")) << "login_otp_send";
        // A missing argument means sign-in, the same as "true".
        QTest::newRow("no argument") << QVariant() << "login_otp_send";
    }
    void sendOtpSendsTheRequestOfTheMode() {
        QFETCH(QVariant, argument);
        QFETCH(QString, path);
        f->server.on(path, ScriptedReply::json(200, envelope(false, QJsonValue(), "no")));
        QWidget* page = open(QStringLiteral("/Signup"), argument);
        // This first click comes with an empty field and must stop at the error. The total of one
        // request at the end proves that it sent nothing.
        click(page, "sendOtpButton");
        QCOMPARE(child<QLabel>(page, "phoneError")->text(),
                 QStringLiteral("The Phone Number field is required"));
        QTest::keyClicks(child<QLineEdit>(page, "phoneField"), QStringLiteral("55512345"));
        click(page, "sendOtpButton");
        // The busy layer has to be up by the time the click returns. isVisibleTo(page) asks
        // whether the layer would show if the page did, so the result does not depend on the
        // window being on screen.
        QVERIFY(child(page, "busyLayer")->isVisibleTo(page));
        QTRY_VERIFY(!child(page, "busyLayer")->isVisibleTo(page));
        QCOMPARE(f->server.requests().size(), 1);
        // Replies are scripted by the last part of the path, but a recorded request carries the
        // full path, so the prefix is added for the comparison.
        QCOMPARE(f->server.requests().first().path, QStringLiteral("/public/api/") + path);
    }

    void theRegistrationFormChecksItsFields_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("firstError");
        QTest::addColumn<QString>("passwordError");
        // The messages contain the translated field name, so the expected text is built from the
        // same translation and not written out in one language.
        const QString label = Translation::translate(QStringLiteral("First Name"));
        QTest::newRow("empty") << ""
                               << ""
                               << "The " + label + " field is required"
                               << "The Password field is required";
        // "No" has two characters and three are needed, while "abc123" passes with six characters,
        // letters and digits. The two blanks before "cannot" are part of the message and must
        // stay.
        QTest::newRow("two letters") << "No"
                                     << "abc123"
                                     << "The " + label + "  cannot be less than 3 characters"
                                     << "";
        // Blanks count as characters and are not trimmed, so three of them satisfy the name check.
        // "123456" has six characters but no letter, and gets the same message as a password that
        // is too short.
        QTest::newRow("three blanks pass, six digits do not")
            << "   "
            << "123456"
            << ""
            << "Password should contain digit and at least 6 characters";
        // "abc12" mixes letters and digits but has five characters, one fewer than needed.
        QTest::newRow("five characters") << "Noura"
                                         << "abc12"
                                         << ""
                                         << "Password should contain digit and at least 6 characters";
    }
    // Both labels are compared in every row, so one failing field must not hide the other's error,
    // as with the two messages of the "empty" row. Each row has at least one error, so no request
    // may go out.
    void theRegistrationFormChecksItsFields() {
        QFETCH(QString, first);
        QFETCH(QString, password);
        QFETCH(QString, firstError);
        QFETCH(QString, passwordError);
        QWidget* page = open(QStringLiteral("/SignUpForm"));
        QTest::keyClicks(child<QLineEdit>(page, "firstNameField"), first);
        QTest::keyClicks(child<QLineEdit>(page, "passwordField"), password);
        click(page, "registerNowButton");
        QCOMPARE(child<QLabel>(page, "firstNameFieldError")->text(), firstError);
        QCOMPARE(child<QLabel>(page, "passwordError")->text(), passwordError);
        QVERIFY(f->server.requests().isEmpty());
    }

    void theRegistrationFormLeadsBackToSignIn() {
        open(QStringLiteral("/Login"));
        QWidget* page = open(QStringLiteral("/SignUpForm"));
        click(page, "backButton");
        QCOMPARE(f->route(), QStringLiteral("/Login"));
        // A depth of 1 with /Login on top shows that the form and the earlier /Login are both
        // gone: going back starts a new sign-in page instead of adding to the stack. That page has
        // no arrow, as there is nothing to return to.
        QCOMPARE(engine::navigator().depth(), 1);
        QVERIFY(!child(engine::navigator().currentPage(), "backButton"));
    }

    // A reply that takes a while: the second click and a Space on the focused button send nothing.
    void aSecondActivationSendsNothing_data() {
        // The rows cover the two kinds of button that send a request, with the sign-in code and
        // the registration code taken as separate modes.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QString>("path");
        QTest::newRow("password sign-in") << "/Login" << QVariant() << QByteArray("loginButton") << "login";
        QTest::newRow("sign-in code") << "/Signup" << QVariant(QStringLiteral("true"))
                                      << QByteArray("sendOtpButton") << "login_otp_send";
        QTest::newRow("registration code") << "/Signup" << QVariant(QStringLiteral("false"))
                                           << QByteArray("sendOtpButton") << "register_otp_send";
    }
    void aSecondActivationSendsNothing() {
        QFETCH(QString, route);
        QFETCH(QVariant, argument);
        QFETCH(QByteArray, button);
        QFETCH(QString, path);
        using namespace std::chrono_literals;
        // The delay keeps the first request open while the extra key and click arrive. With a
        // quick reply they could fall after it and count as a proper second request.
        f->server.on(path, ScriptedReply::json(200, envelope(false, QJsonValue(), "no")).delayedBy(1500ms));
        QWidget* page = open(route, argument);
        QTest::keyClicks(child<QLineEdit>(page, "phoneField"), QStringLiteral("55512345"));
        // /Signup has no password field, so the lookup gives null there and the step is left out.
        if (auto* password = child<QLineEdit>(page, "passwordField"))
            QTest::keyClicks(password, QStringLiteral("student123"));
        auto* send = child<QAbstractButton>(page, button.constData());
        send->setFocus();
        QTest::mouseClick(send, Qt::LeftButton);
        // Shows that the first request is under way before the second activation is tried;
        // otherwise the count of one below would prove little.
        QVERIFY(child(page, "busyLayer")->isVisibleTo(page));
        QTest::keyClick(send, Qt::Key_Space);
        QTest::mouseClick(send, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!child(page, "busyLayer")->isVisibleTo(page), 10000);
        QCOMPARE(f->server.requestsTo(path).size(), 1);
        // Once the reply is in, the button sends again.
        QTest::mouseClick(send, Qt::LeftButton);
        // The same scripted reply also answers this request, so the total rises from 1 to 2.
        QTRY_COMPARE(f->server.requestsTo(path).size(), 2);
        // Waits for the second reply too, so that cleanup() does not destroy the fixture while a
        // request is still running.
        QTRY_VERIFY_WITH_TIMEOUT(!child(page, "busyLayer")->isVisibleTo(page), 10000);
    }

    // Assistive technology (and automation) sets a field's text without key presses; the request
    // carries what the field shows.
    void fieldsFilledWithoutKeysReachTheRequest_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QVariant>("argument");
        // A flat list read in steps of three: "phoneField", "55512345", "phone" puts the number
        // into that widget and expects it under that member of the body. The registration row has
        // four such groups, twelve strings in all.
        QTest::addColumn<QStringList>("fields"); // object name, text, body member; three at a time
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QString>("path");
        QTest::newRow("password sign-in")
            << "/Login" << QVariant()
            << QStringList{"phoneField", "55512345", "phone", "passwordField", "student123", "password"}
            << QByteArray("loginButton") << "login";
        QTest::newRow("code request")
            << "/Signup" << QVariant(QStringLiteral("true")) << QStringList{"phoneField", "55512345", "phone"}
            << QByteArray("sendOtpButton") << "login_otp_send";
        QTest::newRow("registration")
            << "/SignUpForm" << QVariant()
            << QStringList{"firstNameField", "Noura",         "first_name",    "fatherNameField",
                           "Ahmad",          "father_name",   "lastNameField", "Salem",
                           "last_name",      "passwordField", "abc123",        "password"}
            << QByteArray("registerNowButton") << "register_with_code";
    }
    void fieldsFilledWithoutKeysReachTheRequest() {
        QFETCH(QString, route);
        QFETCH(QVariant, argument);
        QFETCH(QStringList, fields);
        QFETCH(QByteArray, button);
        QFETCH(QString, path);
        f->storage->saveToDisk(QStringLiteral("code"), QStringLiteral("1234"));
        f->storage->saveToDisk(QStringLiteral("phone"), QStringLiteral("55512345"));
        f->storage->saveToDisk(QStringLiteral("phone_code"), QStringLiteral("+965"));
        f->server.on(path, ScriptedReply::json(200, envelope(false, QJsonValue(), "no")));
        QWidget* page = open(route, argument);
        // The condition i + 2 < size keeps the three reads within the list: twelve strings give i
        // = 0, 3, 6 and 9, and a group cut short at the end would be passed over.
        for (qsizetype i = 0; i + 2 < fields.size(); i += 3) {
            auto* edit = child<QLineEdit>(page, fields[i].toLatin1().constData());
            // Checked here, unlike in most tests, because the name comes from the table and the
            // message then tells which field is missing.
            QVERIFY2(edit, qPrintable(fields[i]));
            // Qt owns the returned interface and keeps it with the widget, so it must not be
            // deleted here.
            QAccessibleInterface* access = QAccessible::queryAccessibleInterface(edit);
            QVERIFY(access && access->editableTextInterface());
            // Replaces the range from 0 to the current length, that is the whole text, without key
            // events. A page that collects its values from key presses or from textEdited would
            // miss the change and send old or empty text.
            access->editableTextInterface()->replaceText(0, int(edit->text().size()), fields[i + 1]);
            QCOMPARE(edit->text(), fields[i + 1]);
        }
        click(page, button.constData());
        QTRY_COMPARE(f->server.requestsTo(path).size(), 1);
        const QJsonObject body = f->bodyTo(path);
        // A member that is absent or not a string becomes an empty string, which differs from the
        // texts in the table, so that also fails here.
        for (qsizetype i = 0; i + 2 < fields.size(); i += 3)
            QCOMPARE(body.value(fields[i + 2]).toString(), fields[i + 1]);
    }

    // The pages are pushed one on top of another without arguments, so each is checked in its
    // default mode. The first nameless control ends the test, and the message gives its route,
    // class and object name.
    void everyControlHasAName() {
        for (const char* route : {"/Login", "/Signup", "/Verification", "/SignUpForm"}) {
            QWidget* page = open(QString::fromLatin1(route));
            for (QWidget* w : page->findChildren<QWidget*>()) {
                const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                                     qobject_cast<QComboBox*>(w);
                // Leaves out the parts Qt builds into its own widgets, such as the line edit
                // inside an editable combo box. Users meet the outer control, and that one must
                // carry the name. Only the direct parent is looked at.
                if (control && !qobject_cast<QLineEdit*>(w->parentWidget()) &&
                    !qobject_cast<QComboBox*>(w->parentWidget()))
                    QVERIFY2(!w->accessibleName().isEmpty(),
                             qPrintable(QString::fromLatin1(route) + u' ' + w->metaObject()->className() +
                                        u' ' + w->objectName()));
            }
        }
    }
};

// Supplies main() with an application object and runs the private slots as tests. The .moc include
// after it is needed because a Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestSignInPages)
#include "tst_sign_in_pages.moc"
