/*
 * Loads the teacher's home record and two paged lists, and keeps the results in properties that
 * bindings can follow. getHome and getChart both replace homeData, so they draw on one ticket
 * counter and only the latest of them may write. getCourses and getActiveCourses give loadPage a
 * route description and a callback; loadPage makes the request and checks the reply, then the
 * callback merges the rows through takePage. The story and course methods at the end work on data
 * already held and send nothing. Each loading coroutine holds a shared pointer to the controller,
 * so it outlives the wait.
 */
#include "Controller/teacherController/home_teacher_controller.h"

#include "constants/app_state.h"
#include "engine/async/final_step.h"
#include "services/network_service/envelope.h"
#include "services/network_service/network_service.h"

#include <QDate>
#include <QDebug>
#include <QSet>

#include <stdexcept>

using envelope::dataOf;
using envelope::succeeded;

namespace {

// QProperty skips the change notification when a new value equals the old one, but only for types
// with an operator==. Without it, a reload that brings identical data would still notify the
// bindings, so a record that loses its comparison stops the build here.
static_assert(QTypeTraits::has_operator_equal_v<models::home_teacher::HomeTeacher>);
static_assert(QTypeTraits::has_operator_equal_v<models::all_course::AllCourse>);
static_assert(QTypeTraits::has_operator_equal_v<models::all_active_course::AllActiveCourse>);

int thisYear() {
    return QDate::currentDate().year();
}

QString homePath(int year) {
    return QStringLiteral("teacher/home?year=") + QString::number(year);
}

// The offset counts pages, not rows: page 2 of the courses gives
// "teacher/courses?limit=25&offset=2", not an offset of 50.
QString pagePath(const QString& route, int page) {
    return route + QStringLiteral("?limit=") + QString::number(HomeTeacherController::pageSize) +
           QStringLiteral("&offset=") + QString::number(page);
}

// A page's "data" with its list and its total, or nothing: a half page changes nothing held.
bool wholePage(const ApiResponse& reply, QStringView list, QStringView total) {
    const models::JsonValue& data = dataOf(reply);
    const models::JsonValue* rows = data.member(list);
    const models::JsonValue* count = data.member(total);
    // An empty array with a total of 0 is still a whole page; a missing key or a value of another
    // kind is not.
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
    // Read once before the wait, so the year asked for and the year stored below agree even if the
    // calendar year turns in between.
    const int asked = thisYear();
    // Two tickets, because getChart advances only the first. If a chart load starts while this one
    // waits, homeTicket still matches and isLoading is lowered, but ticket no longer does: this
    // reply is dropped and isLoadingChart stays up for the chart load.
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
        });
        auto request = network.getwithToken(homePath(asked));
        const ApiResponse reply = co_await request;
        if (!reply || ticket != m_homeTicket)
            co_return;
        if (!succeeded(reply))
            co_return; // the REST client has said why
        // Checked before homeData is assigned, so a success reply without an object throws with
        // the old record and year still in place.
        if (!dataOf(reply).isObject())
            throw std::runtime_error("the teacher home came without its data");
        homeData = models::home_teacher::HomeTeacher::fromJson(dataOf(reply));
        year = asked;
        // A record that carries no count leaves the earlier one standing; getChart does not touch
        // the count.
        if (homeData.value().notificationCount)
            notificationCount = int(*homeData.value().notificationCount);
    }
}

// Replaces the whole of homeData, stories included, not just the chart's figures. The ticket comes
// from the counter getHome also uses, so the later call of the two wins whichever reply arrives
// first.
QCoro::Task<> HomeTeacherController::getChart(int wanted) {
    auto self = shared_from_this();
    isLoadingChart = true;
    const quint64 ticket = ++m_homeTicket;
    {
        const auto ending = engine::finalStep([this, ticket] {
            if (ticket == m_homeTicket)
                isLoadingChart = false;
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

// `list` and the flag below refer to members of this controller, which `self` keeps valid across
// the wait. `apply` is taken by value so that the callback lives on in the coroutine after
// getCourses or getActiveCourses has returned.
QCoro::Task<> HomeTeacherController::loadPage(ListPaging& list, int page, PageApply apply) {
    auto self = shared_from_this();
    const bool further = page > 0;
    // One page of a list at a time; page 0 starts again and drops what older pages bring.
    const std::optional<engine::PageTurns::Ask> asked =
        further ? list.turns->further(page) : std::optional(list.turns->refresh());
    if (!asked)
        co_return;
    // Chosen and raised only after the ask was granted, so a refused further page leaves both
    // flags as they were.
    QProperty<bool>& flag = further ? isLoadingMore : isLoading;
    flag = true;
    {
        const auto ending = engine::finalStep([&flag, &list, at = *asked] {
            list.turns->settle(at);
            flag = false;
        });
        auto request = RequestSender::outcomeOf(network.getwithToken(pagePath(list.route, page)));
        const RequestSender::Outcome outcome = co_await request;
        const ApiResponse& reply = outcome.reply;
        if (!outcome.failure.isEmpty()) {
            // The REST client has shown why; the list stays as it is.
            qInfo().noquote() << list.route + QStringLiteral(" did not load: ") + outcome.failure;
            co_return;
        }
        if (!reply || !list.turns->accepts(*asked))
            co_return;
        if (!wholePage(reply, list.rowsKey, list.totalKey)) {
            qInfo().noquote() << QStringLiteral("a page of ") + list.route +
                                     QStringLiteral(" came without its list or total");
            co_return;
        }
        // The counter moves once a page is in.
        if (apply(dataOf(reply), *asked))
            *list.pagesLoaded = list.turns->pagesLoaded();
    }
}

namespace {

// Page 0 replaces the held list; a later one appends its new rows and keeps the first page's total.
template <typename Record, typename Row>
bool takePage(QProperty<Record>& held, std::optional<QList<Row>> Record::*rows,
              std::optional<qint64> Record::*total, engine::PagedList<Row>& pages,
              const engine::PageTurns::Ask& asked, const Record& arrived) {
    // For a later page the copy starts from the held record, which is how the first total
    // survives: with 25 of 60 rows held, page 1 adds its rows and the total stays 60 whatever this
    // reply says.
    Record merged = asked.page == 0 ? arrived : held.value();
    QList<Row> all = (held.value().*rows).value_or(QList<Row>());
    // The pager works on the local list; when it declines, nothing has been assigned and the held
    // record is unchanged.
    if (!pages.take(asked, all, (arrived.*rows).value_or(QList<Row>()), arrived.*total))
        return false;
    merged.*rows = all;
    // A single assignment publishes rows and total together, so a binding does not see new rows
    // beside an old total.
    held = merged;
    return true;
}

} // namespace

QCoro::Task<> HomeTeacherController::getCourses(int page) {
    return loadPage(m_courses, page,
                    [this](const models::JsonValue& data, const engine::PageTurns::Ask& asked) {
                        // The member pointers name the record's row and total fields, which lets
                        // both lists share one merge.
                        return takePage(allCourses, &models::all_course::AllCourse::courses,
                                        &models::all_course::AllCourse::totalCourses, m_coursePages, asked,
                                        models::all_course::AllCourse::fromJson(data));
                    });
}

QCoro::Task<> HomeTeacherController::getActiveCourses(int page) {
    return loadPage(
        m_activeClasses, page, [this](const models::JsonValue& data, const engine::PageTurns::Ask& asked) {
            return takePage(allActiveCourses, &models::all_active_course::AllActiveCourse::activeClasses,
                            &models::all_active_course::AllActiveCourse::total, m_activeClassPages, asked,
                            models::all_active_course::AllActiveCourse::fromJson(data));
        });
}

bool HomeTeacherController::hasActivity() const {
    const std::optional<qint64>& semesters = homeData.value().activeSemesters;
    return !semesters || *semesters > 0;
}

// Both tests must hold: 25 rows of a total of 60 means more, unless the pager has reached its end.
// Before the first load both counts fall back to 0, and 0 < 0 gives false.
bool HomeTeacherController::hasMoreCourses() const {
    const models::all_course::AllCourse& list = allCourses.value();
    return !m_coursePages.atEnd() &&
           list.courses.value_or(QList<models::courses::Courses>()).size() < list.totalCourses.value_or(0);
}

bool HomeTeacherController::hasMoreActiveClasses() const {
    const models::all_active_course::AllActiveCourse& list = allActiveCourses.value();
    return !m_activeClassPages.atEnd() &&
           list.activeClasses.value_or(QList<models::home_teacher::ActiveClass>()).size() <
               list.total.value_or(0);
}

// The last story is recognised by its url before the lookup, and currentStory then stays as it is.
// With stories A, B and C, passing A finds index 0 and moves to B, while passing C returns false.
std::optional<bool> HomeTeacherController::getNextStory(const models::home::Storys& story) {
    const QList<models::home::Storys> stories =
        homeData.value().stories.value_or(QList<models::home::Storys>());
    if (!stories.isEmpty() && story.url == stories.last().url)
        return false;
    const qsizetype at = stories.indexOf(story);
    if (at < 0)
        return std::nullopt;
    currentStory = stories.at(at + 1);
    return true;
}

// Unlike getNextStory, this sets currentStory even at the edge: passing the first story makes it
// current and returns false.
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
    return true;
}

// An unset flag counts as off, so the first toggle turns it on. The edit is made on a copy and
// assigned once; an id that is not held leaves an equal value and notifies nobody.
void HomeTeacherController::updateVisibleCourse(qint64 courseId) {
    models::all_course::AllCourse held = allCourses.value();
    if (held.courses)
        for (models::courses::Courses& course : *held.courses)
            if (course.id == courseId)
                course.active = !course.active.value_or(false);
    allCourses = held;
}

void HomeTeacherController::deleteCousre(qint64 courseId) {
    models::all_course::AllCourse held = allCourses.value();
    if (held.courses)
        held.courses->removeIf(
            [courseId](const models::courses::Courses& course) { return course.id == courseId; });
    allCourses = held;
}
