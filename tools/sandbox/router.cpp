/*
 * Answers each sandbox request from a table of routes. A request's path is split and compared with
 * the rows in the order they were added, and the first row whose pattern and method both fit is
 * used, so an earlier row wins over a later one that fits too. That row's access level is checked
 * against the caller found in the headers before its handler runs. The state is passed by
 * reference throughout, so what a handler changes is there for later requests.
 */
#include "sandbox/router.h"

namespace sandbox {
namespace {

// "teachers/follow/:id" against "teachers/follow/7" gives the one argument "7"; "teachers/follow/"
// ends in an empty segment and is turned down. `args` is written only on a full match.
bool match(const QStringList& pattern, const QStringList& path, QStringList* args) {
    if (pattern.size() != path.size())
        return false;
    QStringList found;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i].startsWith(QLatin1Char(':'))) {
            if (path[i].isEmpty())
                return false;
            found.append(path[i]);
        } else if (pattern[i] != path[i]) {
            return false;
        }
    }
    *args = found;
    return true;
}

} // namespace

void Router::add(const QByteArray& method, const QString& pattern, Access access, Handler handler) {
    m_routes.append(Route{method, pattern, pattern.split(QLatin1Char('/')), access, std::move(handler)});
}

// An authorization header decides alone: if it fails, the guest header is not tried. No value
// means a bad token, while no token at all gives Anonymous.
std::optional<Caller> Router::identify(const Request& request, const State& state) {
    const QByteArray authorization = request.header("authorization");
    if (!authorization.isEmpty()) {
        if (!authorization.startsWith("Bearer "))
            return std::nullopt;
        const std::optional<int> user = state.sessionUser(QString::fromUtf8(authorization.mid(7)));
        if (!user)
            return std::nullopt;
        return Caller{Caller::User, *user, {}};
    }
    const QString guest = QString::fromUtf8(request.header("guest"));
    if (guest.isEmpty())
        return Caller{Caller::Anonymous, 0, {}};
    if (!state.knowsGuest(guest))
        return std::nullopt;
    return Caller{Caller::Guest, 0, guest};
}

Reply Router::answer(const Route& route, const Request& request, State& state, const QStringList& args) {
    Call call{request, state, {}, args};
    if (route.access != Access::Public) {
        const std::optional<Caller> caller = identify(request, state);
        if (!caller)
            return refuse(call.say("Your session has ended. Please sign in again.",
                                   "انتهت جلستك. يرجى تسجيل الدخول مرة أخرى."),
                          403);
        call.caller = *caller;
        // Access::Caller lets guests and callers without a token through here.
        if (route.access != Access::Caller && caller->kind != Caller::User)
            return refuse(call.say("Please sign in first.", "يرجى تسجيل الدخول أولاً."), 401);
        if (route.access == Access::Teacher && state.account(caller->userId)->value("role_id").toInt() != 2)
            return refuse(call.say("This page is for teachers.", "هذه الصفحة مخصصة للمعلمين."), 411);
    }
    return route.handler(call);
}

Reply Router::dispatch(const Request& request, State& state) const {
    const QStringList path = request.path.split(QLatin1Char('/'));
    bool pathKnown = false;
    for (const Route& route : m_routes) {
        QStringList args;
        if (!match(route.segments, path, &args))
            continue;
        // Remembered so that a known path with the wrong method ends in 405, not 404.
        pathKnown = true;
        if (route.method != request.method)
            continue;
        Reply reply = answer(route, request, state, args);
        reply.route = route.pattern;
        return reply;
    }
    return pathKnown ? refuse(QStringLiteral("Method not allowed"), 405)
                     : refuse(QStringLiteral("Not found"), 404);
}

} // namespace sandbox
