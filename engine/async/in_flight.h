#pragma once

#include <QProperty>
#include <QString>

#include <coroutine>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

// The in-flight flag of one request operation: while it is raised a second call sends nothing.
// The scope that raised it lowers it when it ends, on success, failure or exception alike; it
// may outlive the flag's owner (a page closed while its request runs) without harm.
//
//     auto flight = m_login.enter();
//     if (!flight)
//         co_return false; // already running
//
// A second caller that needs the running operation's outcome rather than nothing awaits its end:
//
//     auto running = m_check.lowered();
//     co_await running; // on a later turn after the scope lowered the flag
class InFlight {
    struct State {
        QProperty<bool> running{false};
        std::vector<std::coroutine_handle<>> waiting;
    };
    // Resumes those waiting on a later turn, so the operation that ends finishes its own steps first.
    static void wake(std::vector<std::coroutine_handle<>> waiting);

public:
    class Scope {
    public:
        Scope(Scope&& other) noexcept = default;
        Scope& operator=(Scope&& other) noexcept {
            lower();
            m_state = std::move(other.m_state);
            return *this;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope() { lower(); }

    private:
        friend class InFlight;
        explicit Scope(std::shared_ptr<State> state)
            : m_state(std::move(state)) {}
        void lower() {
            if (m_state) {
                m_state->running = false;
                wake(std::exchange(m_state->waiting, {}));
            }
            m_state.reset();
        }
        std::shared_ptr<State> m_state;
    };

    // Raises the flag; nothing when it is raised already.
    std::optional<Scope> enter() {
        if (m_state->running.value())
            return std::nullopt;
        m_state->running = true;
        return Scope(m_state);
    }

    bool running() const { return m_state->running.value(); }

    // Awaits the end of the operation running now; ready at once when none runs.
    class Lowered {
    public:
        bool await_ready() const noexcept { return !m_state->running.value(); }
        void await_suspend(std::coroutine_handle<> waiter) { m_state->waiting.push_back(waiter); }
        void await_resume() const noexcept {}

    private:
        friend class InFlight;
        explicit Lowered(std::shared_ptr<State> state)
            : m_state(std::move(state)) {}
        std::shared_ptr<State> m_state;
    };
    [[nodiscard]] Lowered lowered() const { return Lowered(m_state); }

    // For pages that disable their button while it runs.
    QBindable<bool> bindableRunning() { return QBindable<bool>(&m_state->running); }

private:
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// One in-flight flag per key: the same operation on different items may run side by side, the same
// one on one item only once.
class InFlightKeys {
public:
    std::optional<InFlight::Scope> enter(const QString& key) { return m_flights[key].enter(); }
    bool running(const QString& key) const {
        const auto found = m_flights.find(key);
        return found != m_flights.end() && found->second.running();
    }
    [[nodiscard]] InFlight::Lowered lowered(const QString& key) { return m_flights[key].lowered(); }
    // The flag of `key` to observe, made lowered when that operation has not run yet.
    QBindable<bool> bindableRunning(const QString& key) { return m_flights[key].bindableRunning(); }

private:
    std::map<QString, InFlight> m_flights;
};

} // namespace engine
