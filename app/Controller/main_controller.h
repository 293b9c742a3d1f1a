#pragma once

#include "Controller/sending_controller.h"
#include "models/json_value.h"
#include "models/number_history.h"

#include <QProperty>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <stdexcept>

class LocalStorageService;

// A start-up request whose reply could not be used. Its text is the server's "message" when the
// reply carried one with "success" false, else the reason the reply did not read.
class StartupReplyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the server says before anything else is loaded: whether this version is live and where the
// API lives, whether an update is due, this device's number and the numbers used on it.
class MainController : public SendingController {
    Q_OBJECT

public:
    MainController();
    ~MainController() override;

    // "required" of the version reply as it came: the number 0 an optional update, 1 a mandatory
    // one; anything else (absent, the text "0", ...) no update.
    std::optional<models::JsonValue> isRequired;
    std::optional<QString> liveLink;
    // Videos the teacher's lecture pages leave out; nothing adds to it.
    QProperty<QStringList> hiddenVideoNames;
    QProperty<models::NumberHistory> numberHistory;
    // The file the teacher picked in the lecture form.
    QProperty<QString> pickedFilePath;
    // Why the last start-up did not reach its page (startUp), as the start-up page shows it; empty
    // while one runs and once one came through.
    QProperty<QString> startupFailure;

    // True when isRequired is the number 0 or the number 1.
    bool updatePending() const;

    // GET "version/is_live?version=": serverIsLive and liveLink.
    [[nodiscard]] QCoro::Task<> initState();
    // GET "version?system=Windows&number=": isRequired, the drawer link and the download link.
    [[nodiscard]] QCoro::Task<> initVersionState();
    // GET "phone_numbers?device_number=": numberHistory. Its reply is not written to the log.
    [[nodiscard]] QCoro::Task<> getNumbersHistory();
    // GET "generate_device_number": deviceNumber, also stored under "device_number".
    [[nodiscard]] QCoro::Task<> generateDeviceNumber();

    // The folder made at registration: "my_app" in the platform's temporary directory.
    static QString tempFolderPath();

    // Sets `currentRoleId` from the typed store's "role_id" (0 when none is stored).
    static void refreshCurrentRoleId();
    // Before the process ends: every reply still to come is dropped (a request on its way opens
    // nothing any more), then both stores are written.
    [[nodiscard]] static QCoro::Task<> prepareToQuit();

protected:
    void onInit() override;

private:
    std::shared_ptr<LocalStorageService> m_storage;
};
