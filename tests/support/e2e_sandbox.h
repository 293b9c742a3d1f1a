#pragma once

#include "support/e2e_process.h"

#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <optional>

namespace testing {

// One API request as vask-sandbox recorded it (passwords and codes already masked by the sandbox).
struct SandboxRequest {
    QString method;            // "GET", "POST", ...
    QString path;              // below the API base, e.g. "login"
    QString query;             // decoded, e.g. "version=12&page=1"; empty if none
    QString locale;            // the "locale" header
    QString caller;            // "bearer", "guest" (a "guest" header, maybe empty) or "none"
    QJsonObject body;          // a JSON or form body, as members
    int status = 0;            // what the sandbox answered
    QString route;             // the route of its table that took it; empty: none did
    std::optional<int> userId; // the signed-in user, for a bearer token of this run
    QJsonObject entry;         // the whole record, for members not read above

    // A query item's value; null if absent.
    QString queryValue(const QString& key) const;
    // No route of the sandbox took it (an unknown path or method, or a picture that does not
    // exist): a request that nothing expected.
    bool unexpected() const { return route.isEmpty(); }
    // "GET teachers/2 -> 200", for failure messages.
    QString describe() const;
};

// vask-sandbox on a free loopback port, for an end-to-end test. The destructor stops it.
//
//     testing::E2eSandbox sandbox(testing::E2eSandbox::Options{.program = VASK_SANDBOX_PROGRAM});
//     QVERIFY2(sandbox.start(), qPrintable(sandbox.failure()));
class E2eSandbox {
public:
    struct Options {
        QString program;                                                   // the built vask-sandbox
        QString seedDir;                                                   // empty: the sandbox's own seed
        std::chrono::milliseconds startTimeout = std::chrono::seconds(30); // for the address line
        // The built vask-rtmp-ingest: when set, nginx's RTMP module runs beside the sandbox, which is
        // given its address (--rtmp-base) for the live videos it creates.
        QString ingestProgram;
    };

    explicit E2eSandbox(Options options);

    // Starts it and waits for its address line. False, with failure() saying why (and what the
    // sandbox printed), when it did not start or gave no address in time.
    bool start();
    // Stops it now (the destructor does too). True if it was running until then.
    bool stop() {
        m_ingest.stop();
        return m_process.stop();
    }

    // "http://127.0.0.1:<port>/public/api/"; empty before start().
    QUrl apiBase() const { return m_apiBase; }
    // "rtmp://127.0.0.1:<port>/live" of the ingest started with it; empty without one.
    QString rtmpBase() const { return m_rtmpBase; }
    bool isRunning() const { return m_process.isRunning(); }
    qint64 processId() const { return m_process.processId(); }

    // The API requests it answered so far, oldest first; nullopt (with failure() set) when the
    // sandbox could not be asked.
    std::optional<QList<SandboxRequest>> requests();
    // The requests to one path (below the API base), optionally of one method.
    QList<SandboxRequest> requestsTo(const QString& path, const QString& method = {});
    // The requests that no route took, oldest first; nullopt (with failure() set) when the sandbox
    // could not be asked.
    std::optional<QList<SandboxRequest>> unexpectedRequests();
    // Empties its list of requests; false (with failure() set) when it could not be asked.
    bool clearRequests();
    // The next request to `path` (below the API base) is answered `late` after it came; false (with
    // failure() set) when the sandbox could not be asked.
    bool holdNextReply(const QString& path, std::chrono::milliseconds late);

    // Asks again and again until a request to path (and method, if given) is listed. The first such
    // request; nullopt on time-out.
    std::optional<SandboxRequest> waitForRequest(const QString& path, std::chrono::milliseconds timeout,
                                                 const QString& method = {});

    // Signs in as the account of `phone` (country code 965) and GETs `path` (below the API base, with
    // its query) as that user, outside the client: what the server holds. The reply's JSON object;
    // nullopt (with failure() set) when it could not be had. These requests join its list.
    std::optional<QJsonObject> getAs(const QString& phone, const QString& password, const QString& path);
    // The same with a POST of `body` as JSON: a change made outside the client.
    std::optional<QJsonObject> postAs(const QString& phone, const QString& password, const QString& path,
                                      const QJsonObject& body);

    // The stream keys of the live videos created so far, oldest first; nullopt (with failure() set)
    // when the sandbox could not be asked.
    std::optional<QStringList> liveStreamKeys();

    // What it printed: its address, the accounts, "sms: ..." codes, one line per request.
    QStringList consoleLines() { return m_process.lines(); }
    // Spins the event loop until a line it printed (from the first one on) matches; an empty match
    // on time-out: its address line comes before the accounts, which follow on their own time.
    QRegularExpressionMatch waitForConsoleLine(const QRegularExpression& pattern,
                                               std::chrono::milliseconds timeout) {
        return m_process.waitForLine(pattern, timeout);
    }
    QString failure() const { return m_failure; }

private:
    // The bearer token of the account of `phone`; empty (with failure() set) when not signed in.
    QByteArray tokenOf(const QString& phone, const QString& password);
    std::optional<QByteArray> askLog(const QByteArray& method,
                                     const QString& path = QStringLiteral("/__sandbox/requests"));

    Options m_options;
    bool startIngest();

    E2eProcess m_ingest{QStringLiteral("vask-rtmp-ingest")};
    E2eProcess m_process{QStringLiteral("vask-sandbox")};
    QUrl m_apiBase;
    QString m_rtmpBase;
    QNetworkAccessManager m_network;
    QString m_failure;
};

} // namespace testing
