#pragma once

#include "services/network_service/network_service.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class LocalStorageService;

// The requests by which a user gets in or changes the account's credentials. The one place where a
// session is opened: it stores the session keys, sets the session values and opens the page that
// follows, so its callers only start an operation and end their busy state when it returns.
// Transport failures (the ApiException family) reach the caller.
class AuthService {
public:
    // The store and the REST client of the locator.
    AuthService();
    AuthService(std::shared_ptr<LocalStorageService> localStorageService,
                std::shared_ptr<NetworkService> networkService);

    // The country code arrives with its "+" ("+965"); the phone without it.
    [[nodiscard]] QCoro::Task<bool> loginWithPhoneNumber(QString password, QString phone, QString countryCode,
                                                         bool savePassword);
    [[nodiscard]] QCoro::Task<bool> loginOtpSend(QString phone, QString countryCode);
    [[nodiscard]] QCoro::Task<bool> loginOtpVerify(QString code, QString phone, QString countryCode);
    [[nodiscard]] QCoro::Task<bool> registerOtpSend(QString phone, QString countryCode);
    // False when no reply came or the server refused the code.
    [[nodiscard]] QCoro::Task<bool> registerOtpVerify(QString code, QString phone, QString countryCode);
    [[nodiscard]] QCoro::Task<bool> registerWithCode(QString code, QString fatherName, QString firstName,
                                                     QString lastName, QString password, QString phone,
                                                     QString countryCode);
    [[nodiscard]] QCoro::Task<bool> changePassword(QString newPassword, QString oldPassword);
    // Wipes the local account once the server confirmed the deletion; a refusal keeps the session.
    [[nodiscard]] QCoro::Task<> deleteMyAccount();

    // The entry of the credential store that holds the saved password.
    static const QString savedPasswordEntry;

    // "+965" gives "965", "+1264" gives "1264": what follows the first "+".
    static QString phoneCodeForServer(const QString& countryCode);

private:
    std::shared_ptr<LocalStorageService> localStorageService;
    std::shared_ptr<NetworkService> networkService;
};

// Empties the profile wizard's fields after the account was deleted (ProfileController's onInit,
// once that controller exists); nothing by default.
void setProfileReset(std::function<void()> reset);
// Puts a fresh sign-in controller in place of the registered one, its password field filled with the
// saved password or not (after a deletion, after a registration code); nothing by default.
void setSignInReplace(std::function<void(bool prefillSavedPassword)> replace);
