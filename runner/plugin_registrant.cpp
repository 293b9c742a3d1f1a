#include "plugin_registrant.h"

#include "engine/host/plugin_registry.h"

#include <QWidget>

namespace runner {

void registerGeneratedPlugins(engine::PluginRegistry& registry, QWidget* window) {
    namespace K = engine::PluginKind;
    // Kinds whose facility the library reaches through Qt itself are registered without an object;
    // the window kinds hand over the main window.
    const struct {
        const char* kind;
        QObject* facility;
    } plugins[] = {
        {K::Connectivity, nullptr},    {K::WebViewWindow, nullptr}, {K::WindowSizeLimits, window},
        {K::DeviceInfo, nullptr},      {K::Locales, nullptr},       {K::FileSaver, nullptr},
        {K::FileSelector, nullptr},    {K::WindowClose, window},    {K::StorePurchases, nullptr},
        {K::PackageInfo, nullptr},     {K::PathProvider, nullptr},  {K::PdfPrinting, nullptr},
        {K::PurchasesClient, nullptr}, {K::Rive, nullptr},          {K::ScreenInfo, nullptr},
        {K::Share, nullptr},           {K::Preferences, nullptr},   {K::Sqlite, nullptr},
        {K::PdfRender, nullptr},       {K::UrlLauncher, nullptr},   {K::Wakelock, nullptr},
        {K::WindowManager, window},    {K::WindowTitle, window},
    };
    for (const auto& plugin : plugins)
        registry.registerPlugin(QString::fromLatin1(plugin.kind), plugin.facility);
}

} // namespace runner
