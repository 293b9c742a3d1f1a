/*
 * Serves the student's account pages: legal texts, profile, language, account deletion, logout and
 * password. A load runs its request, stores what it read and leaves the outcome in a LoadStep or
 * in the log, so that failures of the requests do not reach the caller as exceptions. The
 * operations that change the session or the password first take an in-flight guard, then show the
 * busy overlay, and release both when the coroutine ends. The profile also sets the app-wide level
 * choice, whose titles come from the category tree held by HomeController, so that tree should be
 * loaded first.
 */
#include "Controller/my_drawer_controller.h"

#include "Controller/home_controller.h"
#include "app_controller.h"
#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/async/final_step.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "engine/store/key_value_store.h"
#include "models/read_rules.h"
#include "services/auth_service.h"
#include "services/local_storage_service.h"
#include "services/local_storge.h"
#include "services/network_service/api_exception.h"
#include "services/network_service/envelope.h"
#include "services/network_service/network_service.h"
#include "services/selection_store.h"
#include "services/service_locator.h"
#include "utils/translation.h"
#include "utils/validator.h"

#include <QDebug>

#include <exception>

using envelope::dataOf;
using envelope::succeeded;

namespace {

// The level of `id` titled from `categories` when one of them has that id.
template <class Category>
models::SelectedSections levelOf(std::optional<qint64> id, const QList<Category>& categories) {
    // The id is kept even when no category matches, with an empty title. An absent id becomes 0.
    models::SelectedSections level{models::Name{}, id.value_or(0)};
    for (const Category& category : categories)
        if (category.id == level.id)
            level.title = category.name;
    return level;
}

// The guest's token when one is stored; a guest without one sends no "fcm_token" at all.
JsonBody fcmBody(const QVariant& token) {
    // A stored value of another type than text counts as no token.
    if (token.typeId() != QMetaType::QString || token.toString().isEmpty())
        return JsonBody{};
    return JsonBody{{QStringLiteral("fcm_token"), token.toString()}};
}

} // namespace

MyDrawerController::MyDrawerController()
    : m_storage(locator.get<LocalStorageService>()) {}

MyDrawerController::~MyDrawerController() = default;

void MyDrawerController::onInit() {
    // The summary starts empty and stays so until myprofileShort() brings one.
    shortprofile = models::Shortprofile{};
}

QCoro::Task<> MyDrawerController::terms() {
    auto self = shared_from_this();
    termsLoaded = false;
    auto loading = legalText(QStringLiteral("terms?"), &termsText, &termsLoad);
    co_await loading;
    // Taken from the load's state after the wait, so a refusal or a failed read leaves it false.
    termsLoaded = termsLoad.state.value().isLoaded();
}

QCoro::Task<> MyDrawerController::privacyPolicy() {
    auto self = shared_from_this();
    auto loading = legalText(QStringLiteral("privacy_policy?"), &privacyText, &privacyLoad);
    co_await loading;
}

// The shared load of both legal texts. `path` ends in "?" so that the level query can be appended
// as it is. `text` and `load` point to members of this controller, which `self` keeps alive over
// the wait.
QCoro::Task<> MyDrawerController::legalText(QString path, QProperty<QString>* text, engine::LoadStep* load) {
    auto self = shared_from_this();
    std::optional<engine::LoadStep::Run> run = load->begin();
    try {
        auto request = network.getwithToken(path + HomeController::levelQuery());
        const ApiResponse reply = co_await request;
        if (!reply)
            co_return; // a status handler took it over and opens another page
        // The failure is recorded up front and succeed() replaces it once the text has been read.
        // A refusal therefore needs no branch of its own.
        run->fail(envelope::failureOf(reply));
        if (succeeded(reply)) {
            const models::JsonValue& data = dataOf(reply);
            if (!data.isText())
                throw models::ReadError(path, QStringLiteral("data"), QStringLiteral("not a text"));
            // When a newer load has begun meanwhile, its text must not be overwritten by this
            // older reply.
            if (run->latest())
                *text = data.text();
            run->succeed();
        }
    } catch (const std::exception& error) {
        qInfo().noquote() << path << error.what();
        run->fail(failureMessage(std::current_exception()));
    }
}

QCoro::Task<> MyDrawerController::myprofileShort() {
    auto self = shared_from_this();
    try {
        auto request = network.getwithToken(QStringLiteral("user/my_profile_short"));
        const ApiResponse reply = co_await request;
        if (succeeded(reply)) {
            // fromJson() finishes before the assignment, so a record that does not read leaves the
            // old summary whole.
            shortprofile = models::Shortprofile::fromJson(dataOf(reply));
        }
    } catch (...) {
        // The drawer keeps the summary it has.
    }
}

QCoro::Task<> MyDrawerController::myprofile() {
    auto self = shared_from_this();
    try {
        auto request = network.getwithToken(QStringLiteral("user/my_profile"));
        const ApiResponse reply = co_await request;
        if (!succeeded(reply))
            co_return;
        // The user, the coins and the countries are read before the levels are touched, so a reply
        // that does not read leaves the chosen levels, in memory and on disk, as they were. Coins
        // or countries that the reply lacks keep their earlier values.
        const models::ObjectReader r(dataOf(reply), QStringLiteral("my_profile"));
        userMain = r.record<models::User>(QStringLiteral("user"));
        if (const std::optional<models::Fieldcoins> coins =
                r.recordOrNull<models::Fieldcoins>(QStringLiteral("field_coins")))
            fieldCoins = *coins;
        if (const auto offered = r.listOrNull<models::Country>(QStringLiteral("countries")))
            countries = *offered;
        QList<models::sections::Sections> tree;
        // Without a HomeController the tree is empty: the three levels then get the user's ids
        // with empty titles.
        if (engine::registry().isRegistered<HomeController>())
            tree = engine::registry().find<HomeController>()->sections.value();
        // Each level is looked up inside the one above it. With first category 4 and second
        // category 9, 9 is searched among the second levels of 4 alone; if it is not there,
        // unvData keeps id 9 without a title, `thirds` stays empty and subjectData has no title
        // either.
        sectionData = levelOf(userMain.firstCategoryId, tree);
        QList<models::sections::DCategory> seconds;
        for (const auto& first : tree)
            if (first.id == sectionData.id)
                seconds = first.secondCategories;
        unvData = levelOf(userMain.secondCategoryId, seconds);
        QList<models::sections::DCategory> thirds;
        for (const auto& second : seconds)
            if (second.id == unvData.id)
                thirds = second.thirdCategories.value_or(QList<models::sections::DCategory>());
        subjectData = levelOf(userMain.thirdCategoryId, thirds);
        selection_store::store(*m_storage, QStringLiteral("subjectData"), subjectData);
        selection_store::store(*m_storage, QStringLiteral("unvData"), unvData);
        selection_store::store(*m_storage, QStringLiteral("sectionData"), sectionData);
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("my_profile: ") + QString::fromUtf8(e.what());
    }
}

QCoro::Task<> MyDrawerController::changeLanguage() {
    auto self = shared_from_this();
    // The language the second store holds now applies whether or not the server heard of it.
    const auto ending = engine::finalStep([] {
        if (engine::KeyValueStore* second = languageStore()) {
            const QString lang = second->value(QStringLiteral("lang")).toString();
            if (!lang.isEmpty() && engine::registry().isRegistered<AppController>())
                engine::registry().find<AppController>()->setLang(Translation::getLocaleFromLanguage(lang));
        }
    });
    QString failure;
    // An empty session token means a guest, who is told apart by the stored token in the body.
    // Both branches turn a failed request into a text, which is logged below and does not undo the
    // language change.
    if (sessionToken.value().isEmpty()) {
        const QVariant guestToken = m_storage->getFromDisk(QStringLiteral("guestToken"));
        JsonBody body = fcmBody(guestToken);
        auto request = RequestSender::outcomeOf(
            network.postwithtoken(QStringLiteral("guest/change_language"), std::move(body)));
        const RequestSender::Outcome outcome = co_await request;
        failure = outcome.failure;
    } else {
        auto request = RequestSender::outcomeOf(network.getwithToken(QStringLiteral("change_language")));
        const RequestSender::Outcome outcome = co_await request;
        failure = outcome.failure;
    }
    if (!failure.isEmpty())
        qDebug().noquote() << QStringLiteral("change_language: ") + failure;
}

QString MyDrawerController::chosenLanguage() const {
    engine::KeyValueStore* second = languageStore();
    // Any value but exactly "en", a missing store included, gives Arabic.
    return second && second->value(QStringLiteral("lang")).toString() == u"en" ? QStringLiteral("en")
                                                                               : QStringLiteral("ar");
}

// The app switches before the server is told, so the page need not wait for the network. The
// awaited save has to finish before changeLanguage(), because that call ends by reading a language
// back from the store and applying it.
QCoro::Task<> MyDrawerController::chooseLanguage(QString code) {
    auto self = shared_from_this();
    Translation::changeLocale(code);
    if (engine::registry().isRegistered<AppController>())
        engine::detach(this, engine::registry().find<AppController>()->setAppLanguage(code));
    m_storage->saveToDisk(QStringLiteral("lang"), code);
    auto keeping = LocalStorge::saveLanguageToDisk(code);
    co_await keeping;
    auto telling = changeLanguage();
    co_await telling;
}

QCoro::Task<> MyDrawerController::checkIfAccountCanBeDelete() {
    auto self = shared_from_this();
    // No run comes back when this check may not begin; leaving before canDelete is reset keeps
    // such a call from disturbing the answer already held.
    std::optional<engine::LoadStep::Run> run = deleteCheck.begin(QStringLiteral("check"));
    if (!run)
        co_return;
    // Stays false on a refusal, a lost connection or a reply that does not read, so deletion is
    // offered on an explicit yes alone.
    canDelete = false;
    try {
        auto request = network.getwithToken(QStringLiteral("user/check_delete_my_account"));
        const ApiResponse reply = co_await request;
        if (!reply)
            co_return; // a status handler took it over and opens another page
        run->fail(envelope::failureOf(reply));
        if (succeeded(reply)) {
            // A real boolean is demanded: the number 1 or the text "true" is treated as a failed
            // read.
            const models::JsonValue* can = dataOf(reply).member(u"can_delete");
            if (!can || !can->isBool())
                throw models::ReadError(QStringLiteral("check_delete_my_account"),
                                        QStringLiteral("can_delete"), QStringLiteral("not a flag"));
            canDelete = can->toBool();
            run->succeed();
        }
    } catch (const std::exception& error) {
        qInfo().noquote() << "check_delete_my_account:" << error.what();
        run->fail(failureMessage(std::current_exception()));
    }
}

QCoro::Task<> MyDrawerController::deleteMyAccount() {
    auto self = shared_from_this();
    // Taken before showBusy(), so a second call returns without touching the overlay. Locals are
    // destroyed in reverse order, so the overlay is hidden before the guard is released, and the
    // next call cannot have its own overlay closed by this one.
    auto flight = m_deletion.enter();
    if (!flight)
        co_return;
    engine::showBusy();
    const auto ending = engine::finalStep([] { engine::hideBusy(); });
    try {
        auto deleting = locator.get<AuthService>()->deleteMyAccount();
        co_await deleting;
    } catch (const std::exception&) {
        // failureMessage() gives a translation key, hence the translate() around it.
        // current_exception() is valid just inside the handler.
        engine::showSnackBar(Translation::translate(failureMessage(std::current_exception())), true);
    }
}

QCoro::Task<> MyDrawerController::logOut() {
    auto self = shared_from_this();
    // The same order of guard, overlay and final step as in deleteMyAccount(). A failure is logged
    // and not shown to the student.
    auto flight = m_logout.enter();
    if (!flight)
        co_return;
    engine::showBusy();
    const auto ending = engine::finalStep([] { engine::hideBusy(); });
    try {
        auto leaving = network.logOut();
        co_await leaving;
    } catch (const std::exception& error) {
        // The session is wiped all the same.
        qInfo().noquote() << "logout:" << error.what();
    }
}

// The result tells the form what happened. Field errors mean that nothing was sent; `sent` false
// with no errors means another change is still running; `sent` true with `changed` false comes
// with a `failure` text.
QCoro::Task<MyDrawerController::PasswordChange>
MyDrawerController::changePassword(QString oldPassword, QString newPassword, QString confirmPassword) {
    auto self = shared_from_this();
    PasswordChange result;
    // The old password is the one in force, whatever rule it was chosen under.
    if (oldPassword.isEmpty())
        result.oldError = Validator::validateLoginPassword(oldPassword).value_or(QString());
    // The three checks run before any of them ends the call, so the form can show the errors of
    // several fields together.
    result.newError = Validator::validatePassword(newPassword).value_or(QString());
    result.confirmError = Validator::validatePasswordConf(newPassword, confirmPassword).value_or(QString());
    if (!result.oldError.isEmpty() || !result.newError.isEmpty() || !result.confirmError.isEmpty())
        co_return result;
    auto flight = m_passwordChange.enter();
    if (!flight)
        co_return result;
    engine::showBusy();
    const auto ending = engine::finalStep([] { engine::hideBusy(); });
    // Set before the request starts, so that a request that throws is still reported as sent.
    result.sent = true;
    try {
        // The new password goes first and the old one second. Both are strings, so a swap would
        // compile without a warning.
        auto sending = locator.get<AuthService>()->changePassword(newPassword, oldPassword);
        result.changed = co_await sending;
    } catch (const std::exception&) {
        result.failure = failureMessage(std::current_exception());
        co_return result;
    }
    if (!result.changed) {
        result.failure = QStringLiteral("Something went wrong"); // the REST client has shown why
        co_return result;
    }
    // Only a password the student chose to save is kept, and then as the one now in force.
    if (!savedPassword.value().isEmpty()) {
        // The overlay stays up during this write, since the final step runs when the coroutine
        // ends. The server has taken the new password by now, so a failed write is logged and the
        // result still says `changed`.
        auto writing = m_storage->writeSecret(AuthService::savedPasswordEntry, newPassword);
        const bool written = co_await writing;
        if (!written)
            qInfo().noquote() << "the saved password did not reach the credential store";
        savedPassword = newPassword;
    }
    co_return result;
}

bool MyDrawerController::biometricFlag(const QString& key) const {
    const QVariant stored = m_storage->getFromDisk(key);
    // On by default: a missing entry and a value of another type, such as the number 0 or the text
    // "false", both count as true. Just a stored boolean false switches it off.
    return stored.typeId() == QMetaType::Bool ? stored.toBool() : true;
}

void MyDrawerController::setBiometricFlag(const QString& key, bool on) {
    // Stored as a boolean, the one type that biometricFlag() accepts.
    m_storage->saveToDisk(key, on);
}
