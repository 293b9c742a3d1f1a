#pragma once

#include <utility>

namespace engine {

// Runs `step` when its scope ends, by a return or an exception alike: the ending of a load that
// must happen either way (a loading flag lowered, a ticket settled, the busy overlay hidden). The
// exception, if any, goes on to the caller by itself. `step` must not throw.
//
//     isLoading = true;
//     const auto ending = engine::finalStep([this] { isLoading = false; });
//     auto request = network.get(path);
//     const ApiResponse reply = co_await request; // may throw; isLoading is lowered all the same
template <class Step> class [[nodiscard]] FinalStep {
public:
    explicit FinalStep(Step step)
        : m_step(std::move(step)) {}
    FinalStep(const FinalStep&) = delete;
    FinalStep& operator=(const FinalStep&) = delete;
    ~FinalStep() { m_step(); }

private:
    Step m_step;
};

template <class Step> [[nodiscard]] FinalStep<Step> finalStep(Step step) {
    return FinalStep<Step>(std::move(step));
}

} // namespace engine
