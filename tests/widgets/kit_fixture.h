/*
 * Gives widget tests a small running program: a window on a test host, a route table whose pages
 * are plain labels, and a typed store in memory behind the service locator. A test holds a Fixture
 * while it runs, opens pages with push, works its widget, lets pending events run with settle,
 * then asks the navigator where it stands. The store and the locator outlive a Fixture, so its
 * constructor clears the shared values instead of making new ones.
 */
#pragma once

#include "engine/async/detach.h"
#include "support/test_host.h"

#include "constants/app_state.h"
#include "engine/async/later_turn.h"
#include "engine/host/host.h"
#include "engine/navigation/navigator.h"
#include "engine/registry/registry.h"
#include "engine/store/file_key_value_store.h"
#include "engine/store/platform_credential_store.h"
#include "services/local_storage_service.h"
#include "services/log_service.h"
#include "services/service_locator.h"
#include "utils/translation.h"
#include "widgets/kit_pages.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include <QCoro/QCoroTask>

#include <memory>

namespace kit {

// A page that shows its route's name.
class NamedPage : public QLabel {
public:
    explicit NamedPage(const QString& name)
        : QLabel(name) {
        setAccessibleName(name);
    }
};

inline std::vector<engine::RouteEntry> routes() {
    std::vector<engine::RouteEntry> table;
    for (const char* path :
         {"/home", "/HomePageTeacher", "/Cart", "/Billing", "/Subscriptions", "/DetailsCourse",
          "/DetailsSubCourse", "/DetailsLecture", "/SeeAllTeacher", "/SeeAll", "/InitialSettings",
          "/NotificationsHistory", "/NewActiveCourse", "/NewCourse", "/ChatPage", "/Wallet", "/Page"}) {
        const QString name = QString::fromLatin1(path);
        // The name is captured by value because the table, and so the builder, outlives this turn
        // of the loop.
        table.push_back({name, [name] { return new NamedPage(name); }, {}});
    }
    return table;
}

// A store in memory that counts its flushes.
class CountingStore : public engine::MemoryKeyValueStore {
public:
    // The count rises only after the await, so a test that reads `flushes` must let the flush
    // finish first.
    [[nodiscard]] QCoro::Task<bool> flush() override {
        auto later = engine::laterTurn();
        co_await later;
        ++flushes;
        co_return true;
    }
    int flushes = 0;
};

// The typed store behind the locator, shared by every test of a suite (the locator is filled once).
inline std::shared_ptr<CountingStore>& preferences() {
    // A local static of an inline function is one object for the whole program, so the storage
    // service and the tests hold the same store.
    static auto store = std::make_shared<CountingStore>();
    return store;
}

inline void registerStorageOnce() {
    if (locator.isRegistered<LocalStorageService>())
        return;
    auto storage = std::make_shared<LocalStorageService>(
        preferences(), std::make_shared<engine::MemoryCredentialStore>(), std::make_shared<LogService>());
    // Waits here, so that the service has its credentials before anything can find it in the
    // locator.
    QCoro::waitFor(storage->loadCredentials());
    locator.registerSingleton<LocalStorageService>(storage);
}

// A 600 × 900 window with the route table above and "/" as its home page.
class Fixture {
public:
    Fixture() {
        m_host.window()->resize(600, 900);
        engine::attachHost(&m_host);
        m_host.window()->show();
        engine::navigator().setRoutes(routes());
        engine::navigator().setHome([] { return new NamedPage(QStringLiteral("/")); });
        // The locale belongs to the whole process, and an earlier test may have left it Arabic.
        Translation::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        registerStorageOnce();
        // The store is the one earlier tests wrote to: without this, a role_id stored by one would
        // reach the next.
        preferences()->clear();
        kitPages() = KitPages{};
        isLargeScreen = false;
        cartCount = 0;
        notificationCount = 0;
        currentRoleId = 0;
        currentCourseId = 0;
    }
    // The host is a member, so it is destroyed after this body and still stands while the
    // navigator lets its pages go. The hooks are dropped because they may capture a finished
    // test's locals by reference.
    ~Fixture() {
        engine::navigator().reset();
        engine::registry().reset();
        kitPages() = KitPages{};
        QCoreApplication::processEvents();
    }
    QWidget* view() const { return m_host.view(); }

private:
    testing::TestHost m_host;
};

// The route names of the page stack, bottom first, with a clearAndOpen or a push settled.
inline void settle() {
    QCoreApplication::processEvents();
}

// The pushes are started in order and not awaited; one settle at the end serves them all. The home
// page "/" lies below them, so pushing two names gives a depth of 3.
inline void push(const QStringList& names) {
    for (const QString& name : names)
        engine::detach(nullptr, engine::navigator().pushNamed(name));
    settle();
}

// Every button and label of `root` that carries no accessible name.
inline QStringList unnamed(QWidget* root) {
    QStringList missing;
    const auto widgets = root->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        // isVisibleTo asks whether the widget would show if `root` did, so a bar can be checked
        // without being shown.
        if (!widget->isVisibleTo(root))
            continue;
        const bool named = !widget->accessibleName().trimmed().isEmpty();
        if (!named && (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLabel*>(widget)))
            missing << QString::fromLatin1(widget->metaObject()->className()) + u':' + widget->objectName();
    }
    return missing;
}

} // namespace kit
