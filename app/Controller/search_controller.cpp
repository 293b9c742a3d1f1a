/*
 * Runs the student and the teacher search on one shared query text. Both number their requests,
 * await the reply and let a late reply to an older query fall away, but they treat the old result
 * differently: the student search empties it at the start, the teacher search replaces it only
 * when a new one was read. Pages that cannot await a search go through startSearch, which ends its
 * exceptions in the log.
 */
#include "Controller/search_controller.h"

#include "constants/app_state.h"
#include "engine/async/final_step.h"
#include "services/network_service/api_path.h"
#include "services/network_service/envelope.h"
#include "services/network_service/network_service.h"

#include <QDebug>

#include <exception>

using envelope::dataOf;
using envelope::succeeded;

namespace {

// A level without an id is sent as 0, so the three category parameters are present in every
// student search.
QString idText(const models::SelectedSections& level) {
    return QString::number(level.id.value_or(0));
}

} // namespace

SearchController::SearchController() = default;

SearchController::~SearchController() = default;

QString SearchController::searchPath(const QString& key) {
    return withQuery(QStringLiteral("home_search"),
                     {{QStringLiteral("key"), key},
                      {QStringLiteral("first_category_id"), idText(sectionData)},
                      {QStringLiteral("second_category_id"), idText(unvData)},
                      {QStringLiteral("third_category_id"), idText(subjectData)}});
}

QString SearchController::teacherSearchPath(const QString& key) {
    return withQuery(QStringLiteral("teacher/home_search"), {{QStringLiteral("key"), key}});
}

QCoro::Task<> SearchController::getSearchResult() {
    // Keeps the controller alive across the await, since the code after it still writes members.
    auto self = shared_from_this();
    isLoading = true;
    result = std::nullopt;
    const quint64 ticket = ++m_issued;
    // Declared before the final step: locals are destroyed in reverse order, and the step still
    // moves from this one.
    std::optional<models::search::Search> found;
    // The newest search settles the result, found or not.
    const auto ending = engine::finalStep([this, ticket, &found] {
        // With searches 1 and 2 running, a reply to 2 sets m_settled to 2; when 1 ends later, 1 >
        // 2 is false and its result is dropped.
        if (ticket > m_settled) {
            m_settled = ticket;
            result = std::move(found);
            isLoading = false;
        }
    });
    auto request = network.getwithToken(searchPath(searchField.value()));
    const ApiResponse reply = co_await request;
    if (reply && succeeded(reply))
        found = models::search::Search::fromJson(dataOf(reply));
}

QCoro::Task<> SearchController::getTeacherSearchResult() {
    auto self = shared_from_this();
    ++m_teacherRunning;
    teacherLoading = true;
    const quint64 ticket = ++m_teacherIssued;
    {
        // Runs on failure too, so the count falls for each search that started and the loading
        // flag clears only when the last of them has ended.
        const auto ending = engine::finalStep([this, ticket] {
            m_teacherSettled = qMax(m_teacherSettled, ticket);
            if (--m_teacherRunning == 0)
                teacherLoading = false;
        });
        auto request = network.getwithToken(teacherSearchPath(searchField.value()));
        const ApiResponse reply = co_await request;
        if (reply && succeeded(reply)) {
            models::search_teacher::SearchTeacher found =
                models::search_teacher::SearchTeacher::fromJson(dataOf(reply));
            // Compared before the final step raises m_teacherSettled to this ticket; the other way
            // round a search would reject its own reply.
            if (ticket > m_teacherSettled)
                teacherResult = std::move(found);
        }
    }
}

// The by-value pointer lives in the coroutine frame and so holds the controller until the search
// has ended.
[[nodiscard]] QCoro::Task<> startSearch(std::shared_ptr<SearchController> controller, bool teacher) {
    try {
        auto searching = teacher ? controller->getTeacherSearchResult() : controller->getSearchResult();
        co_await searching;
    } catch (const std::exception& e) {
        qWarning().noquote() << QStringLiteral("search failed: ") + QString::fromUtf8(e.what());
    } catch (...) {
        // Nobody awaits this task: whatever a search raises ends here, never in the event loop.
        qWarning().noquote() << QStringLiteral("search failed");
    }
}
