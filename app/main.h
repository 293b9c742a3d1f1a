#pragma once

#include <QCoro/QCoroTask>
#include <QMargins>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

namespace engine {
class CredentialStore;
class HostView;
class KeyValueStore;
} // namespace engine

// The library's start-up, run once by the host program: the window set-up (not awaited), then the
// stores in the application-data folder and the platform credential store, handed to setupAppCore.
void appMain(engine::HostView* host);

// The services the first page needs, in this order: the service locator over the typed store
// `preferences` and `credentials`, the second store `languageStore`, and AppController, registered
// permanently, with `lang` set from the typed store. The credentials are not read yet: the start-up
// sequence reads them, the first page does not wait for them.
void startAppCore(std::shared_ptr<engine::KeyValueStore> preferences,
                  std::shared_ptr<engine::KeyValueStore> languageStore,
                  std::shared_ptr<engine::CredentialStore> credentials);
// startAppCore(), completing once the credentials are read.
[[nodiscard]] QCoro::Task<> setupAppCore(std::shared_ptr<engine::KeyValueStore> preferences,
                                         std::shared_ptr<engine::KeyValueStore> languageStore,
                                         std::shared_ptr<engine::CredentialStore> credentials);

// The file names of the two stores in the application-data folder.
inline constexpr auto typedStoreName = "preferences";
inline constexpr auto languageStoreName = "language";

// Asks the host for the screen's visible size and sizes, centres and shows the window. When the host
// does not answer in `timeout`, or answers with something unreadable, the window is shown at
// `defaultScreenHeight` instead, so it always appears.
[[nodiscard]] QCoro::Task<> setupWindowSize(std::chrono::milliseconds timeout = std::chrono::seconds(3));
// Fixes the window at (height × 920 / 1380, height), titles, centres and shows it.
[[nodiscard]] QCoro::Task<> setScreenSize(double width, double height);
// Keeps the framed window inside the screen's visible height: the locked size is measured against
// that height less the frame's top and bottom, and the window is centred again.
void fitWindowToFrame(const QMargins& frame);
// Applies `lockedWindowSize` and forbids maximising and resizing.
[[nodiscard]] QCoro::Task<> lockWindow();
// Allows resizing and maximising, then maximises.
[[nodiscard]] QCoro::Task<> maximizeWindow();

// The width and the height in the host's answer: the first and the last of its comma-separated pieces.
std::optional<std::pair<double, double>> parseScreenSize(const QString& answer);

inline constexpr double defaultScreenHeight = 900.0; // a 600 × 900 window
inline constexpr auto screenSizeChannel = "mac.screen.size";
