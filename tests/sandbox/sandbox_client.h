#pragma once

#include "sandbox/sandbox.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <memory>

namespace testing {

// A sandbox over the real seed, called directly (no socket), with helpers that speak as the client
// does: a bearer token when signed in, else the guest header.
class SandboxClient {
public:
    SandboxClient() {
        sandbox::Seed seed;
        QString error;
        if (!seed.load(QStringLiteral(VASK_SANDBOX_SEED_DIR), QStringLiteral("http://127.0.0.1:1"), &error))
            qFatal("seed: %s", qPrintable(error));
        api = std::make_unique<sandbox::Sandbox>(std::move(seed));
        api->state().codeGenerator = [] { return QStringLiteral("4821"); };
    }

    sandbox::Reply call(const QByteArray& method, const QString& pathAndQuery, const QJsonObject& body = {}) {
        sandbox::Request r;
        r.method = method;
        const qsizetype q = pathAndQuery.indexOf(QLatin1Char('?'));
        r.path = pathAndQuery.left(q);
        if (q >= 0)
            r.query = QUrlQuery(pathAndQuery.mid(q + 1));
        r.headers.insert("locale", locale);
        if (!token.isEmpty())
            r.headers.insert("authorization", "Bearer " + token.toUtf8());
        else
            r.headers.insert("guest", guestToken.toUtf8());
        r.body = body;
        return api->handle(r);
    }
    sandbox::Reply get(const QString& path) { return call("GET", path); }
    sandbox::Reply post(const QString& path, const QJsonObject& body) { return call("POST", path, body); }

    // Signs in with a password and keeps the token; returns the reply.
    sandbox::Reply signIn(const QString& phone, const QString& password) {
        const sandbox::Reply reply = post("login", {{"phone", phone},
                                                    {"phone_code", "965"},
                                                    {"password", password},
                                                    {"saved_password", false},
                                                    {"device_number", "VSK-TEST"},
                                                    {"device_token", ""},
                                                    {"platform", "Mac"}});
        token = reply.json()["data"]["token"].toString();
        return reply;
    }
    void becomeGuest() {
        token.clear();
        guestToken = post("guest/create", {{"fcm_token", ""}}).json()["data"]["token"].toString();
    }

    std::unique_ptr<sandbox::Sandbox> api;
    QString token;
    QString guestToken;
    QByteArray locale = "en";
};

// One cart change as the client sends it: "+Course:101" adds, "-Package:501" removes, "!Course:107"
// adds again after the other-university alert. A guest's add names University 11.
inline sandbox::Reply cartStep(SandboxClient& client, const QString& text) {
    const QChar op = text.at(0);
    const QStringList parts = text.mid(1).split(QLatin1Char(':'));
    QJsonObject body{{"type", parts[0]}, {"id", parts[1].toInt()}};
    if (op == QLatin1Char('-'))
        return client.post("cart/remove", body);
    body.insert("version", "12");
    body.insert("ignore_semester_diff", op == QLatin1Char('!') ? 1 : 0);
    if (client.token.isEmpty())
        body.insert("second_category_id", 11);
    return client.post("cart/add", body);
}

inline const char* studentPhone = "55512345";
inline const char* teacherPhone = "66654321";
inline const QString homeLevels =
    QStringLiteral("first_category_id=1&second_category_id=11&third_category_id=111");

inline QList<int> ids(const QJsonArray& list) {
    QList<int> out;
    for (const QJsonValue& v : list)
        out.append(v.isObject() ? v["id"].toInt() : v.toInt());
    return out;
}

} // namespace testing
