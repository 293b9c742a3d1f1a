#pragma once

class QWidget;

namespace engine {

class BinaryMessenger;
class PluginRegistry;

// What the host program hands to the library at start: its main window, the view inside it that
// the library fills, the messenger of the method channels and the registered plugins. The host owns
// all four for the life of the process.
class HostView {
public:
    virtual ~HostView() = default;
    virtual QWidget* window() const = 0;
    virtual QWidget* view() const = 0;
    virtual BinaryMessenger* messenger() const = 0;
    virtual PluginRegistry* plugins() const = 0;
};

// The library's entry point, resolved by name by the host.
inline constexpr auto EntryPointSymbol = "vaskAppMain";
using EntryPoint = void (*)(HostView* host);

} // namespace engine
