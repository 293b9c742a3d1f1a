/*
 * Loads the course and package lists page by page and merges each reply into the list already
 * held. Both loaders follow one path: a page tracker admits the ask or turns it down, the loading
 * flags go up, the reply is offered to the tracker, and the error text is set before the ask is
 * settled and the flags come down. Other loads can start during the wait for the network, which is
 * why the tracker is consulted again once the reply is in.
 */
#include "Controller/course_controller.h"

#include "Controller/home_controller.h"
#include "engine/overlay/overlays.h"
#include "models/read_rules.h"
#include "services/network_service/api_exception.h"
#include "services/network_service/envelope.h"
#include "services/network_service/network_service.h"

#include <exception>

using envelope::dataOf;
using envelope::failureOf;
using envelope::succeeded;

namespace {

// The server counts "offset" in pages, not in entries.
QString listPath(const QString& route, int page, int pageSize) {
    // The level query opens the parameter list, so limit and offset can follow with an ampersand.
    // With a page size of 10, page 2 is sent as limit=10 and offset=2, not offset=20.
    return route + u'?' + HomeController::levelQuery() + QStringLiteral("&limit=") +
           QString::number(pageSize) + QStringLiteral("&offset=") + QString::number(page);
}

} // namespace

// Closes what beganLoad opened and needs the same two arguments, otherwise a counter stays up and
// its flag with it. The busy overlay is hidden even for a load that was not visible.
void CourseController::finishPage(bool visible, bool further) {
    endedLoad(visible, further);
    engine::hideBusy();
}

// The two counts are independent: a visible further page raises both, a silent first page neither.
void CourseController::beganLoad(bool visible, bool further) {
    if (visible) {
        ++m_loadsRunning;
        courseListLoading = true;
    }
    if (further) {
        ++m_furtherRunning;
        loadingMore = true;
    }
}

void CourseController::endedLoad(bool visible, bool further) {
    // Courses and packages share the two flags: each stays set while any load of its kind runs.
    if (visible) {
        // With two visible loads running, the first to end takes the count from 2 to 1 and the
        // flag stays set; the second takes it to 0 and clears it. The lower bound of 0 keeps an
        // unmatched end from making the count negative.
        m_loadsRunning = qMax(0, m_loadsRunning - 1);
        courseListLoading = m_loadsRunning > 0;
    }
    if (further) {
        m_furtherRunning = qMax(0, m_furtherRunning - 1);
        loadingMore = m_furtherRunning > 0;
    }
}

// With fromfav set the load runs in full but leaves courseListLoading alone.
QCoro::Task<> CourseController::getCourses(int page, bool fromfav) {
    // Keeps the controller alive while the coroutine is suspended.
    auto self = shared_from_this();
    const bool further = page > 0;
    // One page at a time, and no further one before the first page of these levels is in.
    const std::optional<engine::PageTurns::Ask> asked =
        further ? m_coursePages.further(page) : std::optional(m_coursePages.refresh());
    if (!asked)
        co_return;
    // Only the paging state starts over here; the courses already held stay until a first page is
    // taken.
    if (!further) {
        coursePagesLoaded = 0;
        hasMoreCourses = true;
    }
    const bool visible = !fromfav;
    beganLoad(visible, further);
    courseListError = QString();
    std::exception_ptr error;
    QString failure;
    try {
        auto request = network.getwithToken(listPath(QStringLiteral("courses"), page, listPageSize));
        const ApiResponse reply = co_await request;
        failure = failureOf(reply);
        if (succeeded(reply) && m_coursePages.accepts(*asked)) {
            auto arrived = models::all_courses::AllCourses::fromJson(dataOf(reply));
            // Page 0 brings the whole record; a later one its courses, the first page's total standing.
            models::all_courses::AllCourses held = further ? allCourses.value() : arrived;
            // The property is replaced only if the tracker takes the page, so a reply it turns
            // down leaves the shown list and the page count as they were.
            if (m_coursePages.take(*asked, held.courses, arrived.courses, arrived.totalCourses)) {
                hasMoreCourses = !m_coursePages.atEnd();
                allCourses = std::move(held);
                coursePagesLoaded = m_coursePages.pagesLoaded();
            }
        }
    } catch (const std::exception& e) {
        error = std::current_exception();
        qWarning().noquote() << "course list load failed:" << e.what();
    }
    // A page of levels left behind says nothing of the list shown now.
    if (m_coursePages.isCurrent(*asked))
        courseListError = error ? failureMessage(error) : failure;
    // The catch above lets control fall through, so a load that threw is settled and finished just
    // like one that succeeded.
    m_coursePages.settle(*asked);
    finishPage(visible, further);
}

// Works as getCourses does, with its own tracker and no silent mode. The reply is a plain list
// without a total, hence the nullopt given to take.
QCoro::Task<> CourseController::getPackages(int page) {
    auto self = shared_from_this();
    const bool further = page > 0;
    const std::optional<engine::PageTurns::Ask> asked =
        further ? m_packagePages.further(page) : std::optional(m_packagePages.refresh());
    if (!asked)
        co_return;
    if (!further) {
        packagePagesLoaded = 0;
        // Other levels may have more packages than the last ones had.
        hasMorePackages = true;
    }
    beganLoad(true, further);
    packageListError = QString();
    std::exception_ptr error;
    QString failure;
    try {
        auto request = network.getwithToken(listPath(QStringLiteral("packages"), page, listPageSize));
        const ApiResponse reply = co_await request;
        failure = failureOf(reply);
        if (succeeded(reply) && m_packagePages.accepts(*asked)) {
            const QList<models::home::Package> arrived =
                models::readList<models::home::Package>(dataOf(reply), QStringLiteral("Package"));
            // The held list goes in for page 0 too. Nothing in this method empties it, so
            // replacing or extending it rests with take.
            QList<models::home::Package> held = packages.value();
            if (m_packagePages.take(*asked, held, arrived, std::nullopt)) {
                hasMorePackages = !m_packagePages.atEnd();
                packages = std::move(held);
                packagePagesLoaded = m_packagePages.pagesLoaded();
            }
        }
    } catch (const std::exception& e) {
        error = std::current_exception();
        qWarning().noquote() << "package list load failed:" << e.what();
    }
    if (m_packagePages.isCurrent(*asked))
        packageListError = error ? failureMessage(error) : failure;
    m_packagePages.settle(*asked);
    finishPage(true, further);
}
