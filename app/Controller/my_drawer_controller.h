#pragma once

#include "Controller/sending_controller.h"
#include "engine/async/load_step.h"
#include "models/contactus.h"
#include "models/faqs.h"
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
    // The terms and conditions of the chosen levels, as HTML; `termsLoaded` once a load came through.
    QProperty<QString> termsText;
    QProperty<bool> termsLoaded{false};

    // GET "user/my_profile_short": the summary; stores "finger" and "face" as true. Failures are
    // swallowed.
    [[nodiscard]] QCoro::Task<> myprofileShort();
    // GET "user/my_profile": the signed-in user, and from it the three chosen levels (titled from
    // the home's category tree when it is loaded), stored. Failures are logged.
    [[nodiscard]] QCoro::Task<> myprofile();
    // GET "terms?first_category_id=…" for the three chosen levels (0 for a level not chosen). A
    // failure is logged and the call completes; the text held stays.
    [[nodiscard]] QCoro::Task<> terms();
    // Tells the server the language now in the second store, then sets the application's locale
    // from it; a failure of the request is raised after that.
    [[nodiscard]] QCoro::Task<> changeLanguage();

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
    std::shared_ptr<LocalStorageService> m_storage;
};
