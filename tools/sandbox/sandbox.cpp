/*
 * Answers API requests through a router working on one shared State, and logs them as JSON for
 * tests to read. handle() dispatches first, then builds an entry from both the request and its
 * reply. The two note methods add entries for requests answered elsewhere, so all three append to
 * the same list in call order.
 */
#include "sandbox/sandbox.h"

namespace sandbox {

Sandbox::Sandbox(Seed seed)
    : m_state(std::move(seed)) {
    addStartRoutes(m_router);
    addHomeRoutes(m_router);
    addCourseRoutes(m_router);
    addTeacherRoutes(m_router);
    addActiveClassRoutes(m_router);
    addTeacherTreeRoutes(m_router);
    addElementRoutes(m_router);
    addChatRoutes(m_router);
    addCartRoutes(m_router);
    addQuizRoutes(m_router);
    addHelpRoutes(m_router);
    addProfileRoutes(m_router);
    addNotifyRoutes(m_router);
    addBillingRoutes(m_router);
}

Reply Sandbox::handle(const Request& request) {
    const Reply reply = m_router.dispatch(request, m_state);

    // A copy is masked, after dispatch, so the handlers have seen the real values. Only members
    // that are present are replaced: {"code": "12"} is logged as {"code": "***"}, and an absent
    // one is not added. A new secret field has to join this list to be masked.
    QJsonObject body = request.body;
    for (const char* secret : {"password", "old_password", "new_password", "code"})
        if (body.contains(QLatin1String(secret)))
            body.insert(QLatin1String(secret), QStringLiteral("***"));
    QJsonArray files;
    for (const FormPart& file : request.files)
        files.append(QJsonObject{{"name", file.name},
                                 {"file_name", file.fileName.value_or(QString())},
                                 {"size", file.data.size()}});
    // "caller" tells which headers came, not whether they were accepted: a non-empty authorization
    // wins over a guest header.
    const QByteArray authorization = request.header("authorization");
    const bool guest = request.headers.contains("guest");
    QJsonObject entry{{"method", QString::fromLatin1(request.method)},
                      {"path", request.path},
                      {"query", request.query.toString(QUrl::FullyDecoded)},
                      {"locale", QString::fromUtf8(request.header("locale"))},
                      {"caller", !authorization.isEmpty() ? "bearer"
                                 : guest                  ? "guest"
                                                          : "none"},
                      {"body", body},
                      {"files", files},
                      {"status", reply.status},
                      {"route", reply.route.isEmpty() ? QJsonValue() : QJsonValue(reply.route)}};
    // The user is looked up in the state as dispatch left it. "user_id" is added only for a caller
    // identified as a user, so an entry may say "bearer" and have none.
    if (const std::optional<Caller> caller = Router::identify(request, m_state);
        caller && caller->kind == Caller::User)
        entry.insert("user_id", caller->userId);
    m_requests.append(entry);
    return reply;
}

void Sandbox::noteUnserved(const QByteArray& method, const QString& path) {
    // The explicit null route matches what handle() writes for a reply without a route, so one
    // check finds both.
    m_requests.append(QJsonObject{
        {"method", QString::fromLatin1(method)}, {"path", path}, {"status", 404}, {"route", QJsonValue()}});
}

void Sandbox::noteServed(const QByteArray& method, const QString& path, const QString& route,
                         const QJsonObject& extra) {
    QJsonObject entry{
        {"method", QString::fromLatin1(method)}, {"path", path}, {"status", 200}, {"route", route}};
    // Inserted last, so a member of `extra` named like a base one, such as "status", replaces it.
    for (auto member = extra.begin(); member != extra.end(); ++member)
        entry.insert(member.key(), member.value());
    m_requests.append(entry);
}

} // namespace sandbox
