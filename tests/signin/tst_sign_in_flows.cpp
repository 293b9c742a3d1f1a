// Sign-in and registration against the scripted server: what each road stores, what reaches the
// credential store, and where it leads.
#include "signin_fixture.h"

#include "Controller/profile_controller.h"

#include <QTest>

using testing::account;
using testing::envelope;
using testing::ScriptedReply;

namespace {

// Picks both the controller call, in run(), and the server path, in pathOf(). A new value needs a
// branch in both, because a value without one falls through to the registration call and its path.
enum class Step { Login, LoginOtpSend, LoginOtpVerify, RegisterOtpVerify, RegisterWithCode };

// Eight digits, which the flows here treat as complete for +965; the invalid-number test uses
// seven. It is both what gets typed and what the "phone" key is expected to hold.
const QString phone = QStringLiteral("55512345");

} // namespace
// Lets a Step travel in a QVariant, which QTest columns and QFETCH need. The macro specializes a
// Qt template, so it has to stand at global scope, after the unnamed namespace closes.
Q_DECLARE_METATYPE(Step)

class TestSignInFlows : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::SignInFixture> f;

    // Puts the controller in the state a user would have reached just before the step. The country
    // code is left alone, so tests that expect "965" in a body rely on the value the controller
    // starts with, unless they set one themselves.
    void fillFor(Step step) {
        auto& c = *f->controller;
        c.phoneController = phone;
        c.passwordController = QStringLiteral("student123");
        // Box i gets 9 - i, so the four boxes read 9, 8, 7, 6 and the typed code is "9876". The
        // accepted registration code row and the log test look for exactly that string.
        for (int i = 0; i < 4; ++i)
            c.otpControllers[size_t(i)] = QString::number(9 - i);
        // Registration reads the verified number and its code from the store, so they are written
        // here as an earlier code check would leave them. The stored "4826" differs from the typed
        // "9876", which shows which of the two a test is seeing.
        if (step == Step::RegisterWithCode) {
            c.firstNameController = QStringLiteral("Noura");
            c.fatherNameController = QStringLiteral("Ali");
            c.lastNameController = QStringLiteral("Sabah");
            f->storage->saveToDisk(QStringLiteral("code"), QStringLiteral("4826"));
            f->storage->saveToDisk(QStringLiteral("phone"), phone);
            f->storage->saveToDisk(QStringLiteral("phone_code"), QStringLiteral("+965"));
        }
    }
    // Hands back the controller's task without awaiting it, so the caller has to pass it to
    // testing::await before checking results. The controller lives in the fixture, which therefore
    // must outlast the task.
    QCoro::Task<> run(Step step) {
        auto& c = *f->controller;
        switch (step) {
        case Step::Login:
            return c.login();
        case Step::LoginOtpSend:
            return c.loginOtpSend();
        case Step::LoginOtpVerify:
            return c.loginOtpVerify();
        case Step::RegisterOtpVerify:
            return c.registerOtpVerify();
        case Step::RegisterWithCode:
            break;
        }
        // The last value breaks out of the switch to get here, which gives the function a return
        // on every path without a default label. Compilers can then still warn when an enum value
        // has no case.
        return c.registerWithCode();
    }
    // Has to agree with run(): tests script the reply under this path and read the request back by
    // it, so a mismatch would leave the real request without its scripted reply. registerOtpSend()
    // has no Step, so tests that use it spell out "register_otp_send".
    static QString pathOf(Step step) {
        switch (step) {
        case Step::Login:
            return QStringLiteral("login");
        case Step::LoginOtpSend:
            return QStringLiteral("login_otp_send");
        case Step::LoginOtpVerify:
            return QStringLiteral("login_otp_verify");
        case Step::RegisterOtpVerify:
            return QStringLiteral("register_otp_verify");
        case Step::RegisterWithCode:
            break;
        }
        return QStringLiteral("register_with_code");
    }

private slots:
    // QTest calls this before each data row as well as before each plain test, so stored keys,
    // scripted replies and the controller start anew for every row.
    void init() { f = std::make_unique<testing::SignInFixture>(); }
    // Destroys the fixture before init() builds the next one. Assigning over a live fixture would
    // construct the new one first, and the old destructor would then remove MainController from
    // the registry they share.
    void cleanup() { f.reset(); }

    // The four stored keys are QVariant columns, so a row can tell "key absent" (an invalid
    // variant) from "key present but empty".
    void eachRoadStoresAndRoutes_data() {
        QTest::addColumn<Step>("step");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("savePassword");
        QTest::addColumn<bool>("levelChosen");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QVariant>("token");
        QTest::addColumn<QVariant>("myId");
        QTest::addColumn<QVariant>("phoneKey");
        QTest::addColumn<QVariant>("codeKey");
        QTest::addColumn<QString>("secret"); // the credential store's saved password; empty: none

        // An invalid variant, expected wherever the store has no such key. Its toString() is
        // empty, so rows without a token also expect an empty sessionToken.
        const QVariant none;
        const QVariant tokenT(QStringLiteral("T7"));
        const QVariant id7(qint64(7));
        const QVariant phoneV(phone);
        // The arguments of account() are id, role, active flag and token. Role 3 leads to /home
        // and role 2 to /HomePageTeacher in these rows. The ticked box is what puts the typed
        // password in the credential store here; the teacher row below leaves it unticked and
        // expects none.
        QTest::newRow("password, student")
            << Step::Login << 200 << envelope(true, account(7, 3, 1, "T7")) << true << false << "/home"
            << tokenT << id7 << phoneV << none << "student123";
        QTest::newRow("password, teacher")
            << Step::Login << 200 << envelope(true, account(7, 2, 1, "T7")) << false << false
            << "/HomePageTeacher" << tokenT << id7 << phoneV << none << "";
        // With active 0 the id is kept, but neither the token nor the phone is, so the user isn't
        // signed in until the number is verified.
        QTest::newRow("password, student not yet activated")
            << Step::Login << 200 << envelope(true, account(7, 3, 0, "T7")) << false << false
            << "/Verification" << none << id7 << none << none << "";
        // Role 2 with active 0 still gets in by password. The same account signing in by code goes
        // to /Verification, as a later row expects, so the two roads must not share one activation
        // check.
        QTest::newRow("password, teacher not yet activated")
            << Step::Login << 200 << envelope(true, account(7, 2, 0, "T7")) << false << false
            << "/HomePageTeacher" << tokenT << id7 << phoneV << none << "";
        // A refusal arrives as status 200 with success false. The box is ticked, yet the password
        // must not be saved, because saving depends on acceptance too.
        QTest::newRow("password, refused") << Step::Login << 200 << envelope(false, QJsonValue(), "wrong")
                                           << true << false << "/" << none << none << none << none << "";
        // Status 443 sends the user on to sign up instead of leaving them on the page; the
        // argument passed to that route is checked at the end of the test.
        QTest::newRow("password, number not registered")
            << Step::Login << 443 << envelope(false, QJsonValue(), "not registered") << true << false
            << "/Signup" << none << none << none << none << "";
        // Signing in by code stores token and id but leaves the "phone" key unwritten, unlike the
        // password road.
        QTest::newRow("code sign-in") << Step::LoginOtpVerify << 200 << envelope(true, account(7, 3, 1, "T7"))
                                      << false << false << "/home" << tokenT << id7 << none << none << "";
        QTest::newRow("code sign-in, teacher")
            << Step::LoginOtpVerify << 200 << envelope(true, account(7, 2, 1, "T7")) << false << false
            << "/HomePageTeacher" << tokenT << id7 << none << none << "";
        QTest::newRow("code sign-in, not yet activated")
            << Step::LoginOtpVerify << 200 << envelope(true, account(7, 2, 0, "T7")) << false << false
            << "/Verification" << none << id7 << none << none << "";
        // The typed code "9876" and the phone are stored here because registerWithCode() later
        // needs them from the store. There is no account yet, hence no token or id.
        QTest::newRow("registration code accepted")
            << Step::RegisterOtpVerify << 200 << envelope(true, QJsonValue()) << false << false
            << "/SignUpForm" << none << none << phoneV << QVariant(QStringLiteral("9876")) << "";
        // The box is unticked, yet the password ends up saved: registration keeps it whatever
        // savePassword says, provided the account is active. The stored level is what makes this
        // row end at /home.
        QTest::newRow("registration, levels chosen")
            << Step::RegisterWithCode << 200 << envelope(true, account(9, 3, 1, "T9")) << false << true
            << "/home" << QVariant(QStringLiteral("T9")) << QVariant(qint64(9)) << phoneV
            << QVariant(QStringLiteral("4826")) << "student123";
        // Differs from the row above only in levelChosen, so the missing level alone accounts for
        // /InitialSettings.
        QTest::newRow("registration, no levels chosen")
            << Step::RegisterWithCode << 200 << envelope(true, account(9, 3, 1, "T9")) << false << false
            << "/InitialSettings" << QVariant(QStringLiteral("T9")) << QVariant(qint64(9)) << phoneV
            << QVariant(QStringLiteral("4826")) << "student123";
        QTest::newRow("registration, teacher")
            << Step::RegisterWithCode << 200 << envelope(true, account(9, 2, 1, "T9")) << false << true
            << "/HomePageTeacher" << QVariant(QStringLiteral("T9")) << QVariant(qint64(9)) << phoneV
            << QVariant(QStringLiteral("4826")) << "student123";
        // Phone and code are still present because fillFor() stored them and this road leaves them
        // in place. Token and password are withheld while active is 0.
        QTest::newRow("registration, not yet activated")
            << Step::RegisterWithCode << 200 << envelope(true, account(9, 3, 0, "T9")) << false << true
            << "/Verification" << none << QVariant(qint64(9)) << phoneV << QVariant(QStringLiteral("4826"))
            << "";
    }
    void eachRoadStoresAndRoutes() {
        QFETCH(Step, step);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, savePassword);
        QFETCH(bool, levelChosen);
        QFETCH(QString, route);
        QFETCH(QVariant, token);
        QFETCH(QVariant, myId);
        QFETCH(QVariant, phoneKey);
        QFETCH(QVariant, codeKey);
        QFETCH(QString, secret);
        // Written before the step runs, since the route after registration depends on it.
        if (levelChosen)
            f->storage->saveToDisk(QStringLiteral("sectionData"), QStringLiteral("{\"id\":4}"));
        fillFor(step);
        f->controller->savePassword = savePassword;
        f->server.on(pathOf(step), ScriptedReply::json(status, reply));

        testing::await(run(step));

        QCOMPARE(f->route(), route);
        QCOMPARE(f->stored(QStringLiteral("token")), token);
        QCOMPARE(f->stored(QStringLiteral("myId")), myId);
        QCOMPARE(f->stored(QStringLiteral("phone")), phoneKey);
        QCOMPARE(f->stored(QStringLiteral("code")), codeKey);
        // The token in memory must match the stored one, including on roads that store none.
        QCOMPARE(sessionToken.value(), token.toString());
        // The number and its country code are kept together, so a stored phone requires a stored
        // phone_code, with its plus sign.
        if (phoneKey.isValid())
            QCOMPARE(f->stored(QStringLiteral("phone_code")).toString(), QStringLiteral("+965"));
        // A stored token means signed in: the role must be stored and userMain filled. If userMain
        // has no id, value_or gives -1, so the comparison fails with a readable value.
        if (token.isValid()) {
            QVERIFY(f->stored(QStringLiteral("role_id")).isValid());
            QCOMPARE(userMain.id.value_or(-1), myId.toLongLong());
        }
        // An absent entry and an empty one count the same here, matching the rows that use "" for
        // none.
        QCOMPARE(f->savedSecret().value_or(QString()), secret);
        // The plus sign is dropped on the way out: "+965" in the controller or the store becomes
        // "965" in the body.
        QCOMPARE(f->bodyTo(pathOf(step)).value("phone_code").toString(), QStringLiteral("965"));
        // Both flags are checked whichever one the step raised, on refusals as well as successes,
        // since a flag left up would keep the page busy.
        QVERIFY(!f->controller->isLoading.value());
        QVERIFY(!f->controller->isVerifying.value());
        // The argument is the string "false", not a boolean.
        if (status == 443)
            QCOMPARE(engine::navigator().arguments(), QVariant(QStringLiteral("false")));
    }

    // The lists are compared position by position, so adding, dropping or moving a key in a
    // request body means changing its row here.
    void theBodiesCarryTheirKeysInOrder_data() {
        QTest::addColumn<Step>("step");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("login") << Step::Login
                               << QStringList{"phone",         "phone_code",   "password", "saved_password",
                                              "device_number", "device_token", "platform"};
        QTest::newRow("login_otp_send")
            << Step::LoginOtpSend << QStringList{"phone", "phone_code", "device_number"};
        QTest::newRow("login_otp_verify")
            << Step::LoginOtpVerify
            << QStringList{"phone", "phone_code", "device_number", "code", "device_token", "platform"};
        QTest::newRow("register_otp_verify")
            << Step::RegisterOtpVerify << QStringList{"phone", "phone_code", "device_number", "code"};
        QTest::newRow("register_with_code")
            << Step::RegisterWithCode << QStringList{"first_name",         "father_name",
                                                     "last_name",          "password",
                                                     "device_number",      "code",
                                                     "device_token",       "phone",
                                                     "phone_code",         "first_category_id",
                                                     "second_category_id", "third_category_id"};
    }
    void theBodiesCarryTheirKeysInOrder() {
        QFETCH(Step, step);
        QFETCH(QStringList, keys);
        fillFor(step);
        // A refusal is enough, because the body has been sent by then, and it keeps the roads from
        // going on to store a session.
        f->server.on(pathOf(step), ScriptedReply::json(200, envelope(false, QJsonValue())));
        testing::await(run(step));
        const auto requests = f->server.requestsTo(pathOf(step));
        // Exactly one request: a retry or a second call would fail here, and first() below needs
        // the list not to be empty.
        QCOMPARE(requests.size(), 1);
        // Parsed with the program's own JSON type because QJsonObject keeps its keys sorted, which
        // would lose the order under test.
        const auto body = models::JsonValue::parse(requests.first().body);
        QVERIFY(body);
        QStringList sent;
        for (const auto& [key, value] : body->object())
            sent.append(key);
        QCOMPARE(sent, keys);
        // toInt(-1) returns -1 for a missing or non-numeric value, so 0 can only come from a
        // number that was really sent.
        if (step == Step::RegisterWithCode) // no level chosen: 0 for each
            QCOMPARE(f->bodyTo(pathOf(step)).value("third_category_id").toInt(-1), 0);
    }

    // The server gets "-" in place of an empty password, so the key keeps a non-empty value.
    void anEmptyPasswordIsSentAsADash() {
        fillFor(Step::Login);
        f->controller->passwordController = QString();
        f->server.on(QStringLiteral("login"), ScriptedReply::json(200, envelope(false, QJsonValue())));
        testing::await(f->controller->login());
        QCOMPARE(f->bodyTo(QStringLiteral("login")).value("password").toString(), QStringLiteral("-"));
    }

    // The data column is raw JSON text placed into the reply, which lets a row send null as easily
    // as a number. isSignIn picks the call, the path and the expected route argument.
    void aCodeRequestOpensTheCodePage_data() {
        QTest::addColumn<Step>("step");
        QTest::addColumn<QString>("countryCode");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("isSignIn");
        QTest::addColumn<QVariant>("seconds");
        QTest::newRow("sign-in code")
            << Step::LoginOtpSend << "+965" << QByteArray("45") << true << QVariant(qint64(45));
        // A null in the reply must come through as an invalid variant, not as 0 seconds.
        QTest::newRow("no seconds") << Step::LoginOtpSend << "+965" << QByteArray("null") << true
                                    << QVariant();
        // The step only tells fillFor() what to type; with isSignIn false the call made is
        // registerOtpSend(), not the verification.
        QTest::newRow("registration code")
            << Step::RegisterOtpVerify << "" << QByteArray("60") << false << QVariant(qint64(60));
        // An empty country code still has to produce "965" in the body, so the request falls back
        // to that value.
        QTest::newRow("sign-in code, no country code")
            << Step::LoginOtpSend << "" << QByteArray("30") << true << QVariant(qint64(30));
    }
    void aCodeRequestOpensTheCodePage() {
        QFETCH(Step, step);
        QFETCH(QString, countryCode);
        QFETCH(QByteArray, data);
        QFETCH(bool, isSignIn);
        QFETCH(QVariant, seconds);
        fillFor(step);
        // The boxes hold digits before the request, so the blank code checked at the end shows
        // that the request cleared them.
        f->controller->otpControllers[0] = QStringLiteral("9");
        f->controller->phoneCodeController = countryCode;
        const QString path =
            isSignIn ? QStringLiteral("login_otp_send") : QStringLiteral("register_otp_send");
        // For the first row this builds {"success":true,"message":"sent","data":45}.
        f->server.on(path, ScriptedReply::json(
                               200, QByteArray(R"({"success":true,"message":"sent","data":)") + data + "}"));
        testing::await(isSignIn ? f->controller->loginOtpSend() : f->controller->registerOtpSend());
        QCOMPARE(f->route(), QStringLiteral("/Verification"));
        QCOMPARE(f->routeArguments().value("isSignIn"), QVariant(isSignIn));
        QCOMPARE(f->routeArguments().value("seconds"), seconds);
        QCOMPARE(f->bodyTo(path).value("phone_code").toString(), QStringLiteral("965"));
        QCOMPARE(f->stored(QStringLiteral("device_number")).toString(), QStringLiteral("D-1"));
        QCOMPARE(f->controller->enteredCode(), QString()); // a new code starts blank
    }

    // One tap leads to two requests: login_otp_send answers 443, and the hook the fixture installs
    // with setRegisterOtpSend then sends the registration code.
    void status443AtCodeSignInSendsTheRegistrationCode() {
        fillFor(Step::LoginOtpSend);
        f->server.on(QStringLiteral("login_otp_send"),
                     ScriptedReply::json(443, envelope(false, QJsonValue(), "not registered")));
        f->server.on(QStringLiteral("register_otp_send"), ScriptedReply::json(200, envelope(true, 60)));
        testing::await(f->controller->loginOtpSend());
        // The hook detaches registerOtpSend(), so awaiting loginOtpSend() doesn't wait for it.
        // QTRY_COMPARE keeps the event loop running until the route changes or the time runs out;
        // a plain comparison could come too early.
        QTRY_COMPARE(f->route(), QStringLiteral("/Verification"));
        QCOMPARE(f->routeArguments().value("isSignIn"), QVariant(false));
        QCOMPARE(f->bodyTo(QStringLiteral("register_otp_send")).value("phone").toString(), phone);
        QCOMPARE(f->bodyTo(QStringLiteral("register_otp_send")).value("platform").toString(),
                 QStringLiteral("Mac"));
    }

    void status420OpensTheCodePageForRegistration() {
        fillFor(Step::RegisterWithCode);
        f->server.on(QStringLiteral("register_with_code"),
                     ScriptedReply::json(420, envelope(false, QJsonValue(), "verify first")));
        testing::await(f->controller->registerWithCode());
        QCOMPARE(f->route(), QStringLiteral("/Verification"));
        QCOMPARE(f->routeArguments().value("isSignIn"), QVariant(false));
        // The reply's data is null, so the 60 is a value the program supplies itself on this road.
        QCOMPARE(f->routeArguments().value("seconds"), QVariant(60));
        QCOMPARE(f->stored(QStringLiteral("token")), QVariant());
    }

    void theRegistrationFormGetsAFreshControllerWithoutThePassword() {
        // With a password saved both in the credential store and in memory, the blank field below
        // means the fresh controller really left it out, not that there was nothing to prefill.
        f->saveSecret(QStringLiteral("saved1a"));
        fillFor(Step::RegisterOtpVerify);
        f->server.on(QStringLiteral("register_otp_verify"),
                     ScriptedReply::json(200, envelope(true, QJsonValue())));
        // Holding the old controller keeps it alive after the registry replaces it, so the new one
        // can't reuse its address and the pointer comparison below means something.
        auto before = f->controller;
        testing::await(before->registerOtpVerify());
        QCOMPARE(f->route(), QStringLiteral("/SignUpForm"));
        auto fresh = engine::registry().find<SignInController>();
        QVERIFY(fresh != before);
        QCOMPARE(fresh->passwordController.value(), QString());
        QCOMPARE(fresh->phoneController.value(), QString());
        QCOMPARE(fresh->phoneCodeController.value(), QStringLiteral("+965"));
        QVERIFY(!fresh->isVerifying.value());
    }

    void aRefusedRegistrationCodeFails() {
        fillFor(Step::RegisterOtpVerify);
        f->server.on(QStringLiteral("register_otp_verify"),
                     ScriptedReply::json(200, envelope(false, QJsonValue(), "The code is incorrect.")));
        auto service = locator.get<AuthService>();
        // Goes to the service directly to see the result itself: a reply of status 200 with
        // success false must come back as false, with the server's message in the snack bar and no
        // code stored.
        QVERIFY(!testing::await(
            service->registerOtpVerify(QStringLiteral("1111"), phone, QStringLiteral("+965"))));
        QCOMPARE(engine::currentSnackBar(), QStringLiteral("The code is incorrect."));
        QCOMPARE(f->route(), QStringLiteral("/"));
        QCOMPARE(f->stored(QStringLiteral("code")), QVariant());
    }

    // fillFor() is skipped on purpose, so the store has neither phone nor code. The call must stop
    // before the network, tell the user, and still lower isLoading.
    void registrationWithoutAVerifiedNumberSendsNothing() {
        f->controller->firstNameController = QStringLiteral("Noura");
        testing::await(f->controller->registerWithCode());
        QVERIFY(f->server.requests().isEmpty());
        QVERIFY(!f->controller->isLoading.value());
        QVERIFY(!engine::currentSnackBar().isEmpty());
    }

    // An accepted sign-in replaces or clears the saved password according to the box, while a
    // refused one leaves it untouched: "old1pass" survives the unticked box in the last row.
    void theSavePasswordBoxDecidesWhatStaysSaved_data() {
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("secret");
        QTest::newRow("ticked, accepted: the new one") << true << true << "student123";
        QTest::newRow("unticked, accepted: forgotten") << false << true << "";
        QTest::newRow("unticked, refused: kept") << false << false << "old1pass";
    }
    void theSavePasswordBoxDecidesWhatStaysSaved() {
        QFETCH(bool, tick);
        QFETCH(bool, accepted);
        QFETCH(QString, secret);
        // Writes the credential store and savedPassword together, and both are compared afterwards
        // because they must not drift apart.
        f->saveSecret(QStringLiteral("old1pass"));
        fillFor(Step::Login);
        f->controller->savePassword = tick;
        f->server.on(QStringLiteral("login"),
                     ScriptedReply::json(200, accepted ? envelope(true, account(7, 3, 1, "T7"))
                                                       : envelope(false, QJsonValue(), "wrong")));
        testing::await(f->controller->login());
        QCOMPARE(f->savedSecret().value_or(QString()), secret);
        QCOMPARE(savedPassword.value(), secret);
        // The password belongs in the credential store alone, so the plain preferences are
        // searched by key and then by value, in case it was written under another name.
        QVERIFY(!f->preferences->values.contains(QStringLiteral("password")));
        for (const QVariant& value : std::as_const(f->preferences->values))
            QVERIFY(!value.toString().contains(QStringLiteral("student123")));
    }

    void theSavedPasswordIsPrefilledButNeverShown_data() {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("prefilled");
        QTest::newRow("saved on this device") << "1" << true;
        QTest::newRow("not saved on this device") << "0" << false;
    }
    // The flag in the number history decides whether the password in memory is used: "1" fills the
    // field and ticks the box, "0" does neither.
    void theSavedPasswordIsPrefilledButNeverShown() {
        QFETCH(QString, flag);
        QFETCH(bool, prefilled);
        savedPassword = QStringLiteral("old1pass");
        f->useNumberHistory(models::NumberHistory{{}, flag});
        // Comes after the two lines above because the new controller takes its initial values from
        // them. It takes the registered place of the fixture's controller, so the checks go
        // through c and not f->controller.
        engine::registry().put(std::make_shared<SignInController>());
        auto c = engine::registry().find<SignInController>();
        QCOMPARE(c->savePassword.value(), prefilled);
        QCOMPARE(c->passwordController.value(), prefilled ? QStringLiteral("old1pass") : QString());
        // Revealing the field empties it first, so a prefilled password can't be read off the
        // screen, and passwordIsSaved drops with it.
        c->togglePasswordView();
        QVERIFY(!c->isPasswordHidden.value());
        QCOMPARE(c->passwordController.value(), QString()); // what shows is only what is typed next
        QVERIFY(!c->passwordIsSaved.value());
    }

    void transportFailuresShowTheirText_data() {
        QTest::addColumn<Step>("step");
        QTest::newRow("login") << Step::Login;
        QTest::newRow("code request") << Step::LoginOtpSend;
        QTest::newRow("code check") << Step::LoginOtpVerify;
        QTest::newRow("registration code check") << Step::RegisterOtpVerify;
        QTest::newRow("registration") << Step::RegisterWithCode;
    }
    void transportFailuresShowTheirText() {
        QFETCH(Step, step);
        fillFor(step);
        // No reply is scripted, since the failure happens in the transport. Each step must show
        // the same text, lower its flags and stay on the page.
        f->goOffline();
        testing::await(run(step));
        QCOMPARE(engine::currentSnackBar(),
                 QStringLiteral("Error During Communication: No Internet connection"));
        QVERIFY(!f->controller->isLoading.value());
        QVERIFY(!f->controller->isVerifying.value());
        QCOMPARE(f->route(), QStringLiteral("/"));
    }

    void anInvalidNumberSendsNoCodeRequest_data() {
        QTest::addColumn<QString>("number");
        QTest::newRow("empty") << "";
        QTest::newRow("seven digits for +965") << "5551234";
    }
    void anInvalidNumberSendsNoCodeRequest() {
        QFETCH(QString, number);
        f->controller->phoneController = number;
        // A digit left from an earlier code; it must be gone afterwards even though the number is
        // rejected and no request goes out.
        f->controller->otpControllers[2] = QStringLiteral("7");
        testing::await(f->controller->registerOtpSend());
        testing::await(f->controller->loginOtpSend());
        QVERIFY(f->server.requests().isEmpty());
        QCOMPARE(f->controller->enteredCode(), QString());
        QVERIFY(!f->controller->isLoading.value());
    }

    void deletingTheAccountWipesOnlyWhenTheServerAgrees_data() {
        QTest::addColumn<bool>("success");
        QTest::newRow("deleted") << true;
        QTest::newRow("refused") << false;
    }
    void deletingTheAccountWipesOnlyWhenTheServerAgrees() {
        QFETCH(bool, success);
        f->signIn(QStringLiteral("T7"));
        f->saveSecret(QStringLiteral("old1pass"));
        // With the flag at "1" a new SignInController would prefill any password still remembered,
        // so the blank field checked at the end proves that the deletion forgot it.
        f->useNumberHistory(models::NumberHistory{{}, QStringLiteral("1")}); // saved on this device
        f->storage->saveToDisk(QStringLiteral("myId"), qint64(7));
        f->server.on(QStringLiteral("user/delete_my_account"),
                     ScriptedReply::json(200, envelope(success, QJsonValue(), "done")));
        const auto profile = engine::registry().put(std::make_shared<ProfileController>());
        profile->emailController = QStringLiteral("t7@example.com");
        testing::await(locator.get<AuthService>()->deleteMyAccount());
        // The profile wizard starts empty after a deletion, and keeps what it holds after a refusal.
        QCOMPARE(profile->emailController.value().isEmpty(), success);
        QCOMPARE(f->stored(QStringLiteral("token")).isValid(), !success);
        QCOMPARE(f->stored(QStringLiteral("myId")).isValid(), !success);
        // has_value() rather than a comparison with "": the entry itself must be gone after a
        // deletion and still there after a refusal.
        QCOMPARE(f->savedSecret().has_value(), !success);
        QCOMPARE(f->route(), success ? QStringLiteral("/Splash") : QStringLiteral("/"));
        // The sign-in that follows a deletion starts without the deleted account's password.
        if (success)
            QCOMPARE(engine::registry().find<SignInController>()->passwordController.value(), QString());
    }

    void changingThePasswordKeepsTheUserOnRefusal_data() {
        QTest::addColumn<bool>("success");
        QTest::newRow("changed") << true;
        QTest::newRow("refused") << false;
    }
    void changingThePasswordKeepsTheUserOnRefusal() {
        QFETCH(bool, success);
        f->signIn(QStringLiteral("T7"));
        // The account is in the reply in both rows, so the refused row shows that userMain is
        // filled on the success flag and not merely because data arrived.
        f->server.on(QStringLiteral("user/change_password"),
                     ScriptedReply::json(200, envelope(success, account(7, 3, 1, "T7"), "changed")));
        // The new password comes first and the old one second. Both are strings, so swapping them
        // would compile; the body checks below catch it.
        QCOMPARE(testing::await(locator.get<AuthService>()->changePassword(QStringLiteral("new1pass"),
                                                                           QStringLiteral("old1pass"))),
                 success);
        QCOMPARE(userMain.id.has_value(), success);
        const QJsonObject body = f->bodyTo(QStringLiteral("user/change_password"));
        QCOMPARE(body.value("old_password").toString(), QStringLiteral("old1pass"));
        QCOMPARE(body.value("new_password").toString(), QStringLiteral("new1pass"));
    }

    void noSecretReachesTheLog() {
        // Capturing starts before the first request, so the lines of all three roads are covered.
        testing::LogCapture log;
        // The registration step fills the most: password, typed code and stored code. One call
        // therefore serves the three roads below.
        fillFor(Step::RegisterWithCode);
        f->controller->savePassword = true;
        // The tokens end in "secret", so a single search in the loop finds either of them.
        f->server.on(QStringLiteral("login"),
                     ScriptedReply::json(200, envelope(true, account(7, 3, 1, "T7secret"))));
        f->server.on(QStringLiteral("login_otp_verify"),
                     ScriptedReply::json(200, envelope(true, account(7, 3, 1, "T7secret"))));
        f->server.on(QStringLiteral("register_with_code"),
                     ScriptedReply::json(200, envelope(true, account(9, 3, 1, "T9secret"))));
        testing::await(f->controller->login());
        testing::await(f->controller->loginOtpVerify());
        testing::await(f->controller->registerWithCode());
        // Without this, a capture that recorded nothing would let the loop pass without checking a
        // line.
        QVERIFY(!log.lines.isEmpty());
        for (const QString& line : std::as_const(log.lines)) {
            QVERIFY2(!line.contains(QStringLiteral("student123")), qPrintable(line));
            QVERIFY2(!line.contains(QStringLiteral("secret")), qPrintable(line));
            // "9876" is the code typed in the boxes and "4826" the one in the store; a failing
            // check prints the offending line.
            QVERIFY2(!line.contains(QStringLiteral("9876")), qPrintable(line));
            QVERIFY2(!line.contains(QStringLiteral("4826")), qPrintable(line));
        }
    }
};

// Supplies main() with the application object whose event loop the awaits need, and runs the
// private slots as tests. The moc include after it is required because a class with Q_OBJECT is
// defined in a .cpp file.
QTEST_MAIN(TestSignInFlows)
#include "tst_sign_in_flows.moc"
