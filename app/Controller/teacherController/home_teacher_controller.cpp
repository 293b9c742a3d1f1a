#include "Controller/teacherController/home_teacher_controller.h"

#include "constants/app_state.h"
#include "engine/async/final_step.h"
#include "services/network_service/envelope.h"
#include "services/network_service/network_service.h"

#include <QDate>
#include <QSet>

#include <stdexcept>

using envelope::dataOf;
using envelope::succeeded;

namespace {

static_assert(QTypeTraits::has_operator_equal_v<models::home_teacher::HomeTeacher>);
static_assert(QTypeTraits::has_operator_equal_v<models::all_course::AllCourse>);
static_assert(QTypeTraits::has_operator_equal_v<models::all_active_course::AllActiveCourse>);

int thisYear() {
    return QDate::currentDate().year();
}

QString homePath(int year) {
    return QStringLiteral("teacher/home?year=") + QString::number(year);
}

QString pagePath(const QString& route, int page) {
    return route + QStringLiteral("?limit=") + QString::number(HomeTeacherController::pageSize) +
           QStringLiteral("&offset=") + QString::number(page);
}

// The rows of `arrived` whose id is not among `held` yet (a row the server moved between pages
// would show twice otherwise).
template <typename Row> void appendNew(QList<Row>& held, const QList<Row>& arrived) {
    QSet<qint64> ids;
    for (const Row& row : held)
        if (row.id)
            ids.insert(*row.id);
    for (const Row& row : arrived) {
        if (row.id && ids.contains(*row.id))
            continue;
        if (row.id)
            ids.insert(*row.id);
        held.append(row);
    }
}

// A page's "data" with its list and its total, or nothing: a half page changes nothing held.
bool wholePage(const ApiResponse& reply, QStringView list, QStringView total) {
    const models::JsonValue& data = dataOf(reply);
    const models::JsonValue* rows = data.member(list);
    const models::JsonValue* count = data.member(total);
    return rows && rows->isArray() && count && count->isNumber();
}

} // namespace

HomeTeacherController::HomeTeacherController()
    : year(thisYear()) {}

HomeTeacherController::~HomeTeacherController() = default;

QCoro::Task<> HomeTeacherController::getHome() {
    auto self = shared_from_this();
    isLoading = true;
    isLoadingChart = true;
    if (!homeData.value().stories)
        isLoadingStories = true;
    const int asked = thisYear();
    const quint64 ticket = ++m_homeTicket;
    const quint64 homeTicket = ++m_fullHomeTicket;
    {
        // A load overtaken by a later one leaves the flags to that one.
        const auto ending = engine::finalStep([this, ticket, homeTicket] {
            if (homeTicket == m_fullHomeTicket) {
                isLoading = false;
                isLoadingStories = false;
            }
            if (ticket == m_homeTicket)
                isLoadingChart = false;
            update();
        });
        auto request = network.getwithToken(homePath(asked));
        const ApiResponse reply = co_await request;
        if (!reply || ticket != m_homeTicket)
            co_return;
        if (!succeeded(reply))
            co_return; // the REST client has said why
        if (!dataOf(reply).isObject())
            throw std::runtime_error("the teacher home came without its data");
        homeData = models::home_teacher::HomeTeacher::fromJson(dataOf(reply));
        year = asked;
        if (homeData.value().notificationCount)
            notificationCount = int(*homeData.value().notificationCount);
    }
}

QCoro::Task<> HomeTeacherController::getChart(int wanted) {
    auto self = shared_from_this();
    isLoadingChart = true;
    const quint64 ticket = ++m_homeTicket;
    {
        const auto ending = engine::finalStep([this, ticket] {
            if (ticket == m_homeTicket)
                isLoadingChart = false;
            update();
        });
        auto request = network.getwithToken(homePath(wanted));
        const ApiResponse reply = co_await request;
        if (!reply || ticket != m_homeTicket)
            co_return;
        if (!succeeded(reply))
            co_return;
        if (!dataOf(reply).isObject())
            throw std::runtime_error("the teacher's chart came without its data");
        homeData = models::home_teacher::HomeTeacher::fromJson(dataOf(reply));
        year = wanted;
    }
}

QCoro::Task<> HomeTeacherController::loadPage(ListPaging& list, int page, PageApply apply) {
    auto self = shared_from_this();
    const bool further = page > 0;
    std::optional<engine::InFlight::Scope> alone;
    if (further) {
        alone = list.further.enter();
        if (!alone)
            co_return;
    }
    const quint64 generation = further ? list.generation : ++list.generation;
    QProperty<bool>& flag = further ? isLoadingMore : isLoading;
    flag = true;
    {
        const auto ending = engine::finalStep([this, &flag] {
            flag = false;
            update();
        });
        auto request = network.getwithToken(pagePath(list.route, page));
        const ApiResponse reply = co_await request;
        if (!reply || generation != list.generation)
            co_return;
        if (!succeeded(reply))
            co_return;
        if (!wholePage(reply, list.rowsKey, list.totalKey))
            throw std::runtime_error("a page of " + list.route.toStdString() +
                                     " came without its list or total");
        // A later page only right after the one before it; the counter moves once a page is in.
        if (further && page != list.pagesLoaded->value())
            co_return;
        apply(dataOf(reply), further);
        *list.pagesLoaded = page + 1;
    }
}

namespace {

// Page 0 replaces the held list; a later one appends its new rows and keeps the first page's total.
template <typename Record, typename Row>
void takePage(QProperty<Record>& held, std::optional<QList<Row>> Record::*rows, const Record& arrived,
              bool further) {
    if (!further) {
        held = arrived;
        return;
    }
    Record merged = held.value();
    QList<Row> all = (merged.*rows).value_or(QList<Row>());
    appendNew(all, (arrived.*rows).value_or(QList<Row>()));
    merged.*rows = all;
    held = merged;
}

} // namespace

QCoro::Task<> HomeTeacherController::getCourses(int page) {
    return loadPage(m_courses, page, [this](const models::JsonValue& data, bool further) {
        takePage(allCourses, &models::all_course::AllCourse::courses,
                 models::all_course::AllCourse::fromJson(data), further);
    });
}

QCoro::Task<> HomeTeacherController::getActiveCourses(int page) {
    return loadPage(m_activeClasses, page, [this](const models::JsonValue& data, bool further) {
        takePage(allActiveCourses, &models::all_active_course::AllActiveCourse::activeClasses,
                 models::all_active_course::AllActiveCourse::fromJson(data), further);
    });
}

bool HomeTeacherController::hasActivity() const {
    const std::optional<qint64>& semesters = homeData.value().activeSemesters;
    return !semesters || *semesters > 0;
}

bool HomeTeacherController::hasMoreCourses() const {
    const models::all_course::AllCourse& list = allCourses.value();
    return list.courses.value_or(QList<models::courses::Courses>()).size() < list.totalCourses.value_or(0);
}

bool HomeTeacherController::hasMoreActiveClasses() const {
    const models::all_active_course::AllActiveCourse& list = allActiveCourses.value();
    return list.activeClasses.value_or(QList<models::home_teacher::ActiveClass>()).size() <
           list.total.value_or(0);
}

std::optional<bool> HomeTeacherController::getNextStory(const models::home::Storys& story) {
    const QList<models::home::Storys> stories =
        homeData.value().stories.value_or(QList<models::home::Storys>());
    if (!stories.isEmpty() && story.url == stories.last().url)
        return false;
    const qsizetype at = stories.indexOf(story);
    if (at < 0)
        return std::nullopt;
    currentStory = stories.at(at + 1);
    update();
    return true;
}

std::optional<bool> HomeTeacherController::getPrevStory(const models::home::Storys& story) {
    const QList<models::home::Storys> stories =
        homeData.value().stories.value_or(QList<models::home::Storys>());
    if (!stories.isEmpty() && story.url == stories.first().url) {
        currentStory = story;
        return false;
    }
    const qsizetype at = stories.lastIndexOf(story);
    if (at < 0)
        return std::nullopt;
    currentStory = stories.at(at - 1);
    update();
    return true;
}

void HomeTeacherController::updateVisibleCourse(qint64 courseId) {
    models::all_course::AllCourse held = allCourses.value();
    if (held.courses)
        for (models::courses::Courses& course : *held.courses)
            if (course.id == courseId)
                course.active = !course.active.value_or(false);
    allCourses = held;
    update();
}

void HomeTeacherController::deleteCousre(qint64 courseId) {
    models::all_course::AllCourse held = allCourses.value();
    if (held.courses)
        held.courses->removeIf(
            [courseId](const models::courses::Courses& course) { return course.id == courseId; });
    allCourses = held;
    update();
}
