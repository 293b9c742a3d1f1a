/*
 * Signs users in by password or one-time code, registers them, changes their password and deletes
 * their account, then opens the page that fits the outcome. The posting calls go through
 * postSucceeded, and a refused reply ends them with false before anything is stored. An accepted
 * account reply either leads to the code page or fills the session, which lives both on disk and
 * in the globals userMain, sessionToken and currentRoleId. Registration runs in order:
 * registerOtpSend, registerOtpVerify, registerWithCode. Controllers are reached through two hooks,
 * which do nothing until they are set.
 */
#include "services/auth_service.h"

#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/overlay/overlays.h"
#include "services/local_storage_service.h"
#include "services/network_service/envelope.h"
#include "services/service_locator.h"

#include <QDebug>
#include <QVariantMap>

#include <optional>

namespace {

// Kept inside a function so that it is constructed at first use, whatever order the files' statics
// start in. It stays empty until setProfileReset fills it, so a caller tests it before calling.
std::function<void()>& profileReset() {
    static std::function<void()> reset;
    return reset;
}

const QString platformName = QStringLiteral("Mac");

void line(const QString& text) {
    qDebug().noquote() << text;
}

using envelope::dataOf;
using envelope::integerOf;
using envelope::succeeded;

const models::JsonValue* memberOf(const models::JsonValue& data, QStringView key) {
    return data.member(key);
}

// A member as the server sent it: an integer stays an integer, a text a text.
QVariant stored(const models::JsonValue* value) {
    // A missing member gives an invalid QVariant, and so does a kind the switch does not list.
    if (!value)
        return {};
    switch (value->kind()) {
    case models::JsonValue::Kind::Integer:
        return QVariant(value->toInteger());
    case models::JsonValue::Kind::Text:
        return QVariant(value->text());
    case models::JsonValue::Kind::Bool:
        return QVariant(value->toBool());
    case models::JsonValue::Kind::Real:
        return QVariant(value->toReal());
    default:
        return {};
    }
}

// The fallback is 1, so a reply that leaves `active` out counts as an active account.
bool isInactive(const models::JsonValue& data) {
    return integerOf(data, u"active", 1) == 0;
}

// Role 3 is the student; any other number, the fallback 0 included, is routed to the teacher's
// home.
bool isStudent(const models::JsonValue& data) {
    return integerOf(data, u"role_id", 0) == 3;
}

// Gives an empty string when the token is absent or not text, whereas stored() would keep a number
// as a number.
QString tokenOf(const models::JsonValue& data) {
    const models::JsonValue* token = data.member(u"token");
    return token && token->isText() ? token->text() : QString();
}

// Detached rather than awaited: a sign-in that waited here would not give its result until the
// opened route had closed.
void clearAndOpen(const QString& route) {
    engine::detach(nullptr, engine::navigator().clearAndOpen(route)); // completes when the route is closed
}

void push(const QString& route, const QVariant& arguments = {}) {
    engine::detach(nullptr,
                   engine::navigator().pushNamed(route, arguments)); // completes when the page is closed
}

// The verification page of a code request: its mode and the seconds before a new code may be asked.
QVariantMap verificationArguments(bool isSignIn, const models::JsonValue& seconds) {
    QVariantMap arguments{{QStringLiteral("isSignIn"), isSignIn}};
    // The wait may arrive as a number or as text: 59.9 is cut to 59, "60" becomes 60, and text
    // that is no number becomes 0. Any other kind leaves `seconds` out of the arguments.
    if (seconds.isNumber())
        arguments.insert(QStringLiteral("seconds"),
                         seconds.isInteger() ? seconds.toInteger() : qint64(seconds.toReal()));
    else if (seconds.isText())
        arguments.insert(QStringLiteral("seconds"), seconds.text().toLongLong());
    return arguments;
}

// A level the user has not chosen goes to the server as 0.
qint64 chosenId(const models::SelectedSections& level) {
    return level.id.value_or(0);
}

std::function<void(bool)>& signInReplace() {
    static std::function<void(bool)> instance;
    return instance;
}

// Callers run this before they open the next page, so that the page finds the new controller and
// not the old one with its typed fields.
void replaceSignInController(bool prefillSavedPassword) {
    if (signInReplace())
        signInReplace()(prefillSavedPassword);
}

} // namespace

// The entry of LocalStorageService::savedPasswordKey, written out: the statics of two files start in
// the order the linker put the files in, so one copied from the other may still be empty.
const QString AuthService::savedPasswordEntry = QStringLiteral("password");

// A later call replaces the earlier hook, and an empty function switches it off.
void setProfileReset(std::function<void()> reset) {
    profileReset() = std::move(reset);
}

void setSignInReplace(std::function<void(bool prefillSavedPassword)> replace) {
    signInReplace() = std::move(replace);
}

AuthService::AuthService()
    : AuthService(locator.get<LocalStorageService>(), locator.get<NetworkService>()) {}

AuthService::AuthService(std::shared_ptr<LocalStorageService> storage,
                         std::shared_ptr<NetworkService> network)
    : localStorageService(std::move(storage))
    , networkService(std::move(network)) {}

// Drops everything up to and including the first plus: "+49" becomes "49", while "49" comes back
// unchanged.
QString AuthService::phoneCodeForServer(const QString& countryCode) {
    const qsizetype plus = countryCode.indexOf(u'+');
    return plus < 0 ? countryCode : countryCode.mid(plus + 1);
}

namespace {

// The account exists but is not activated yet: only its id is kept, and the code page checks a
// sign-in code. No session is opened.
void notYetActivated(LocalStorageService& storage, const models::JsonValue& data) {
    storage.saveToDisk(QStringLiteral("myId"), stored(memberOf(data, u"id")));
    // Pushed on top of the current page and without arguments, unlike the push in sendCode, which
    // passes the mode and the wait.
    push(RouteName::verification);
}

// The session keys and values of a sign-in or registration reply; the caller routes.
void openSession(LocalStorageService& storage, const models::JsonValue& data) {
    // The globals serve the running process and the stored keys outlast it, so both are written
    // together. This must come before routing, since the page opened next may read either.
    userMain = models::User::fromJson(data);
    storage.saveToDisk(QStringLiteral("token"), stored(memberOf(data, u"token")));
    storage.saveToDisk(QStringLiteral("myId"), stored(memberOf(data, u"id")));
    storage.saveToDisk(QStringLiteral("role_id"), stored(memberOf(data, u"role_id")));
    sessionToken = tokenOf(data);
    currentRoleId = int(integerOf(data, u"role_id", 0));
}

// Clears the stack, so that going back from the home does not lead to the sign-in pages.
void routeByRole(const models::JsonValue& data) {
    clearAndOpen(isStudent(data) ? RouteName::home : RouteName::homePageTeacher);
}

// Stores the country code as it was given, plus sign included; only the requests use the stripped
// form.
void keepPhone(LocalStorageService& storage, const QString& phone, const QString& countryCode) {
    storage.saveToDisk(QStringLiteral("phone"), phone);
    storage.saveToDisk(QStringLiteral("phone_code"), countryCode);
}

[[nodiscard]] QCoro::Task<> keepSavedPassword(std::shared_ptr<LocalStorageService> storage,
                                              QString password) {
    // Storage and password are taken by value, so the coroutine owns both while it waits for the
    // credential store.
    auto writing = storage->writeSecret(AuthService::savedPasswordEntry, password);
    const bool written = co_await writing;
    if (!written)
        line(QStringLiteral("the saved password did not reach the credential store"));
    // Set even when the write failed, so the password is still at hand until the process ends.
    savedPassword = password;
}

[[nodiscard]] QCoro::Task<> forgetSavedPassword(std::shared_ptr<LocalStorageService> storage) {
    // Writing no value removes the entry.
    auto removing = storage->writeSecret(AuthService::savedPasswordEntry, std::nullopt);
    const bool removed = co_await removing;
    if (!removed)
        line(QStringLiteral("the saved password could not be removed from the credential store"));
    savedPassword = QString();
}

// Posts `body` to `path`; the reply when its envelope says success, none otherwise (the REST client
// has shown a refusal already). Transport failures reach the caller.
[[nodiscard]] QCoro::Task<std::optional<ApiResponse>> postSucceeded(std::shared_ptr<NetworkService> network,
                                                                    QString path, JsonBody body,
                                                                    std::optional<ApiType> apiType = {}) {
    // The shared pointer taken by value keeps the network service alive until the reply is in.
    auto sending = network->postwithtoken(std::move(path), std::move(body), apiType);
    const ApiResponse reply = co_await sending;
    if (!succeeded(reply))
        co_return std::nullopt;
    co_return reply;
}

// An account that is `inactive` is held at the code page; any other gets its session. True when the
// session was opened.
bool openSessionUnlessInactive(LocalStorageService& storage, const models::JsonValue& data, bool inactive) {
    if (inactive) {
        notYetActivated(storage, data);
        // False tells the caller that the code page is already open and that it must not route
        // again.
        return false;
    }
    openSession(storage, data);
    return true;
}

} // namespace

QCoro::Task<bool> AuthService::loginWithPhoneNumber(QString password, QString phone, QString countryCode,
                                                    bool savePassword) {
    // Copies of the shared pointers live in the coroutine, so nothing after a wait depends on this
    // AuthService still existing.
    auto network = networkService;
    auto storage = localStorageService;
    JsonBody body{{QStringLiteral("phone"), phone},
                  {QStringLiteral("phone_code"), phoneCodeForServer(countryCode)},
                  {QStringLiteral("password"), password},
                  {QStringLiteral("saved_password"), savePassword},
                  {QStringLiteral("device_number"), deviceNumber},
                  {QStringLiteral("device_token"), guestSessionToken},
                  {QStringLiteral("platform"), platformName}};
    auto posting =
        postSucceeded(network, QStringLiteral("login"), std::move(body), ApiType::LoginWithPassword);
    const std::optional<ApiResponse> reply = co_await posting;
    if (!reply)
        co_return false;
    const models::JsonValue data = dataOf(*reply);
    // Unticked, the box also forgets a password saved at an earlier sign-in.
    auto keeping = savePassword ? keepSavedPassword(storage, password) : forgetSavedPassword(storage);
    // Awaited before any routing, so savedPassword is settled when the next page opens. It also
    // runs for an account that is then held at the code page.
    co_await keeping;
    // Here only an inactive student is held; an inactive account of another role gets its session.
    // The result is still true when held, because it says that the server accepted the request,
    // not that a session is open.
    if (!openSessionUnlessInactive(*storage, data, isInactive(data) && isStudent(data)))
        co_return true;
    keepPhone(*storage, phone, countryCode);
    routeByRole(data);
    co_return true;
}

namespace {

[[nodiscard]] QCoro::Task<bool> sendCode(std::shared_ptr<NetworkService> network,
                                         std::shared_ptr<LocalStorageService> storage, QString path,
                                         QString phone, QString countryCode, bool isSignIn) {
    JsonBody body{{QStringLiteral("phone"), phone},
                  {QStringLiteral("phone_code"), AuthService::phoneCodeForServer(countryCode)},
                  {QStringLiteral("device_number"), deviceNumber}};
    // Only a registration names the platform at this step; a code sign-in sends it later, with
    // loginOtpVerify.
    if (!isSignIn)
        body.append({QStringLiteral("platform"), platformName});
    // The type marks the request as a code sign-in for the REST client; a registration request
    // goes without one.
    const std::optional<ApiType> apiType =
        isSignIn ? std::optional<ApiType>(ApiType::LoginWithOtp) : std::nullopt;
    auto posting = postSucceeded(network, std::move(path), std::move(body), apiType);
    const std::optional<ApiResponse> reply = co_await posting;
    if (!reply)
        co_return false;
    // Written only when the key is still empty, so a number stored earlier is kept.
    if (storage->getFromDisk(QStringLiteral("device_number")).isNull())
        storage->saveToDisk(QStringLiteral("device_number"), deviceNumber);
    push(RouteName::verification, verificationArguments(isSignIn, dataOf(*reply)));
    co_return true;
}

} // namespace

// Not a coroutine itself: it hands its arguments and copies of the services to sendCode, whose
// task does not refer back to this object.
QCoro::Task<bool> AuthService::loginOtpSend(QString phone, QString countryCode) {
    return sendCode(networkService, localStorageService, QStringLiteral("login_otp_send"), std::move(phone),
                    std::move(countryCode), true);
}

QCoro::Task<bool> AuthService::registerOtpSend(QString phone, QString countryCode) {
    return sendCode(networkService, localStorageService, QStringLiteral("register_otp_send"),
                    std::move(phone), std::move(countryCode), false);
}

QCoro::Task<bool> AuthService::loginOtpVerify(QString code, QString phone, QString countryCode) {
    auto network = networkService;
    auto storage = localStorageService;
    JsonBody body{{QStringLiteral("phone"), phone},
                  {QStringLiteral("phone_code"), phoneCodeForServer(countryCode)},
                  {QStringLiteral("device_number"), deviceNumber},
                  {QStringLiteral("code"), code},
                  {QStringLiteral("device_token"), guestSessionToken},
                  {QStringLiteral("platform"), platformName}};
    auto posting = postSucceeded(network, QStringLiteral("login_otp_verify"), std::move(body));
    const std::optional<ApiResponse> reply = co_await posting;
    if (!reply)
        co_return false;
    const models::JsonValue data = dataOf(*reply);
    // Unlike the password sign-in, this holds an inactive account of any role. Phone and password
    // are not stored on this path.
    if (!openSessionUnlessInactive(*storage, data, isInactive(data)))
        co_return true;
    routeByRole(data);
    co_return true;
}

QCoro::Task<bool> AuthService::registerOtpVerify(QString code, QString phone, QString countryCode) {
    auto network = networkService;
    auto storage = localStorageService;
    JsonBody body{{QStringLiteral("phone"), phone},
                  {QStringLiteral("phone_code"), phoneCodeForServer(countryCode)},
                  {QStringLiteral("device_number"), deviceNumber},
                  {QStringLiteral("code"), code}};
    auto posting = postSucceeded(network, QStringLiteral("register_otp_verify"), std::move(body));
    const std::optional<ApiResponse> reply = co_await posting;
    // A refusal has been shown by the REST client already; showing it again would only repeat it.
    if (!reply)
        co_return false;
    // No session is opened yet: phone, country code and code are kept for the form, whose data
    // registerWithCode sends together with them.
    keepPhone(*storage, phone, countryCode);
    storage->saveToDisk(QStringLiteral("code"), code);
    // The form starts from the controller's defaults, without a saved password in its field.
    replaceSignInController(false);
    // Opened after the controller is replaced, since the form looks up the one registered at that
    // moment.
    clearAndOpen(RouteName::signUpForm);
    co_return true;
}

QCoro::Task<bool> AuthService::registerWithCode(QString code, QString fatherName, QString firstName,
                                                QString lastName, QString password, QString phone,
                                                QString countryCode) {
    auto network = networkService;
    auto storage = localStorageService;
    // The code that registerOtpVerify checked is sent again here, with the names, the password and
    // the three category choices.
    JsonBody body{{QStringLiteral("first_name"), firstName},
                  {QStringLiteral("father_name"), fatherName},
                  {QStringLiteral("last_name"), lastName},
                  {QStringLiteral("password"), password},
                  {QStringLiteral("device_number"), deviceNumber},
                  {QStringLiteral("code"), code},
                  {QStringLiteral("device_token"), guestSessionToken},
                  {QStringLiteral("phone"), phone},
                  {QStringLiteral("phone_code"), phoneCodeForServer(countryCode)},
                  {QStringLiteral("first_category_id"), chosenId(sectionData)},
                  {QStringLiteral("second_category_id"), chosenId(unvData)},
                  {QStringLiteral("third_category_id"), chosenId(subjectData)}};
    auto posting = postSucceeded(network, QStringLiteral("register_with_code"), std::move(body));
    const std::optional<ApiResponse> reply = co_await posting;
    if (!reply)
        co_return false;
    const models::JsonValue data = dataOf(*reply);
    if (!openSessionUnlessInactive(*storage, data, isInactive(data)))
        co_return true;
    keepPhone(*storage, phone, countryCode);
    // Saved without asking, as registration has no parameter for it, and only once the session is
    // open; an account held at the code page keeps none.
    auto keeping = keepSavedPassword(storage, password);
    co_await keeping;
    // A student with no stored `sectionData` goes to the initial settings first, and one who has
    // it goes straight home. Other roles skip this check.
    if (!isStudent(data))
        clearAndOpen(RouteName::homePageTeacher);
    else if (storage->getFromDisk(QStringLiteral("sectionData")).isNull())
        clearAndOpen(RouteName::initialSettings);
    else
        clearAndOpen(RouteName::home);
    co_return true;
}

QCoro::Task<bool> AuthService::changePassword(QString newPassword, QString oldPassword) {
    auto network = networkService;
    JsonBody body{{QStringLiteral("old_password"), oldPassword},
                  {QStringLiteral("new_password"), newPassword}};
    auto posting = postSucceeded(network, QStringLiteral("user/change_password"), std::move(body));
    const std::optional<ApiResponse> reply = co_await posting;
    if (!reply)
        co_return false;
    // Closes the page on top of the stack, so the change-password page is expected to be the
    // current one. A refusal returns earlier and leaves it open for another try.
    engine::navigator().back();
    userMain = models::User::fromJson(dataOf(*reply));
    engine::showSnackBar(envelope::messageOf(*reply), false);
    co_return true;
}

QCoro::Task<> AuthService::deleteMyAccount() {
    auto storage = localStorageService;
    // A client of its own, living in the coroutine until the end, rather than the shared service.
    NetworkService network;
    auto sending = network.getwithToken(QStringLiteral("user/delete_my_account"));
    const ApiResponse reply = co_await sending;
    // A refusal (shown by the REST client) keeps the account and its session.
    if (!succeeded(reply))
        co_return;
    // From here on the account is gone on the server, so a failed wipe is only logged and the rest
    // of the clean-up still runs.
    auto wipe = storage->clearStorageKeepingLanguage();
    const bool wiped = co_await wipe;
    if (!wiped)
        line(QStringLiteral("the account wipe did not fully reach the disk"));
    // The password sits in the credential store, apart from the wiped storage, and needs its own
    // removal.
    auto forgetting = forgetSavedPassword(storage);
    co_await forgetting;
    // After the password is gone: the new controller fills its field with the saved one.
    replaceSignInController(true);
    NetworkService::resetSessionState();
    userMain = models::User{};
    if (profileReset())
        profileReset()();
    // Comes last, so that the start page opens with storage, session, user and wizard already
    // reset.
    clearAndOpen(RouteName::splash);
}
