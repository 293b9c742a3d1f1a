#pragma once

#include <QString>

namespace engine {

// What a page shows of one load: nothing asked yet, on its way, failed (with why, and the page's
// failure view offers a retry), or in. Held in a QProperty, so the page's view follows it.
struct LoadState {
    enum class Phase { Idle, Loading, Failed, Loaded };
    Phase phase = Phase::Idle;
    // A translation key or the server's own message, while failed.
    QString failure;

    static LoadState loading() { return {Phase::Loading, {}}; }
    static LoadState loaded() { return {Phase::Loaded, {}}; }
    static LoadState failedWith(QString why) { return {Phase::Failed, std::move(why)}; }

    bool isLoading() const { return phase == Phase::Loading; }
    bool isFailed() const { return phase == Phase::Failed; }
    bool isLoaded() const { return phase == Phase::Loaded; }

    bool operator==(const LoadState&) const = default;
};

} // namespace engine
