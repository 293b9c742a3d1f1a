#pragma once

#include "sandbox/exchange.h"
#include "sandbox/state.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace sandbox {

// Who may call a route.
enum class Access {
    Public,  // no token is looked at (the start-up requests)
    Caller,  // a signed-in user or a guest; a bearer token must be one the sandbox issued
    Account, // a signed-in user only
    Teacher, // a signed-in teacher only; a student is sent back to the student home (411)
};

// One request being answered: what came in, the state and who sent it.
struct Call {
    const Request& request;
    State& state;
    Caller caller;
    QStringList args; // the values of the ":name" segments of the route's pattern

    bool arabic() const { return request.header("locale") == "ar"; }
    // A message in the caller's language.
    QString say(const QString& en, const QString& ar) const { return arabic() ? ar : en; }
    int arg(int i) const { return args.value(i).toInt(); }
};

using Handler = std::function<Reply(Call&)>;

// The route table: method, a path pattern below the API base ("teachers/follow/:id"), who may call
// it, and its handler. Later work adds a request by adding one row.
class Router {
public:
    void add(const QByteArray& method, const QString& pattern, Access access, Handler handler);
    Reply dispatch(const Request& request, State& state) const;
    // Who the headers say the caller is; an unknown bearer or guest token gives nothing.
    static std::optional<Caller> identify(const Request& request, const State& state);

private:
    struct Route {
        QByteArray method;
        QString pattern;
        QStringList segments;
        Access access;
        Handler handler;
    };
    // The reply of one route: its access check, then its handler.
    static Reply answer(const Route& route, const Request& request, State& state, const QStringList& args);

    QList<Route> m_routes;
};

void addStartRoutes(Router& router);       // version gate, device number, sign-in and registration
void addHomeRoutes(Router& router);        // student home, discovery, favourites, cart, search
void addCourseRoutes(Router& router);      // the course, term and lecture pages and their reports
void addTeacherRoutes(Router& router);     // the teacher home and the teacher's full lists
void addTeacherTreeRoutes(Router& router); // the teacher's course tree and its changes
void addActiveClassRoutes(Router& router); // the paid classes' form, details and session deletes
void addElementRoutes(Router& router);     // a lecture's uploaded and live elements
void addChatRoutes(Router& router);        // the lecture conversations of both sides
void addCartRoutes(Router& router);
void addHelpRoutes(Router& router);    // the contact page and the help centre
void addQuizRoutes(Router& router);    // the student's quiz attempts and the teacher's quiz editor
void addProfileRoutes(Router& router); // the student's profile wizard and its codes
void addNotifyRoutes(Router& router);  // the teacher's notification centre
void addBillingRoutes(Router& router); // the teacher's income lists and a course's subscribers

// The quiz editor's share of "teacher/courses/show_order" and "teacher/delete_item" ("Quizz",
// "QuizzQuestion", "QuizzAnswer"); none for the other types.
std::optional<Reply> quizItemOrder(Call& c, const QString& type, const QList<int>& ids);
std::optional<Reply> quizItemDelete(Call& c, const QString& type,
                                    int id); // the priced cart, its instalment plans and the checkout

} // namespace sandbox
