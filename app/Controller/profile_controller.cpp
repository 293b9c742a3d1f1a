/*
 * Carries the profile wizard from basic details through alternate contact data and date of birth
 * to the bio, saving one step at a time. The init methods copy the signed-in user into the form
 * fields, the builders turn these into a request, and the update methods send it and choose a code
 * sheet, a gift or the next page. `coins` and `m_emailCodeIssued` carry a save's outcome over to
 * the verify methods, so a code check has to follow the save it belongs to. `m_saving` and
 * `m_checking` each admit one request at a time.
 */
#include "Controller/profile_controller.h"

#include "Controller/controller_views.h"
#include "Controller/my_drawer_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/async/final_step.h"
#include "engine/navigation/navigator.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "engine/store/key_value_store.h"
#include "services/network_service/envelope.h"
#include "utils/translation.h"
#include "utils/validator.h"

#include <QDebug>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>

using envelope::dataOf;
using envelope::succeeded;

namespace {

// Shared by the saves: UpdateImage and updateBasicInfo post a multipart form to it, the later
// steps a JSON body through sendStep.
const QString updatePath = QStringLiteral("user/update");

// The part of a dial code after its "+".
QString dialDigits(const QString& code) {
    // "+965" gives "965"; a code without the plus comes back unchanged.
    return code.startsWith(u'+') ? code.mid(1) : code;
}

// A member holding a code the server issued: present and not empty. Its value is never read.
bool issued(const models::JsonValue* user, QStringView key) {
    if (!user)
        return false;
    const models::JsonValue* code = user->member(key);
    if (!code || code->isNull())
        return false;
    // A code may come as a number or as text: 1234 and "1234" both count as issued, "" does not.
    return !code->isText() || !code->text().isEmpty();
}

// Reads a flag that may be a boolean or a number: true and 1 are set, while 0, a text such as "1",
// a missing member and a null object are not.
bool flagOf(const models::JsonValue* object, QStringView key) {
    const models::JsonValue* value = object ? object->member(key) : nullptr;
    if (!value)
        return false;
    if (value->isBool())
        return value->toBool();
    return value->isInteger() && value->toInteger() != 0;
}

// The "url" of the first entry of "media", when there is one.
std::optional<QString> firstMediaUrl(const models::JsonValue* user) {
    const models::JsonValue* media = user ? user->member(u"media") : nullptr;
    // The emptiness test has to come before first(), which needs at least one entry.
    if (!media || !media->isArray() || media->array().isEmpty())
        return std::nullopt;
    const models::JsonValue* url = media->array().first().member(u"url");
    if (!url || !url->isText())
        return std::nullopt;
    return url->text();
}

// A local part (runs of characters other than brackets, separators, "@", quotes and blanks, joined
// by single full stops, or a quoted text), "@", and a domain of dotted labels ending in two letters
// or four numbers in square brackets.
bool hasEmailShape(const QString& text) {
    // Compiled once and kept for later calls. The pattern is anchored at both ends, so an address
    // inside a longer text does not match, and a domain of one label such as "localhost" fails for
    // want of a dot.
    static const QRegularExpression shape(QRegularExpression::anchoredPattern(
        QStringLiteral(R"((?:[^<>()\[\]\\.,;:@"\s]+(?:\.[^<>()\[\]\\.,;:@"\s]+)*|".+")@)"
                       R"((?:\[\d{1,3}\.\d{1,3}\.\d{1,3}\.\d{1,3}\]|(?:[a-zA-Z0-9-]+\.)+[a-zA-Z]{2,}))")));
    return shape.match(text).hasMatch();
}

void openRoute(QLatin1StringView route) {
    engine::detach(nullptr, engine::navigator().pushNamed(route)); // the page lives on the stack
}

// Back to the profile page, or the profile page in place of the top one when it is not beneath.
void backToProfile() {
    // backUntil is used only when the profile page is on the stack to stop at; otherwise the top
    // page gives way to a new profile page.
    if (engine::navigator().holds(RouteName::profile))
        engine::navigator().backUntil(RouteName::profile);
    else
        engine::detach(nullptr, engine::navigator().replaceNamed(RouteName::profile));
}

} // namespace

ProfileController::ProfileController() = default;
ProfileController::~ProfileController() = default;

void ProfileController::onInit() {
    resetWizard();
}

// Drops the typed code and the e-mail; the other form fields are filled again by the init methods.
void ProfileController::onClose() {
    clearDigits();
    emailController = QString();
}

// Clears what an earlier pass left behind, including the failures shown and the coins, which would
// otherwise choose the next page in the verify methods.
void ProfileController::resetWizard() {
    clearDigits();
    imageUrl = QString();
    imagePath = QString();
    emailController = QString();
    saveFailure = QString();
    codeFailure = QString();
    coins = 0;
}

void ProfileController::clearDigits() {
    for (QProperty<QString>& digit : codeDigitControllers)
        digit = QString();
}

// Joins the boxes in order. An empty box adds nothing, so "1", "2", "" and "4" give "124", and the
// server decides whether that is a code.
QString ProfileController::enteredCode() const {
    QString code;
    for (const QProperty<QString>& digit : codeDigitControllers)
        code += digit.value();
    return code;
}

// Null while no drawer controller is registered, so callers test the result before using it.
std::shared_ptr<MyDrawerController> ProfileController::drawer() const {
    return engine::registry().isRegistered<MyDrawerController>()
               ? engine::registry().find<MyDrawerController>()
               : nullptr;
}

// Fills the first step from the signed-in user. A picture chosen earlier but not sent is dropped,
// since `imagePath` is cleared too.
void ProfileController::initDataProfile() {
    imageUrl = QString();
    imagePath = QString();
    clearDigits();
    const models::User& user = userMain;
    firstNameController = user.firstName.value_or(QString());
    fatherNameController = user.fatherName.value_or(QString());
    lastNameController = user.lastName.value_or(QString());
    // The field holds the code with its plus, and dialDigits takes it off again for sending. A
    // user without a code starts with "+965".
    codePhoneNumberController = u'+' + user.phoneCode.value_or(QStringLiteral("965"));
    emailController = user.email.value_or(QString());
    phoneNumberController = user.phone.value_or(QString());
    // `imageUrl` was emptied above, so a user without media shows no picture rather than the one
    // of an earlier user.
    if (user.hasMedia.value_or(false) && user.media && !user.media->isEmpty())
        imageUrl = user.media->first().url.value_or(QString());
}

// Fills the alternate data step. It reads both the signed-in user and the drawer's countries, so
// it belongs after a profile load when those have to be fresh.
void ProfileController::initAlternateDate() {
    clearDigits();
    const models::User& user = userMain;
    const QString code = user.secondaryPhoneCode.value_or(QString());
    // A missing code and an empty one are treated alike here, so the field does not end up holding
    // a bare "+".
    codeSecoundphoneNumberController = code.isEmpty() ? QStringLiteral("+965") : u'+' + code;
    // Cleared before the search, so when no offered country matches, alternateDataBody sends null
    // instead of an earlier choice.
    selectedCountry = models::Country{};
    secoundphoneNumberController = user.secondaryPhone.value_or(QString());
    streetController = user.street.value_or(QString());
    buildingNumberController = user.buildingNumber.value_or(QString());
    cityController = user.city.value_or(QString());
    const QList<models::Country> countries =
        drawer() ? drawer()->countries.value() : QList<models::Country>();
    const QString country = user.country.value_or(QString());
    for (const models::Country& offered : countries) {
        // The stored country is an id kept as text. Empty or "0" means none was chosen, and the
        // first country whose name contains "kuwait" is preselected; "12" picks the country with
        // id 12. An offered country without an id can match only by name.
        const bool match = country.isEmpty() || country == u"0"
                               ? offered.name().toLower().contains(u"kuwait")
                               : offered.id && *offered.id == country.toLongLong();
        if (match) {
            selectedCountry = offered;
            break;
        }
    }
}

void ProfileController::initDateOfBirthday() {
    const QString stored = userMain.gender.value_or(QString());
    // 1 stands for male, 2 for female and 0 for no choice; dateOfBirthBody leaves the gender out
    // for 0.
    gender = stored == u"male" ? 1 : stored == u"female" ? 2 : 0;
    // Without a stored birthday the field keeps its value; a stored text that cannot be parsed
    // empties it.
    if (userMain.birthday)
        birthday = parseBirthday(*userMain.birthday);
}

void ProfileController::initBio() {
    bioController = userMain.bio.value_or(QString());
}

void ProfileController::updateBirthDay(const QDate& date) {
    birthday = date;
}

void ProfileController::selectcountry(const models::Country& country) {
    selectedCountry = country;
}

QString ProfileController::birthdayText(const QDate& date) {
    // Month and day are not padded: 7 March 2001 becomes "2001/3/7", which parseBirthday reads
    // back.
    return QStringLiteral("%1/%2/%3").arg(date.year()).arg(date.month()).arg(date.day());
}

std::optional<QDate> ProfileController::parseBirthday(const QString& text) {
    // Takes dashes or slashes, one or two digits for month and day, and ignores a time after a
    // blank or "T": "2001-03-07T00:00:00" gives 7 March 2001.
    static const QRegularExpression shape(
        QStringLiteral("^(\\d{4})[-/](\\d{1,2})[-/](\\d{1,2})(?:[ T].*)?$"));
    const QRegularExpressionMatch match = shape.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // The pattern checks only digits, so a day that does not exist, such as 2001-02-30, is turned
    // away here.
    return date.isValid() ? std::optional(date) : std::nullopt;
}

// An empty number is no error because the second phone is optional; alternateDataBody then leaves
// it out together with its code.
std::optional<QString> ProfileController::alternatePhoneError() const {
    if (secoundphoneNumberController.value().isEmpty())
        return std::nullopt;
    return Validator::validatePhone(secoundphoneNumberController.value(),
                                    codeSecoundphoneNumberController.value());
}

std::optional<FilePart> ProfileController::imagePart() const {
    if (imagePath.value().isEmpty())
        return std::nullopt;
    // The type is judged by the file's content, so a misleading file extension does not matter.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(imagePath.value(), QMimeDatabase::MatchContent);
    QString extension;
    if (type.inherits(QStringLiteral("image/png")))
        extension = QStringLiteral("png");
    else if (type.inherits(QStringLiteral("image/jpeg")))
        extension = QStringLiteral("jpg");
    else if (type.inherits(QStringLiteral("image/webp")))
        extension = QStringLiteral("webp");
    else
        return std::nullopt;
    // The part gets a plain name built from the detected type, such as "image.png", so the name of
    // the user's own file is not used for it.
    return FilePart{imagePath.value(), QStringLiteral("image.") + extension, type.name()};
}

// Collects the first step's fields. An empty e-mail is left out rather than sent as an empty text.
MultipartForm ProfileController::basicInfoForm() const {
    MultipartForm form;
    form.addField(QStringLiteral("first_name"), firstNameController.value());
    form.addField(QStringLiteral("father_name"), fatherNameController.value());
    form.addField(QStringLiteral("last_name"), lastNameController.value());
    if (!emailController.value().isEmpty())
        form.addField(QStringLiteral("email"), emailController.value());
    // The phone is sent only when it differs from the stored one, and the dial code goes along
    // with it, without its plus.
    if (phoneNumberController.value() != userMain.phone.value_or(QString())) {
        form.addField(QStringLiteral("phone"), phoneNumberController.value());
        form.addField(QStringLiteral("phone_code"), dialDigits(codePhoneNumberController.value()));
    }
    // The chosen levels go with each save of this step; 0 stands for a level that is not chosen.
    form.addField(QStringLiteral("first_category_id"), QString::number(sectionData.id.value_or(0)));
    form.addField(QStringLiteral("second_category_id"), QString::number(unvData.id.value_or(0)));
    form.addField(QStringLiteral("third_category_id"), QString::number(subjectData.id.value_or(0)));
    if (const std::optional<FilePart> image = imagePart())
        form.addFile(QStringLiteral("image"), *image);
    return form;
}

// City, street and building number are sent even when empty, so clearing one of them reaches the
// server.
JsonBody ProfileController::alternateDataBody() const {
    JsonBody body;
    const models::Country country = selectedCountry.value();
    body.append(
        {QStringLiteral("country"), country.id ? models::JsonValue(*country.id) : models::JsonValue()});
    if (!secoundphoneNumberController.value().isEmpty()) {
        body.append({QStringLiteral("secondary_phone"), secoundphoneNumberController.value()});
        body.append(
            {QStringLiteral("secondary_phone_code"), dialDigits(codeSecoundphoneNumberController.value())});
    }
    body.append({QStringLiteral("city"), cityController.value()});
    body.append({QStringLiteral("street"), streetController.value()});
    body.append({QStringLiteral("building_number"), buildingNumberController.value()});
    return body;
}

// Only answers that were given are included; with no birthday and no gender the body is empty.
JsonBody ProfileController::dateOfBirthBody() const {
    JsonBody body;
    if (const std::optional<QDate> day = birthday.value())
        body.append({QStringLiteral("birthday"), birthdayText(*day)});
    if (gender.value() == 1 || gender.value() == 2)
        body.append({QStringLiteral("gender"),
                     gender.value() == 1 ? QStringLiteral("male") : QStringLiteral("female")});
    return body;
}

// The views set these hooks; while one is not set the call does nothing. Kind 1 is the phone, 2
// the second phone and 3 the e-mail.
void ProfileController::openCodeSheet(int kind) {
    if (controllerViews().profileCodeSheet)
        controllerViews().profileCodeSheet(kind);
}

void ProfileController::closeCodeSheet() {
    if (controllerViews().closeProfileCodeSheet)
        controllerViews().closeProfileCodeSheet();
}

// The step number tells the gift view which save earned the coins, from 1 for basic details to 4
// for the bio.
void ProfileController::showGift(qint64 coinsWon, int step) {
    if (controllerViews().giftPopUp)
        controllerViews().giftPopUp(coinsWon, step);
}

QCoro::Task<> ProfileController::reloadProfile() {
    auto self = shared_from_this();
    if (const auto drawerController = drawer()) {
        auto loading = drawerController->myprofile();
        co_await loading;
    }
}

QCoro::Task<> ProfileController::reloadDrawer(bool full) {
    auto self = shared_from_this();
    const auto drawerController = drawer();
    if (!drawerController)
        co_return;
    // The full profile is loaded before the summary, one after the other; without `full` only the
    // summary is fetched.
    if (full) {
        auto loading = drawerController->myprofile();
        co_await loading;
    }
    auto summary = drawerController->myprofileShort();
    co_await summary;
}

// Picks a picture and checks it before it becomes the form's image. With `updateonly` it is sent
// at once, otherwise it waits in `imagePath` until basicInfoForm adds it.
QCoro::Task<bool> ProfileController::uploadImage(bool updateonly) {
    auto self = shared_from_this();
    if (!controllerViews().pickFile)
        co_return false;
    auto picking = controllerViews().pickFile(PickKind::Image);
    const std::optional<PickedFile> picked = co_await picking;
    // The picker can stay open for long, so the user may have cancelled it or the controller may
    // have been closed meanwhile.
    if (!picked || isClosed())
        co_return false;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(picked->path, QMimeDatabase::MatchContent);
    const bool accepted = type.inherits(QStringLiteral("image/png")) ||
                          type.inherits(QStringLiteral("image/jpeg")) ||
                          type.inherits(QStringLiteral("image/webp"));
    // The type is checked before the size, so a large file of another kind is refused for its
    // type. The untranslated text goes to `saveFailure`, the translated one to the snack bar.
    QString refusal;
    if (!accepted)
        refusal = QStringLiteral("Choose a PNG, JPEG or WebP picture");
    else if (QFileInfo(picked->path).size() > maxImageBytes)
        refusal = QStringLiteral("The picture is larger than 5 MB");
    if (!refusal.isEmpty()) {
        saveFailure = refusal;
        engine::showSnackBar(Translation::translate(refusal), true);
        co_return false;
    }
    // Reached only by an accepted picture; a refused one leaves the earlier `imagePath` in place.
    saveFailure = QString();
    imagePath = picked->path;
    if (updateonly) {
        auto sending = UpdateImage();
        const bool sent = co_await sending;
        co_return sent;
    }
    co_return true;
}

QCoro::Task<bool> ProfileController::UpdateImage() {
    auto self = shared_from_this();
    // The part is built before the guard and the overlay, so with no usable picture nothing has to
    // be undone.
    const std::optional<FilePart> image = imagePart();
    if (!image)
        co_return false;
    // `m_saving` is shared with the step saves, so a picture and a form cannot be on their way
    // together. A second call returns false and sends nothing.
    auto flight = m_saving.enter();
    if (!flight)
        co_return false;
    engine::showBusy();
    // Runs at whichever exit is taken, so the overlay cannot stay up. Being declared after `self`
    // and `flight`, it is destroyed before them, while the controller is still held.
    const auto ending = engine::finalStep([this] {
        engine::hideBusy();
        engine::detach(this, reloadDrawer(false));
    });
    MultipartForm form;
    form.addFile(QStringLiteral("image"), *image);
    auto sending = network.postWithFormData(updatePath, std::move(form));
    const ApiResponse reply = co_await sending;
    // Holds why the request failed; a reply that did arrive clears it, even when the server did
    // not accept the change.
    saveFailure = reply.isFailed() ? reply.error() : QString();
    co_return reply&& succeeded(reply);
}

QCoro::Task<bool> ProfileController::updateBasicInfo() {
    auto self = shared_from_this();
    // An empty e-mail passes because it is optional. The check stands before the guard and the
    // overlay, so a refusal leaves no save running.
    if (!emailController.value().isEmpty() && !hasEmailShape(emailController.value())) {
        engine::KeyValueStore* second = languageStore();
        // The wording follows the language kept in the second store; without that store it is
        // English.
        const bool arabic = second && second->value(QStringLiteral("lang")).toString() == u"ar";
        engine::showSnackBar(
            arabic ? QStringLiteral("أدخل بريد إلكتروني صالح") : QStringLiteral("Enter Valid Email"), true);
        co_return false;
    }
    auto flight = m_saving.enter();
    if (!flight)
        co_return false;
    // Coins of an earlier save must not count for this one, since verifyCode and verifyEmailCode
    // read the field later.
    coins = 0;
    MultipartForm form = basicInfoForm();
    engine::showBusy();
    const auto ending = engine::finalStep([this] {
        engine::hideBusy();
        engine::detach(this, reloadDrawer(false));
    });
    auto sending = network.postWithFormData(updatePath, std::move(form));
    const ApiResponse reply = co_await sending;
    saveFailure = reply.isFailed() ? reply.error() : QString();
    // A controller closed during the wait must not open sheets or pages, though the server may
    // already have stored the change.
    if (!reply || !succeeded(reply) || isClosed())
        co_return false;
    engine::hideBusy();
    const models::JsonValue& data = dataOf(reply);
    const models::JsonValue* user = data.member(u"user");
    // The picture shown is replaced only when the reply says there is media and gives a url, so a
    // reply without one keeps the present picture.
    if (user && user->member(u"has_media") && flagOf(user, u"has_media"))
        if (const std::optional<QString> url = firstMediaUrl(user))
            imageUrl = *url;
    coins = int(envelope::integerOf(data, u"coins", 0));
    const bool emailCode = issued(user, u"email_activation_code");
    const bool phoneChanged = flagOf(user, u"phone_changed");
    // Remembered for verifyCode: with both codes issued, the phone's sheet opens now and the
    // e-mail's follows once the phone is confirmed.
    m_emailCodeIssued = emailCode;
    if (phoneChanged) {
        // The e-mail code, when one came too, is asked for after the phone's.
        if (!emailCode)
            clearDigits();
        // An open code sheet decides what comes next: the gift or the next page waits for the
        // verify method, which reads the `coins` kept above.
        openCodeSheet(1);
    } else if (emailCode) {
        clearDigits();
        openCodeSheet(3);
    } else if (coins == 0) {
        // The profile is loaded before initAlternateDate, which fills the next page from the user
        // and the countries that the load brings.
        auto loading = reloadProfile();
        co_await loading;
        initAlternateDate();
        openRoute(RouteName::alternateData);
    } else {
        showGift(coins, 1);
        coins = 0;
    }
    co_return true;
}

// Sends one JSON step and hands back the reply only when the server accepted it and the controller
// is still open. It takes no hold of the controller itself, so the caller's `self` has to outlive
// the wait.
QCoro::Task<std::optional<ApiResponse>> ProfileController::sendStep(JsonBody body) {
    auto sending = RequestSender::outcomeOf(network.postwithtoken(updatePath, std::move(body)));
    const RequestSender::Outcome outcome = co_await sending;
    // The failure text is kept only when the reply carries no refusal of its own; otherwise
    // `saveFailure` is empty.
    saveFailure = envelope::refusal(outcome.reply).isEmpty() ? outcome.failure : QString();
    if (!outcome.reply || !succeeded(outcome.reply) || isClosed())
        co_return std::nullopt;
    co_return outcome.reply;
}

QCoro::Task<bool> ProfileController::updateAltrenteData() {
    auto self = shared_from_this();
    // Tested before the guard, so an invalid second number sends nothing and shows no overlay.
    if (alternatePhoneError())
        co_return false;
    auto flight = m_saving.enter();
    if (!flight)
        co_return false;
    coins = 0;
    engine::showBusy();
    const auto ending = engine::finalStep([this] {
        engine::hideBusy();
        engine::detach(this, reloadDrawer(true));
    });
    auto sending = sendStep(alternateDataBody());
    const std::optional<ApiResponse> taken = co_await sending;
    if (!taken)
        co_return false;
    const models::JsonValue& data = dataOf(*taken);
    coins = int(envelope::integerOf(data, u"coins", 0));
    // With a code issued, `coins` stays in the field so that verifySecondPhoneCode can show the
    // gift after the check.
    if (issued(data.member(u"user"), u"secondary_activation_code")) {
        clearDigits();
        openCodeSheet(2);
    } else if (coins == 0) {
        initDateOfBirthday();
        openRoute(RouteName::dateOfBirth);
    } else {
        // This page is left first, so that the gift appears over the one beneath it.
        engine::navigator().back();
        showGift(coins, 2);
    }
    co_return true;
}

QCoro::Task<bool> ProfileController::updateDateOfBirthday() {
    auto self = shared_from_this();
    auto flight = m_saving.enter();
    if (!flight)
        co_return false;
    coins = 0;
    engine::showBusy();
    const auto ending = engine::finalStep([this] {
        engine::hideBusy();
        engine::detach(this, reloadDrawer(false));
    });
    auto sending = sendStep(dateOfBirthBody());
    const std::optional<ApiResponse> taken = co_await sending;
    if (!taken)
        co_return false;
    // The amount is copied out before the next wait and kept in a local, because no code check
    // follows this step that would need it.
    const qint64 won = envelope::integerOf(dataOf(*taken), u"coins", 0);
    // Loaded before initBio, so that the bio field is filled from the user as now stored.
    auto loading = reloadProfile();
    co_await loading;
    if (won == 0) {
        initBio();
        openRoute(RouteName::interests);
    } else {
        showGift(won, 3);
    }
    co_return true;
}

QCoro::Task<bool> ProfileController::updateBio() {
    auto self = shared_from_this();
    auto flight = m_saving.enter();
    if (!flight)
        co_return false;
    coins = 0;
    engine::showBusy();
    const auto ending = engine::finalStep([this] {
        engine::hideBusy();
        engine::detach(this, reloadDrawer(false));
    });
    JsonBody body{{QStringLiteral("bio"), bioController.value()}};
    auto sending = sendStep(std::move(body));
    const std::optional<ApiResponse> taken = co_await sending;
    if (!taken)
        co_return false;
    const qint64 won = envelope::integerOf(dataOf(*taken), u"coins", 0);
    auto loading = reloadProfile();
    co_await loading;
    // The last step: without coins the wizard ends at the profile page, otherwise the gift for
    // step 4 comes up.
    if (won == 0)
        backToProfile();
    else
        showGift(won, 4);
    co_return true;
}

// Picks the check by the kind openCodeSheet was given: 1 and 2 are the two phones, and other
// values go to the e-mail check.
QCoro::Task<bool> ProfileController::verifyKind(int kind) {
    auto self = shared_from_this();
    if (kind == 1) {
        auto checking = verifyCode();
        const bool done = co_await checking;
        co_return done;
    }
    if (kind == 2) {
        auto checking = verifySecondPhoneCode();
        const bool done = co_await checking;
        co_return done;
    }
    auto checking = verifyEmailCode();
    const bool done = co_await checking;
    co_return done;
}

QCoro::Task<bool> ProfileController::verifyCode() {
    auto self = shared_from_this();
    auto flight = m_checking.enter();
    if (!flight)
        co_return false;
    // Set after the guard, so a second tap while a check runs does not empty the boxes. Past this
    // point they are emptied on success and failure alike, and the full profile is loaded again.
    const auto ending = engine::finalStep([this] {
        clearDigits();
        engine::detach(this, reloadDrawer(true));
    });
    JsonBody body{{QStringLiteral("activation_code"), enteredCode()}};
    auto sending = RequestSender::outcomeOf(
        network.postwithtoken(QStringLiteral("user/verify_phone_profile"), std::move(body)));
    const RequestSender::Outcome outcome = co_await sending;
    codeFailure = envelope::refusal(outcome.reply).isEmpty() ? outcome.failure : QString();
    if (!outcome.reply || !succeeded(outcome.reply) || isClosed())
        co_return false;
    // The phone's sheet closes before another one or a page opens, and the digits are cleared so
    // that the e-mail's sheet starts with empty boxes.
    closeCodeSheet();
    clearDigits();
    // The e-mail's sheet only for a code that was sent; else the step is done.
    if (m_emailCodeIssued) {
        openCodeSheet(3);
    } else if (coins != 0) {
        showGift(coins, 1);
    } else {
        initAlternateDate();
        openRoute(RouteName::alternateData);
    }
    co_return true;
}

QCoro::Task<bool> ProfileController::verifyEmailCode() {
    auto self = shared_from_this();
    auto flight = m_checking.enter();
    if (!flight)
        co_return false;
    const auto ending = engine::finalStep([this] {
        clearDigits();
        engine::detach(this, reloadDrawer(true));
    });
    // The e-mail is sent with the code, so the field must still hold the address given to
    // updateBasicInfo.
    JsonBody body{{QStringLiteral("email"), emailController.value()},
                  {QStringLiteral("activation_code"), enteredCode()}};
    auto sending =
        RequestSender::outcomeOf(network.postwithtoken(QStringLiteral("user/verify_code"), std::move(body)));
    const RequestSender::Outcome outcome = co_await sending;
    codeFailure = envelope::refusal(outcome.reply).isEmpty() ? outcome.failure : QString();
    if (!outcome.reply || !succeeded(outcome.reply) || isClosed())
        co_return false;
    closeCodeSheet();
    // `coins` still comes from updateBasicInfo: with 5 won there, the gift for step 1 shows now;
    // with 0, the alternate data page opens.
    if (coins != 0) {
        showGift(coins, 1);
    } else {
        initAlternateDate();
        openRoute(RouteName::alternateData);
    }
    co_return true;
}

QCoro::Task<bool> ProfileController::verifySecondPhoneCode() {
    auto self = shared_from_this();
    auto flight = m_checking.enter();
    if (!flight)
        co_return false;
    // Uses the same path as the e-mail check; the fields sent tell the two apart. The dial code
    // goes without its plus, as in alternateDataBody.
    JsonBody body{
        {QStringLiteral("secondary_phone"), secoundphoneNumberController.value()},
        {QStringLiteral("secondary_phone_code"), dialDigits(codeSecoundphoneNumberController.value())},
        {QStringLiteral("activation_code"), enteredCode()}};
    auto sending =
        RequestSender::outcomeOf(network.postwithtoken(QStringLiteral("user/verify_code"), std::move(body)));
    const RequestSender::Outcome outcome = co_await sending;
    codeFailure = envelope::refusal(outcome.reply).isEmpty() ? outcome.failure : QString();
    if (!outcome.reply || !succeeded(outcome.reply) || isClosed()) {
        // The sheet stays for another try, its boxes empty.
        clearDigits();
        co_return false;
    }
    closeCodeSheet();
    clearDigits();
    // These are the coins of updateAltrenteData, held back until the second phone was confirmed.
    if (coins != 0) {
        showGift(coins, 2);
    } else {
        initDateOfBirthday();
        openRoute(RouteName::dateOfBirth);
    }
    // Detached, so the result does not wait for the summary. It is reached only after an accepted
    // code; a refused one changes nothing in the drawer.
    engine::detach(this, reloadDrawer(false));
    co_return true;
}
