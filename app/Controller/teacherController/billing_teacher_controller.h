#pragma once

#include "Controller/sending_controller.h"
#include "engine/async/load_step.h"
#include "engine/async/paged_list.h"
#include "models/teacherModels/billing_active_class.h"
#include "models/teacherModels/billing_courses.h"
#include "models/teacherModels/billing_pay_link.h"
#include "models/teacherModels/billing_subscribers.h"

#include <QProperty>
#include <QString>

#include <QCoro/QCoroTask>

// The teacher's income by paid class, by course and by pay link, and the subscribers of one course
// by what they bought; the billing page and the course billing page over it share one instance.
class BillingTeacherController : public SendingController {
    Q_OBJECT

public:
    // Billing lists come ten rows a page; "offset" is the page number.
    static constexpr int pageSize = 10;

    enum class Income { ActiveClasses, Courses, PayLinks };
    enum class Bought { Course, SubCourse, Service, Lecture };
    static constexpr Bought everyBought[] = {Bought::Course, Bought::SubCourse, Bought::Service,
                                             Bought::Lecture};

    BillingTeacherController();
    ~BillingTeacherController() override;

    QProperty<models::billing_active_class::BillingActiveClass> billingActiveClass;
    QProperty<models::billing_courses::BillingCourses> billingCourses;
    QProperty<models::BillingPayLink> billingPayLink;
    QProperty<models::BillingSubscribers> courseSubscribers;
    QProperty<models::BillingSubscribers> subCourseSubscribers;
    QProperty<models::BillingSubscribers> serviceSubscribers;
    QProperty<models::BillingSubscribers> lectureSubscribers;
    // A later page of some list is on its way.
    QProperty<bool> isLoadingMore{false};

    // The first pages of the three income lists, one after the other; the first that does not come
    // stops the rest and says why. False then; nothing is thrown.
    [[nodiscard]] QCoro::Task<bool> loadIncome();
    engine::LoadStep incomeLoad;
    // The next page of an income list, while the server holds more rows than the list (one at a time).
    [[nodiscard]] QCoro::Task<bool> loadMoreIncome(Income list);
    bool hasMoreIncome(Income list) const;

    // The first pages of the four subscriber lists of `courseId`, as loadIncome.
    [[nodiscard]] QCoro::Task<bool> loadSubscribers(qint64 courseId);
    engine::LoadStep subscribersLoad;
    [[nodiscard]] QCoro::Task<bool> loadMoreSubscribers(Bought kind);
    bool hasMoreSubscribers(Bought kind) const;

    // The server's code of a kind of purchase ("Course", "SubCourse", "Service", "ClassCourse").
    static QString codeOf(Bought kind);
    QProperty<models::BillingSubscribers>& subscribersOf(Bought kind);

private:
    struct Outcome {
        bool taken = false;
        QString failure;
    };
    template <class Record, class Row>
    [[nodiscard]] QCoro::Task<Outcome> loadPage(QString path, QString rowsKey, QProperty<Record>& held,
                                                QList<Row> Record::*rows, engine::PagedList<Row>& pages,
                                                bool further);
    [[nodiscard]] QCoro::Task<Outcome> incomePage(Income list, bool further);
    [[nodiscard]] QCoro::Task<Outcome> subscribersPage(Bought kind, bool further);
    engine::PagedList<models::Subscriber>& subscriberPages(Bought kind);

    engine::PagedList<models::billing_active_class::ActiveClass> m_activeClassPages{pageSize};
    engine::PagedList<models::billing_courses::Course> m_coursePages{pageSize};
    engine::PagedList<models::PayLink> m_payLinkPages{pageSize};
    engine::PagedList<models::Subscriber> m_subscriberPages[4] = {
        engine::PagedList<models::Subscriber>{pageSize}, engine::PagedList<models::Subscriber>{pageSize},
        engine::PagedList<models::Subscriber>{pageSize}, engine::PagedList<models::Subscriber>{pageSize}};
    // The course whose subscribers are held.
    qint64 m_courseId = 0;
    int m_morePages = 0;
};
