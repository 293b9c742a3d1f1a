#pragma once

#include "Controller/sending_controller.h"
#include "engine/async/in_flight.h"
#include "models/countries.h"
#include "services/network_service/network_service.h"

#include <QDate>
#include <QProperty>
#include <QString>

#include <QCoro/QCoroTask>

#include <array>
#include <optional>

class MyDrawerController;

// The student's four-step profile wizard: the texts of each step, the photo, the code of the
// verification sheet, and every request of it. The pages draw from these fields and call the
// operations; an operation a page awaits never throws, it returns false ("not done") and says why
// in `saveFailure` or `codeFailure` (a refusal's message is the REST client's snack bar).
class ProfileController : public SendingController {
    Q_OBJECT

public:
    ProfileController();
    ~ProfileController() override;

    // Step 1.
    QProperty<QString> firstNameController;
    QProperty<QString> fatherNameController;
    QProperty<QString> lastNameController;
    QProperty<QString> phoneNumberController;
    QProperty<QString> codePhoneNumberController; // "+" and digits
    QProperty<QString> emailController;
    // Step 2.
    QProperty<QString> secoundphoneNumberController;
    QProperty<QString> codeSecoundphoneNumberController{QStringLiteral("+965")};
    QProperty<QString> cityController;
    QProperty<QString> streetController;
    QProperty<QString> buildingNumberController;
    QProperty<models::Country> selectedCountry;
    // Step 3: none until one is stored or chosen; 0 none, 1 male, 2 female.
    QProperty<std::optional<QDate>> birthday;
    QProperty<int> gender{0};
    // Step 4.
    QProperty<QString> bioController;

    // The four digits of the code sheet; the code is their concatenation.
    static constexpr int codeDigits = 4;
    std::array<QProperty<QString>, codeDigits> codeDigitControllers;
    QString enteredCode() const;

    // The photo stored on the server, and a picture picked on this machine (empty: none).
    QProperty<QString> imageUrl;
    QProperty<QString> imagePath;
    // Coins granted by the last save of step 1 or 2, kept for the code check that completes it.
    int coins = 0;

    // Why the last save or code check did not go through (a lost connection, a picture refused);
    // empty once one goes through or was refused by the server, which says why itself.
    QProperty<QString> saveFailure;
    QProperty<QString> codeFailure;

    QBindable<bool> saving() { return m_saving.bindableRunning(); }
    QBindable<bool> checking() { return m_checking.bindableRunning(); }

    // The pictures taken, and how large one may be.
    static constexpr qint64 maxImageBytes = 5 * 1024 * 1024;

    // Fill each step's fields from the drawer's user record.
    void initDataProfile();
    void initAlternateDate();
    void initDateOfBirthday();
    void initBio();
    void updateBirthDay(const QDate& date);
    void selectcountry(const models::Country& country);

    // Picks a picture (PNG, JPEG or WebP within maxImageBytes, told by its content); with
    // `updateonly` it is sent at once. False when nothing was picked or it was refused.
    [[nodiscard]] QCoro::Task<bool> uploadImage(bool updateonly = false);
    // Sends the picked picture alone.
    [[nodiscard]] QCoro::Task<bool> UpdateImage();

    // The four saves to "user/update"; each leads on to a code sheet, the coins-won dialog or the
    // next step once the server took it. False when it did not go through (or one already runs).
    [[nodiscard]] QCoro::Task<bool> updateBasicInfo();
    [[nodiscard]] QCoro::Task<bool> updateAltrenteData();
    [[nodiscard]] QCoro::Task<bool> updateDateOfBirthday();
    [[nodiscard]] QCoro::Task<bool> updateBio();
    // The code checks of the sheet's kinds 1 (phone), 3 (e-mail) and 2 (alternate phone).
    [[nodiscard]] QCoro::Task<bool> verifyCode();
    [[nodiscard]] QCoro::Task<bool> verifyEmailCode();
    [[nodiscard]] QCoro::Task<bool> verifySecondPhoneCode();
    // The check of the sheet's kind ("1", "2" or "3").
    [[nodiscard]] QCoro::Task<bool> verifyKind(int kind);

    // The bodies the saves send, built from the fields now.
    MultipartForm basicInfoForm() const;
    JsonBody alternateDataBody() const;
    JsonBody dateOfBirthBody() const;
    // "1990/5/3".
    static QString birthdayText(const QDate& date);
    // A stored birthday: "2005-03-14", "2005-03-14 00:00:00" or "1990/5/3"; none for anything else.
    static std::optional<QDate> parseBirthday(const QString& text);
    // Whether the alternate number may be sent: empty, or valid for its dial code.
    std::optional<QString> alternatePhoneError() const;

    // Empties every field of the wizard (at its start and after the account was deleted).
    void resetWizard();

protected:
    void onInit() override;
    void onClose() override;

private:
    void clearDigits();
    void openCodeSheet(int kind);
    void closeCodeSheet();
    void showGift(qint64 coinsWon, int step);
    // Reloads the drawer's summary, and its full profile first when `full`; not awaited.
    [[nodiscard]] QCoro::Task<> reloadDrawer(bool full);
    // One JSON step's save: the server's reply when it took the step; nothing otherwise, with
    // saveFailure saying why a request did not go through.
    [[nodiscard]] QCoro::Task<std::optional<ApiResponse>> sendStep(JsonBody body);
    [[nodiscard]] QCoro::Task<> reloadProfile();
    std::shared_ptr<MyDrawerController> drawer() const;
    // The picked picture as the part "image": its content decides the type and the file name.
    std::optional<FilePart> imagePart() const;

    // Whether the last step 1 save had an e-mail code sent, to be asked for after the phone's.
    bool m_emailCodeIssued = false;
    engine::InFlight m_saving;
    engine::InFlight m_checking;
};
