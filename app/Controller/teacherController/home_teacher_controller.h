#pragma once

#include "Controller/sending_controller.h"
#include "engine/async/in_flight.h"
#include "engine/async/paged_list.h"
#include "models/home.h"
#include "models/teacherModels/all_active_course.h"
#include "models/teacherModels/all_course.h"
#include "models/teacherModels/home_teacher.h"

#include <QProperty>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// The teacher's side after sign-in: the home record (a year's income, stories, the strips of courses
// and paid classes), the two paged full lists behind the see-all list, and the story viewer's cursor.
class HomeTeacherController : public SendingController {
    Q_OBJECT

public:
    HomeTeacherController();
    ~HomeTeacherController() override;

    // Lists are paged 25 at a time; "offset" is the page number.
    static constexpr int pageSize = 25;

    QProperty<bool> isLoading{true};
    QProperty<bool> isLoadingMore{false};
    QProperty<bool> isLoadingChart{true};
    QProperty<bool> isLoadingStories{true};
    QProperty<models::home_teacher::HomeTeacher> homeData;
    // The year whose income homeData holds: it moves with the data, so a failed step leaves the year
    // that is shown.
    QProperty<int> year;
    QProperty<models::all_course::AllCourse> allCourses;
    QProperty<models::all_active_course::AllActiveCourse> allActiveCourses;
    // Pages of each list that arrived since its last first page; the next page to ask for.
    QProperty<int> coursePagesLoaded{0};
    QProperty<int> activeClassPagesLoaded{0};
    QProperty<models::home::Storys> currentStory;

    // The home of the current year (every refresh starts there again), and the notification count.
    [[nodiscard]] QCoro::Task<> getHome();
    // The home record of another year, for the income chart.
    [[nodiscard]] QCoro::Task<> getChart(int year);
    // Page 0 replaces the list, a later page appends what is not held yet; one further page at a time.
    // A page that does not come (a refusal, a lost connection, no list or total) changes nothing and
    // throws nothing.
    [[nodiscard]] QCoro::Task<> getCourses(int page);
    [[nodiscard]] QCoro::Task<> getActiveCourses(int page);

    // Whether the teacher has run anything yet, by the home record's "active_semesters": without it
    // the home shows "No Activities" and the drawer lists no notification centre. A record that does
    // not say (none loaded yet, or the key missing) counts as active.
    bool hasActivity() const;
    // Whether the full lists hold fewer rows than the server has.
    bool hasMoreCourses() const;
    bool hasMoreActiveClasses() const;

    // Moves currentStory to the story after (before) `story` among the home's stories: false at the
    // end (start), none when `story` is not one of them.
    std::optional<bool> getNextStory(const models::home::Storys& story);
    std::optional<bool> getPrevStory(const models::home::Storys& story);

    // Local edits of the full list after the server took the change.
    void updateVisibleCourse(qint64 courseId);
    void deleteCousre(qint64 courseId);

private:
    // One of the two full lists: where its pages come from and how far they got.
    struct ListPaging {
        QString route;
        QString rowsKey;
        QString totalKey;
        QProperty<int>* pagesLoaded;
        engine::PageTurns* turns;
    };
    // Takes in the page's data for `asked`; true when it was taken.
    using PageApply = std::function<bool(const models::JsonValue& data, const engine::PageTurns::Ask& asked)>;
    [[nodiscard]] QCoro::Task<> loadPage(ListPaging& list, int page, PageApply apply);

    // The last home or chart load, and the last home load: each lowers only the flags no later load
    // has raised again.
    quint64 m_homeTicket = 0;
    quint64 m_fullHomeTicket = 0;
    engine::PagedList<models::courses::Courses> m_coursePages{pageSize};
    engine::PagedList<models::home_teacher::ActiveClass> m_activeClassPages{pageSize};
    ListPaging m_courses{QStringLiteral("teacher/courses"), QStringLiteral("courses"),
                         QStringLiteral("total_courses"), &coursePagesLoaded, &m_coursePages};
    ListPaging m_activeClasses{QStringLiteral("teacher/active_classes"), QStringLiteral("active_classes"),
                               QStringLiteral("total"), &activeClassPagesLoaded, &m_activeClassPages};
};
