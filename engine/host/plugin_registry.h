#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <vector>

namespace engine {

// The kinds of platform facility the host registers, in the host's order of registration.
namespace PluginKind {
inline constexpr auto Connectivity = "connectivity";
inline constexpr auto WebViewWindow = "webview_window";
inline constexpr auto WindowSizeLimits = "window_size_limits";
inline constexpr auto DeviceInfo = "device_info";
inline constexpr auto Locales = "locales";
inline constexpr auto FileSaver = "file_saver";
inline constexpr auto FileSelector = "file_selector";
inline constexpr auto WindowClose = "window_close";
inline constexpr auto StorePurchases = "store_purchases";
inline constexpr auto PackageInfo = "package_info";
inline constexpr auto PathProvider = "path_provider";
inline constexpr auto PdfPrinting = "pdf_printing";
inline constexpr auto PurchasesClient = "purchases_client";
inline constexpr auto Rive = "rive";
inline constexpr auto ScreenInfo = "screen_info";
inline constexpr auto Share = "share";
inline constexpr auto Preferences = "preferences";
inline constexpr auto Sqlite = "sqlite";
inline constexpr auto PdfRender = "pdf_render";
inline constexpr auto UrlLauncher = "url_launcher";
inline constexpr auto Wakelock = "wakelock";
inline constexpr auto WindowManager = "window_manager";
inline constexpr auto WindowTitle = "window_title";
} // namespace PluginKind

// One registration: a kind and the object that serves it (null while a kind is registered only).
struct PluginRegistration {
    QString kind;
    QPointer<QObject> facility;
};

// Through this registry the host hands its facilities to the library. The library reaches the host's
// instance through the virtual table only.
class PluginRegistry {
public:
    virtual ~PluginRegistry() = default;
    // A kind registered twice keeps its first place and takes the newer facility.
    virtual void registerPlugin(const QString& kind, QObject* facility = nullptr);
    virtual bool hasPlugin(const QString& kind) const;
    // Null when the kind is not registered or is registered without a facility.
    virtual QObject* facility(const QString& kind) const;
    // The kinds in the order they were registered.
    virtual QStringList kinds() const;

private:
    std::vector<PluginRegistration> m_registrations;
};

} // namespace engine
