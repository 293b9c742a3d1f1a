#pragma once

class QWidget;

namespace engine {
class PluginRegistry;
}

namespace runner {

// Registers the platform plugins, one each, in the order the library expects them.
void registerGeneratedPlugins(engine::PluginRegistry& registry, QWidget* window);

} // namespace runner
