#include "Controller/my_drawer_controller.h"

#include "Controller/home_controller.h"
#include "app_controller.h"
#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/async/final_step.h"
#include "engine/registry/registry.h"
#include "engine/store/key_value_store.h"
#include "models/read_rules.h"
#include "services/local_storage_service.h"
#include "services/local_storge.h"
#include "services/network_service/envelope.h"
#include "services/network_service/network_service.h"
#include "services/selection_store.h"
#include "services/service_locator.h"
#include "utils/translation.h"

#include <QDebug>

#include <exception>

using envelope::dataOf;
using envelope::succeeded;

namespace {

// The level of `id` titled from `categories` when one of them has that id.
template <class Category>
models::SelectedSections levelOf(std::optional<qint64> id, const QList<Category>& categories) {
    models::SelectedSections level{models::Name{}, id.value_or(0)};
    for (const Category& category : categories)
        if (category.id == level.id)
            level.title = category.name;
    return level;
}

JsonBody fcmBody(const QString& token) {
    return JsonBody{{QStringLiteral("fcm_token"), token}};
}

} // namespace

MyDrawerController::MyDrawerController()
    : m_storage(locator.get<LocalStorageService>()) {}

MyDrawerController::~MyDrawerController() = default;

void MyDrawerController::onInit() {
    shortprofile = models::Shortprofile{};
}

QCoro::Task<> MyDrawerController::terms() {
    auto self = shared_from_this();
    termsLoaded = false;
    try {
        auto request = network.getwithToken(QStringLiteral("terms?") + HomeController::levelQuery());
        const ApiResponse reply = co_await request;
        if (succeeded(reply)) {
            const models::JsonValue& data = dataOf(reply);
            if (!data.isText())
                throw models::ReadError(QStringLiteral("terms"), QStringLiteral("data"),
                                        QStringLiteral("not a text"));
            termsText = data.text();
            termsLoaded = true;
        }
    } catch (const std::exception& error) {
        qInfo().noquote() << "terms:" << error.what();
    }
}

QCoro::Task<> MyDrawerController::myprofileShort() {
    auto self = shared_from_this();
    try {
        auto request = network.getwithToken(QStringLiteral("user/my_profile_short"));
        const ApiResponse reply = co_await request;
        if (succeeded(reply)) {
            shortprofile = models::Shortprofile::fromJson(dataOf(reply));
            m_storage->saveToDisk(QStringLiteral("finger"), true);
            m_storage->saveToDisk(QStringLiteral("face"), true);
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
        const models::ObjectReader r(dataOf(reply), QStringLiteral("my_profile"));
        userMain = r.record<models::User>(QStringLiteral("user"));
        QList<models::sections::Sections> tree;
        if (engine::registry().isRegistered<HomeController>())
            tree = engine::registry().find<HomeController>()->sections.value();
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
    if (sessionToken.value().isEmpty()) {
        const QVariant guestToken = m_storage->getFromDisk(QStringLiteral("guestToken"));
        JsonBody body = fcmBody(guestToken.toString());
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

QCoro::Task<> MyDrawerController::chooseLanguage(QString code) {
    auto self = shared_from_this();
    Translation::changeLocale(code);
    if (engine::registry().isRegistered<AppController>())
        engine::detach(this, engine::registry().find<AppController>()->setAppLanguage(code));
    m_storage->saveToDisk(QStringLiteral("lang"), code);
    engine::detach(this, LocalStorge::saveLanguageToDisk(code));
    auto telling = changeLanguage();
    co_await telling;
}
