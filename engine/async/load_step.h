#pragma once

#include "engine/async/in_flight.h"
#include "engine/async/load_state.h"

#include <QProperty>
#include <QString>

#include <optional>
#include <utility>

namespace engine {

// How one run of a load step shows.
struct LoadStepOptions {
    // The run shows as loading; a quiet one (a reload under what is shown) only clears a failure.
    bool showsLoading = true;
    // A run that succeeds ends the loading; one that leaves it to a later step keeps it.
    bool endsLoading = true;
};

// One kind of load of a controller and the state a page shows of it. Loads are numbered: the one
// asked for last wins, and a reply of an overtaken one changes nothing. One load per key runs at a
// time (loads without a key may overlap). A load in flight is a `Run`, whose end settles `state` however the
// load ends (a return or an exception alike): loaded when it took its reply in, failed with why otherwise.
//
//     auto run = m_detailsLoad.begin(QStringLiteral("course/") + QString::number(id));
//     if (!run)
//         co_return false; // that load runs already
//     const ApiResponse reply = co_await request;
//     if (run->latest() && succeeded(reply)) { field = ...; run->succeed(); }
//     else run->fail(failureOf(reply));
class LoadStep {
public:
    using Options = LoadStepOptions;

    class [[nodiscard]] Run {
    public:
        Run(Run&& other) noexcept
            : m_step(std::exchange(other.m_step, nullptr))
            , m_ticket(other.m_ticket)
            , m_flight(std::move(other.m_flight))
            , m_options(other.m_options)
            , m_succeeded(other.m_succeeded)
            , m_failure(std::move(other.m_failure)) {}
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;
        Run& operator=(Run&&) = delete;
        ~Run() { settle(); }

        // No later load of this step was asked for since this one.
        bool latest() const { return m_step && m_ticket == m_step->m_issued; }
        // The reply was taken in.
        void succeed() { m_succeeded = true; }
        // Why the load did not come through, if it ends so (a translation key or the server's text).
        void fail(QString why) {
            m_succeeded = false;
            m_failure = std::move(why);
        }

    private:
        friend class LoadStep;
        Run(LoadStep* step, quint64 ticket, std::optional<InFlight::Scope> flight, Options options)
            : m_step(step)
            , m_ticket(ticket)
            , m_flight(std::move(flight))
            , m_options(options) {}
        void settle() {
            if (!latest())
                return;
            if (!m_succeeded)
                m_step->state = LoadState::failedWith(m_failure);
            else if (m_options.endsLoading)
                m_step->state = LoadState::loaded();
        }

        LoadStep* m_step;
        quint64 m_ticket;
        std::optional<InFlight::Scope> m_flight;
        Options m_options;
        bool m_succeeded = false;
        QString m_failure = QStringLiteral("Something went wrong");
    };

    explicit LoadStep(LoadState initial = {})
        : state(std::move(initial)) {}

    QProperty<LoadState> state;

    // Starts a load. With a `key` (an item's id) nothing starts while a load of that key runs;
    // without one, loads may overlap and the last one asked for wins.
    std::optional<Run> begin(std::optional<QString> key = std::nullopt, Options options = {}) {
        std::optional<InFlight::Scope> flight;
        if (key) {
            flight = m_flights.enter(*key);
            if (!flight)
                return std::nullopt;
        }
        if (options.showsLoading)
            state = LoadState::loading();
        else if (state.value().isFailed())
            state = LoadState{};
        return Run(this, ++m_issued, std::move(flight), options);
    }

    // Awaits the end of the load of `key` running now; ready at once when none runs.
    [[nodiscard]] InFlight::Lowered lowered(const QString& key) { return m_flights.lowered(key); }

private:
    quint64 m_issued = 0;
    InFlightKeys m_flights;
};

} // namespace engine
