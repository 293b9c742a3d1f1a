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

constexpr int pageSize = 25;

// The server counts "offset" in pages, not in entries.
QString listPath(const QString& route, int page) {
    return route + u'?' + HomeController::levelQuery() + QStringLiteral("&limit=") +
           QString::number(pageSize) + QStringLiteral("&offset=") + QString::number(page);
}

bool moreCourses(const models::all_courses::AllCourses& list, qsizetype lastPageSize) {
    if (list.totalCourses)
        return list.courses.size() < *list.totalCourses;
    return lastPageSize > 0;
}

} // namespace

bool CourseController::PagedList::begin(bool further) {
    if (further && (firstPending || morePending))
        return false;
    if (further) {
        morePending = true;
    } else {
        ++generation;
        firstPending = true;
        morePending = false;
    }
    return true;
}

void CourseController::PagedList::settle(quint64 sent, bool further) {
    if (sent != generation)
        return;
    if (further)
        morePending = false;
    else
        firstPending = false;
}

void CourseController::finishPage(bool visible, bool further) {
    endedLoad(visible, further);
    engine::hideBusy();
}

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
        m_loadsRunning = qMax(0, m_loadsRunning - 1);
        courseListLoading = m_loadsRunning > 0;
    }
    if (further) {
        m_furtherRunning = qMax(0, m_furtherRunning - 1);
        loadingMore = m_furtherRunning > 0;
    }
}

QCoro::Task<> CourseController::getCourses(int page, bool fromfav) {
    auto self = shared_from_this();
    PagedList& list = m_courseList;
    const bool further = page > 0;
    // One further page at a time, and none before the first page of these levels is in.
    if (!list.begin(further))
        co_return;
    if (!further) {
        coursePagesLoaded = 0;
        hasMoreCourses = true;
    }
    const quint64 generation = list.generation;
    const bool visible = !fromfav;
    beganLoad(visible, further);
    courseListError = QString();
    std::exception_ptr error;
    QString failure;
    try {
        auto request = network.getwithToken(listPath(QStringLiteral("courses"), page));
        const ApiResponse reply = co_await request;
        failure = failureOf(reply);
        if (succeeded(reply) && generation == list.generation) {
            auto arrived = models::all_courses::AllCourses::fromJson(dataOf(reply));
            if (!further) {
                hasMoreCourses = moreCourses(arrived, arrived.courses.size());
                allCourses = std::move(arrived);
                coursePagesLoaded = 1;
            } else {
                models::all_courses::AllCourses held = allCourses.value();
                held.courses.append(arrived.courses);
                hasMoreCourses = moreCourses(held, arrived.courses.size());
                allCourses = std::move(held);
                coursePagesLoaded = page + 1;
            }
        }
    } catch (const std::exception& e) {
        error = std::current_exception();
        qWarning().noquote() << "course list load failed:" << e.what();
    }
    // A page of levels left behind says nothing of the list shown now.
    if (generation == list.generation)
        courseListError = error ? failureMessage(error) : failure;
    list.settle(generation, further);
    finishPage(visible, further);
}

QCoro::Task<> CourseController::getPackages(int page) {
    auto self = shared_from_this();
    PagedList& list = m_packageList;
    const bool further = page > 0;
    if (!list.begin(further))
        co_return;
    if (!further) {
        packagePagesLoaded = 0;
        // Other levels may have more packages than the last ones had.
        hasMorePackages = true;
    }
    const quint64 generation = list.generation;
    beganLoad(true, further);
    packageListError = QString();
    std::exception_ptr error;
    QString failure;
    try {
        auto request = network.getwithToken(listPath(QStringLiteral("packages"), page));
        const ApiResponse reply = co_await request;
        failure = failureOf(reply);
        if (succeeded(reply) && generation == list.generation) {
            QList<models::home::Package> arrived =
                models::readList<models::home::Package>(dataOf(reply), QStringLiteral("Package"));
            if (!further) {
                packages = std::move(arrived);
                packagePagesLoaded = 1;
            } else {
                if (arrived.isEmpty())
                    hasMorePackages = false;
                QList<models::home::Package> held = packages.value();
                held.append(arrived);
                packages = std::move(held);
                packagePagesLoaded = page + 1;
            }
        }
    } catch (const std::exception& e) {
        error = std::current_exception();
        qWarning().noquote() << "package list load failed:" << e.what();
    }
    if (generation == list.generation)
        packageListError = error ? failureMessage(error) : failure;
    list.settle(generation, further);
    finishPage(true, further);
}
