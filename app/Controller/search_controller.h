#pragma once

#include "Controller/sending_controller.h"
#include "models/search.h"
#include "models/teacherModels/search_teacher.h"

#include <QProperty>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// The one controller of every search page of both roles: the shared query text, the student result
// and the teacher result.
class SearchController : public SendingController {
    Q_OBJECT

public:
    // Reopening a search page shows the last result.
    static constexpr bool livesForTheProcess = true;

    SearchController();
    ~SearchController() override;

    // The query text every search field shows; a search always sends the text held here.
    QProperty<QString> searchField;
    // The student result; none (every list absent) before a search succeeds, and from the start
    // of each student search until its reply.
    QProperty<std::optional<models::search::Search>> result;
    QProperty<models::search_teacher::SearchTeacher> teacherResult;
    // True while a student search runs.
    QProperty<bool> isLoading{false};
    // True while a teacher search runs; the teacher pages show it inline, so typing goes on.
    QProperty<bool> teacherLoading{false};

    // The student search within the chosen levels. A failure is raised after the result has been
    // left empty.
    [[nodiscard]] QCoro::Task<> getSearchResult();
    // The teacher's search of his own content. A failure keeps the last result and is raised.
    [[nodiscard]] QCoro::Task<> getTeacherSearchResult();

    // "home_search?key=…&first_category_id=…&second_category_id=…&third_category_id=…".
    static QString searchPath(const QString& key);
    // "teacher/home_search?key=…".
    static QString teacherSearchPath(const QString& key);

    // The two rules of every search field: a change sends from the third character on (UTF-16
    // code units), a submit whenever the text is not empty.
    static bool sendsOnChange(const QString& text) { return text.size() > 2; }
    static bool sendsOnSubmit(const QString& text) { return !text.isEmpty(); }

private:
    // Searches are numbered; a reply is dropped once a later search has had its reply, so a slow
    // answer to an old query never replaces a newer result.
    quint64 m_issued = 0;
    quint64 m_settled = 0;
    quint64 m_teacherIssued = 0;
    quint64 m_teacherSettled = 0;
    int m_teacherRunning = 0;
};

// Runs a search of `controller` that nobody awaits; its failure is written to the log (the pages
// show nothing of it beyond the result).
[[nodiscard]] QCoro::Task<> startSearch(std::shared_ptr<SearchController> controller, bool teacher);
