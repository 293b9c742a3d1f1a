/*
 * Reads the teacher's billing lists page by page and publishes them as properties that views can
 * watch. Income and subscriber requests both end in one template, which takes a page's turn, sends
 * the request, checks and parses the reply, and merges the rows into the held record. First pages
 * run one after another under a load step, while later pages go singly and show through a shared
 * loading flag. Subscriber pages depend on the course id stored by the latest first load, so that
 * load must come before any request for more.
 */
#include "Controller/teacherController/billing_teacher_controller.h"

#include "engine/async/final_step.h"
#include "models/read_rules.h"
#include "services/network_service/envelope.h"
#include "services/network_service/network_service.h"

#include <QDebug>

using envelope::dataOf;
using envelope::failureOf;
using envelope::succeeded;

namespace {

// The text stops after "offset=" so that the caller can append "%1", which loadPage fills with the
// page number and not a row count: for courses, page 2 becomes
// "teacher/billings/courses?limit=10&offset=2".
QString pagePrefix(QStringView route) {
    return QStringLiteral("teacher/billings/") + route.toString() + QStringLiteral("?limit=") +
           QString::number(BillingTeacherController::pageSize) + QStringLiteral("&offset=");
}

constexpr BillingTeacherController::Income everyIncome[] = {BillingTeacherController::Income::ActiveClasses,
                                                            BillingTeacherController::Income::Courses,
                                                            BillingTeacherController::Income::PayLinks};

// The first page of each list of `kinds` in turn, as one run of `step`: the first that does not come
// ends the run with why; a later run of the step overtakes it. `kinds` is a table that outlives the run.
template <class Kinds, class FirstPage>
QCoro::Task<bool> firstPagesOf(engine::LoadStep& step, const Kinds& kinds, FirstPage firstPage) {
    auto run = step.begin();
    for (const auto kind : kinds) {
        auto loading = firstPage(kind);
        const auto outcome = co_await loading;
        // A newer run began during the wait. The load state now belongs to that run, so this one
        // leaves without writing to it.
        if (!run->latest())
            co_return false;
        if (!outcome.taken) {
            // An outcome that is not taken and has no text stands for a page that was not asked
            // for or was dropped as outdated, so there is nothing to tell the user.
            if (!outcome.failure.isEmpty())
                run->fail(outcome.failure);
            co_return false;
        }
    }
    run->succeed();
    co_return true;
}

} // namespace

BillingTeacherController::BillingTeacherController() = default;

BillingTeacherController::~BillingTeacherController() = default;

template <class Record, class Row>
QCoro::Task<BillingTeacherController::Outcome>
BillingTeacherController::loadPage(QString path, QString rowsKey, QProperty<Record>& held,
                                   QList<Row> Record::*rows, engine::PagedList<Row>& pages, bool further) {
    // Holds the controller across the wait below: the guard, the property and the page list passed
    // by reference need it alive.
    auto self = shared_from_this();
    // One page of a list at a time; page 0 starts again and drops what older pages bring.
    const std::optional<engine::PageTurns::Ask> asked =
        further ? pages.further() : std::optional(pages.refresh());
    if (!asked)
        co_return Outcome{};
    // The flag is shared by all lists, so requests are counted. With courses and pay links both
    // loading the count is 2; the first to end leaves 1 and the flag stays up until the second
    // ends.
    if (further && m_morePages++ == 0)
        isLoadingMore = true;
    {
        // Runs on each way out of the block, exceptions included, so the turn is given back and
        // the count cannot stay raised after a failed page.
        const auto ending = engine::finalStep([this, &pages, further, at = *asked] {
            pages.settle(at);
            if (further && --m_morePages == 0)
                isLoadingMore = false;
        });
        auto request = RequestSender::outcomeOf(network.getwithToken(path.arg(asked->page)));
        const RequestSender::Outcome outcome = co_await request;
        if (!outcome.failure.isEmpty())
            co_return Outcome{false, outcome.failure};
        const ApiResponse& reply = outcome.reply;
        // The wait may have outlasted this ask, for example when the list was started again. Its
        // reply is then dropped without a failure text, so it cannot disturb the newer rows.
        if (!pages.isCurrent(*asked))
            co_return Outcome{};
        if (!reply || !succeeded(reply))
            co_return Outcome{false, failureOf(reply)};
        const models::JsonValue& data = dataOf(reply);
        // A reply without the expected array counts as a failure, not as an empty list.
        const models::JsonValue* list = data.member(rowsKey);
        if (!list || !list->isArray())
            co_return Outcome{false, QStringLiteral("Something went wrong")};
        std::optional<Record> read;
        try {
            read = Record::fromJson(data);
        } catch (const models::ReadError& error) {
            // A row the client cannot read: the page stays out rather than half of it.
            qInfo().noquote() << QStringLiteral("a page of ") + path.section(u'?', 0, 0) +
                                     QStringLiteral(" did not read: ") + QString::fromUtf8(error.what());
        }
        if (!read)
            co_return Outcome{false, QStringLiteral("Something went wrong")};
        const Record& arrived = *read;
        // Page 0 replaces the whole record, its total and other fields included. A later page
        // keeps the held record and changes only its rows. The held value is read after the wait,
        // so it is the current one.
        Record merged = asked->page == 0 ? arrived : held.value();
        QList<Row> all = held.value().*rows;
        if (!pages.take(*asked, all, arrived.*rows, arrived.total))
            co_return Outcome{};
        merged.*rows = all;
        // The only write to the property, after every check has passed: a page that fails leaves
        // the earlier rows on show, and watchers see one change.
        held = merged;
        co_return Outcome{true, {}};
    }
}

QCoro::Task<BillingTeacherController::Outcome> BillingTeacherController::incomePage(Income list,
                                                                                    bool further) {
    switch (list) {
    case Income::ActiveClasses:
        return loadPage(pagePrefix(u"active_classes") + QStringLiteral("%1"),
                        QStringLiteral("active_classes"), billingActiveClass,
                        &models::billing_active_class::BillingActiveClass::activeClasses, m_activeClassPages,
                        further);
    case Income::Courses:
        return loadPage(pagePrefix(u"courses") + QStringLiteral("%1"), QStringLiteral("courses"),
                        billingCourses, &models::billing_courses::BillingCourses::courses, m_coursePages,
                        further);
    case Income::PayLinks:
        break;
    }
    return loadPage(pagePrefix(u"pay_links") + QStringLiteral("%1"), QStringLiteral("pay_links"),
                    billingPayLink, &models::BillingPayLink::payLinks, m_payLinkPages, further);
}

QCoro::Task<BillingTeacherController::Outcome> BillingTeacherController::subscribersPage(Bought kind,
                                                                                         bool further) {
    // Only the page number is left as a placeholder, so a Course request for id 7 reads
    // "...?limit=10&offset=%1&type=Course&id=7" until loadPage fills it in.
    const QString path = pagePrefix(u"subscribers") + QStringLiteral("%1&type=") + codeOf(kind) +
                         QStringLiteral("&id=") + QString::number(m_courseId);
    return loadPage(path, QStringLiteral("subscribers"), subscribersOf(kind),
                    &models::BillingSubscribers::subscribers, subscriberPages(kind), further);
}

QCoro::Task<bool> BillingTeacherController::loadIncome() {
    auto self = shared_from_this();
    auto loading =
        firstPagesOf(incomeLoad, everyIncome, [this](Income list) { return incomePage(list, false); });
    const bool loaded = co_await loading;
    co_return loaded;
}

// Returns only whether the page was taken. incomeLoad is left alone, so a failed later page does
// not replace the state of the first pages.
QCoro::Task<bool> BillingTeacherController::loadMoreIncome(Income list) {
    auto self = shared_from_this();
    if (!hasMoreIncome(list))
        co_return false;
    auto loading = incomePage(list, true);
    const Outcome outcome = co_await loading;
    co_return outcome.taken;
}

// The three lists hold different row types, so each is viewed through the common PageTurns base.
// The answer is false until a first page is in, which keeps a later page from being asked before
// page 0.
bool BillingTeacherController::hasMoreIncome(Income list) const {
    const engine::PageTurns& pages =
        list == Income::ActiveClasses ? static_cast<const engine::PageTurns&>(m_activeClassPages)
        : list == Income::Courses     ? static_cast<const engine::PageTurns&>(m_coursePages)
                                      : static_cast<const engine::PageTurns&>(m_payLinkPages);
    return pages.pagesLoaded() > 0 && !pages.atEnd() && !pages.pending();
}

QCoro::Task<bool> BillingTeacherController::loadSubscribers(qint64 courseId) {
    auto self = shared_from_this();
    // Stored before the first request because subscribersPage reads it while building each path,
    // and later pages of the same course read it again.
    m_courseId = courseId;
    auto loading = firstPagesOf(subscribersLoad, everyBought,
                                [this](Bought kind) { return subscribersPage(kind, false); });
    const bool loaded = co_await loading;
    co_return loaded;
}

QCoro::Task<bool> BillingTeacherController::loadMoreSubscribers(Bought kind) {
    auto self = shared_from_this();
    if (!hasMoreSubscribers(kind))
        co_return false;
    auto loading = subscribersPage(kind, true);
    const Outcome outcome = co_await loading;
    co_return outcome.taken;
}

bool BillingTeacherController::hasMoreSubscribers(Bought kind) const {
    // The enumerator's value is the index, so Bought must keep counting from 0 and stay within the
    // four entries of the array.
    const engine::PageTurns& pages = m_subscriberPages[int(kind)];
    return pages.pagesLoaded() > 0 && !pages.atEnd() && !pages.pending();
}

QString BillingTeacherController::codeOf(Bought kind) {
    switch (kind) {
    case Bought::Course:
        return QStringLiteral("Course");
    case Bought::SubCourse:
        return QStringLiteral("SubCourse");
    case Bought::Service:
        return QStringLiteral("Service");
    case Bought::Lecture:
        break;
    }
    return QStringLiteral("ClassCourse");
}

QProperty<models::BillingSubscribers>& BillingTeacherController::subscribersOf(Bought kind) {
    switch (kind) {
    case Bought::Course:
        return courseSubscribers;
    case Bought::SubCourse:
        return subCourseSubscribers;
    case Bought::Service:
        return serviceSubscribers;
    case Bought::Lecture:
        break;
    }
    return lectureSubscribers;
}

engine::PagedList<models::Subscriber>& BillingTeacherController::subscriberPages(Bought kind) {
    return m_subscriberPages[int(kind)];
}
