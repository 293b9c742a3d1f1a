#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

class ConnectionManagerController;
class HomeController;
class LocalStorageService;
class MainController;
class MyDrawerController;

// A stored value of the wrong kind ("role_id" that is no integer, ...).
class StoredValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The route the start-up sequence ends on: "/Versioning" while an update is pending, the role's
// home when the category choice is complete or a role is stored, else "/InitialSettings".
QString startupRoute(bool updatePending, bool choiceComplete, int roleId);

// Why `link` may not become the API base while `currentBase` is in use; nothing when it may. An
// absolute https address may; plain http only to a loopback host, and only while the base in use
// is itself plain http on loopback (a local server for development and tests).
std::optional<QString> liveLinkRejection(const QString& link, const QString& currentBase);

// The controllers the sequence drives, as the start-up page holds them.
struct StartupControllers {
    std::shared_ptr<LocalStorageService> storage;
    std::shared_ptr<HomeController> home;
    std::shared_ptr<MyDrawerController> drawer;
    std::shared_ptr<MainController> main;
    std::shared_ptr<ConnectionManagerController> connection;
};

// The controllers as the start-up page holds them: the ones it registered, with the process's typed
// store and connection monitor.
StartupControllers startupControllers(std::shared_ptr<HomeController> home,
                                      std::shared_ptr<MyDrawerController> drawer,
                                      std::shared_ptr<MainController> main);

// What the page that follows the start says when the server had ended the session.
QString sessionEndedText();

// The start-up sequence: availability and API base, version gate, session restore, device number,
// the later controllers, category tree and number history. Completes with the route to open; a
// failing step ends it with that step's error.
[[nodiscard]] QCoro::Task<QString> runStartupSequence(StartupControllers controllers);

// The text to show for a failure of the sequence.
QString startupFailureText(const std::exception_ptr& error);

// The sequence as the start-up page runs it, raising nothing: the route to open, or nothing when a
// step failed, whose text is then the MainController's `startupFailure`.
[[nodiscard]] QCoro::Task<std::optional<QString>> startUp(StartupControllers controllers);
