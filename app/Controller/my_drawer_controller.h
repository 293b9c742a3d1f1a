#pragma once

#include "Controller/sending_controller.h"
#include "engine/async/load_step.h"
#include "models/contactus.h"
#include "models/countries.h"
#include "models/faqs.h"
#include "models/fieldcoins.h"
#include "models/shortprofile.h"

#include <QProperty>

#include <QCoro/QCoroTask>

#include <memory>

class LocalStorageService;

// The student drawer: the profile summary and the account actions behind it.
class MyDrawerController : public SendingController {
    Q_OBJECT

public:
    MyDrawerController();
    ~MyDrawerController() override;

    QProperty<models::Shortprofile> shortprofile;
    // From the full profile: the coins each optional profile field earns, and the countries the
    // profile offers.
    QProperty<models::Fieldcoins> fieldCoins;
    QProperty<QList<models::Country>> countries;
    // The terms and conditions of the chosen levels, as HTML; `termsLoaded` once a load came through.
    QProperty<QString> termsText;
    QProperty<bool> termsLoaded{false};
    // The terms page's loads, each its own: the terms and the privacy policy, as HTML.
    engine::LoadStep termsLoad;
    QProperty<QString> privacyText;
    engine::LoadStep privacyLoad;
    // The server's answer of the last deletion check; false from the start of each check.
    QProperty<bool> canDelete{false};
    engine::LoadStep deleteCheck;

    // GET "user/my_profile_short": the summary. The biometric flags are the biometrics sheet's
    // alone. Failures are swallowed.
    [[nodiscard]] QCoro::Task<> myprofileShort();
    // GET "user/my_profile": the signed-in user, and from it the three chosen levels (titled from
    // the home's category tree when it is loaded), stored. Failures are logged.
    [[nodiscard]] QCoro::Task<> myprofile();
    // GET "terms?first_category_id=…" for the three chosen levels (0 for a level not chosen). A
    // failure is logged, fails `termsLoad` and the call completes; the text held stays.
    [[nodiscard]] QCoro::Task<> terms();
    // The same for "privacy_policy?first_category_id=…" into `privacyText` and `privacyLoad`.
    [[nodiscard]] QCoro::Task<> privacyPolicy();
    // Tells the server the language now in the second store, then sets the application's locale
    // from it; a refusal or a lost connection is logged, never
    // raised. A guest without a guest token sends
    // an empty body.
    [[nodiscard]] QCoro::Task<> changeLanguage();
    // The language sheet's choice ("en" or "ar"): the interface switches and both stores keep it
    // before the server is told (changeLanguage).
    [[nodiscard]] QCoro::Task<> chooseLanguage(QString code);
    // The second store's language: "en", or "ar" for anything else.
    QString chosenLanguage() const;

    // GET "user/check_delete_my_account" into `canDelete`; a refusal or a lost connection fails
    // `deleteCheck` with why. One check at a time.
    [[nodiscard]] QCoro::Task<> checkIfAccountCanBeDelete();
    // Under the busy overlay: the account is deleted, and only when the server says so the session
    // is wiped and the start page opens. A lost connection is said in a snack bar.
    [[nodiscard]] QCoro::Task<> deleteMyAccount();
    // Under the busy overlay: the server is told, the session is wiped (its keyring entries too)
    // and the start page opens, whether or not the request went through.
    [[nodiscard]] QCoro::Task<> logOut();

    // What a password change came to: a message per field that the form refused (nothing sent),
    // or why the server did not take it, or `changed`.
    struct PasswordChange {
        QString oldError;
        QString newError;
        QString confirmError;
        QString failure;
        bool changed = false;
        bool sent = false;
    };
    // Checks the three texts (the old one only for being there), then, under the busy overlay,
    // sends the change. Once it is taken the saved password, when one is saved, becomes the new one.
    [[nodiscard]] QCoro::Task<PasswordChange> changePassword(QString oldPassword, QString newPassword,
                                                             QString confirmPassword);
    QBindable<bool> passwordChangeRunning() { return m_passwordChange.bindableRunning(); }

    // The biometric login flags "face" and "finger" of the typed store; true when none is stored.
    bool biometricFlag(const QString& key) const;
    void setBiometricFlag(const QString& key, bool on);

    // The contact page's channels and offices, and the help centre's questions. Each load shows in
    // its own state (a failure with why, for the page's retry); a field keeps what it held until a
    // load of its own comes through.
    QProperty<models::Contactus> contactData;
    engine::LoadStep contactLoad;
    QProperty<QList<models::faqs::Faqs>> faqs;
    engine::LoadStep faqsLoad;
    // GET "contact_us" and GET "faqs". Neither raises: a refusal or a lost connection fails its load.
    [[nodiscard]] QCoro::Task<> contactUs();
    [[nodiscard]] QCoro::Task<> getFaqs();

    void onInit() override;

private:
    [[nodiscard]] QCoro::Task<> legalText(QString path, QProperty<QString>* text, engine::LoadStep* load);

    std::shared_ptr<LocalStorageService> m_storage;
    engine::InFlight m_passwordChange;
    engine::InFlight m_deletion;
    engine::InFlight m_logout;
};
