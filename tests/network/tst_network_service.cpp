/*
 * Runs the HTTP client against scripted local servers and checks what is sent, how replies and
 * failures come back, and what they do to the session, the stores and the current route. The
 * fixture, new for each test, holds the main server, the stores and the recorded waits, dialogs
 * and code sends. A typical test scripts a reply for a path, starts an operation by name through
 * call(), and lets run() turn its result or exception into an Outcome. Token, counters and
 * redirect flags are program-wide, so tests set them before the call and read them after it.
 */
#include "engine/async/detach.h"
#include "network_fixture.h"

#include "../core/log_capture.h"

#include "services/network_service/api_path.h"

#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

using namespace std::chrono_literals;
using testing::call;
using testing::okEnvelope;
using testing::operations;
using testing::ScriptedReply;

namespace {

// How a call ended: a response, or an exception named by its kind and text.
struct Outcome {
    // Set when the call returned, even with a failed response; the two texts below are then empty.
    // After an exception it is the other way round.
    std::optional<ApiResponse> response;
    QString failure; // "ApiException", "ReplyFormatException", "TransportException"
    QString text;
};

// Waits for the task and turns the three known exception kinds into data, so one test can compare
// them across operations. An exception of another kind passes through and fails the test.
Outcome run(QCoro::Task<ApiResponse> task) {
    try {
        return {testing::await(std::move(task)), {}, {}};
    } catch (const ApiException& e) {
        return {std::nullopt, QStringLiteral("ApiException"), e.toString()};
    } catch (const ReplyFormatException& e) {
        return {std::nullopt, QStringLiteral("ReplyFormatException"), QString::fromUtf8(e.what())};
    } catch (const TransportException& e) {
        return {std::nullopt, QStringLiteral("TransportException"), QString::fromUtf8(e.what())};
    }
}

// The names of the header set among the headers sent, in wire order.
QStringList headerSetNames(const testing::RecordedRequest& request) {
    // QByteArray compares with case, so "contentType" and "Content-Type" are two separate names
    // here, and a header sent in different case would be missing from the result. Headers outside
    // this set, such as Host, are skipped.
    static const QList<QByteArray> set{"Accept",        "contentType", "Content-Type",
                                       "Authorization", "guest",       "locale"};
    QStringList names;
    for (const auto& [name, value] : request.headers)
        if (set.contains(name))
            names << QString::fromLatin1(name);
    return names;
}

} // namespace

class TestNetworkService : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::NetworkFixture> f;

private slots:
    // The client's own time limits but in the tests of stalled replies: a short one fires on a
    // loaded machine and retries the requests a test counts.
    void init() { f = std::make_unique<testing::NetworkFixture>(); }
    void cleanup() { f.reset(); }

    // Each row pairs an operation and a stored token with the exact list of headers expected on
    // the wire. An empty token stands for a guest.
    void headerSetsInOrder_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QByteArray>("credential"); // the value of Authorization or guest
        QTest::addColumn<QByteArray>("contentType");

        const QStringList json{"Accept", "contentType", "Content-Type", "locale"};
        const QStringList bearer{"Accept", "contentType", "Content-Type", "Authorization", "locale"};
        const QStringList guest{"Accept", "contentType", "Content-Type", "guest", "locale"};
        const QByteArray appJson = "application/json";
        // The boundary that follows differs between requests, so the test compares just the
        // beginning of the value.
        const QByteArray multipart = "multipart/form-data; boundary=";
        const QByteArray form = "application/x-www-form-urlencoded";
        // get sends no credential even though a token is stored.
        QTest::newRow("get, signed in: Open") << "get"
                                              << "tok-1" << json << QByteArray() << appJson;
        QTest::newRow("getwithToken, signed in: Bearer")
            << "getwithToken"
            << "tok-1" << bearer << QByteArray("Bearer tok-1") << appJson;
        QTest::newRow("getwithToken, guest: Guest") << "getwithToken"
                                                    << "" << guest << QByteArray("guest-1") << appJson;
        QTest::newRow("postwithtoken, signed in: Bearer")
            << "postwithtoken"
            << "tok-1" << bearer << QByteArray("Bearer tok-1") << appJson;
        QTest::newRow("postwithtoken, guest: Guest") << "postwithtoken"
                                                     << "" << guest << QByteArray("guest-1") << appJson;
        // The form variant has its own order: Content-Type comes after locale, and the extra
        // contentType header is absent.
        QTest::newRow("postListwithtoken, signed in: Form bearer")
            << "postListwithtoken"
            << "tok-1" << QStringList{"Accept", "Authorization", "locale", "Content-Type"}
            << QByteArray("Bearer tok-1") << form;
        QTest::newRow("postListwithtoken, guest: Form guest")
            << "postListwithtoken"
            << "" << QStringList{"Accept", "guest", "locale", "Content-Type"} << QByteArray("guest-1")
            << form;
        QTest::newRow("dioPost, signed in: Bearer, multipart")
            << "dioPost"
            << "tok-1" << bearer << QByteArray("Bearer tok-1") << multipart;
        QTest::newRow("dioPost, guest: Guest, multipart")
            << "dioPost"
            << "" << guest << QByteArray("guest-1") << multipart;
        QTest::newRow("postWithFormData, signed in: Bearer, multipart")
            << "postWithFormData"
            << "tok-1" << bearer << QByteArray("Bearer tok-1") << multipart;
        // This operation does not switch to the guest header without a token; it sends
        // Authorization with an empty credential.
        QTest::newRow("postWithFormData, no token: Bearer still")
            << "postWithFormData"
            << "" << bearer << QByteArray("Bearer") << multipart;
    }
    void headerSetsInOrder() {
        QFETCH(QString, operation);
        QFETCH(QString, token);
        QFETCH(QStringList, names);
        QFETCH(QByteArray, credential);
        QFETCH(QByteArray, contentType);
        testing::LogCapture quiet;
        f->signIn(token);
        f->server.on(QStringLiteral("x"), ScriptedReply::json(200, okEnvelope));

        NetworkService service;
        const Outcome outcome = run(call(service, operation, QStringLiteral("x")));

        QVERIFY2(outcome.response, qPrintable(outcome.text));
        // Exactly one request, so the headers looked at below are those of the call and not of a
        // repeat.
        QCOMPARE(f->server.requests().size(), 1);
        const testing::RecordedRequest& sent = f->server.requests().constFirst();
        QCOMPARE(headerSetNames(sent), names);
        QCOMPARE(sent.header("Accept"), QByteArray("application/json"));
        // The extra header stays application/json even when the real Content-Type is multipart.
        if (names.contains(u"contentType"))
            QCOMPARE(sent.header("contentType"), QByteArray("application/json"));
        QVERIFY2(sent.header("Content-Type").startsWith(contentType),
                 sent.header("Content-Type").constData());
        // With an empty token the value is "Bearer" and perhaps a trailing space; trimming makes
        // the check independent of that space.
        if (names.contains(u"Authorization"))
            QCOMPARE(sent.header("Authorization").trimmed(), credential);
        if (names.contains(u"guest"))
            QCOMPARE(sent.header("guest"), credential);
        // The calls that use a credential load the stored token into sessionToken as they run. get
        // does not, so the value is still empty after it although a token was stored.
        QCOMPARE(sessionToken.value(), operation == u"get" ? QString() : token);
    }

    void localeHeader_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QVariant>("stored"); // the second store's "lang"
        QTest::addColumn<QLocale>("appLocale");
        QTest::addColumn<QByteArray>("locale");
        const QLocale arKW(QLocale::Arabic, QLocale::Kuwait);
        const QLocale arSA(QLocale::Arabic, QLocale::SaudiArabia);
        const QLocale enUS(QLocale::English, QLocale::UnitedStates);
        // The stored language and the application's locale disagree in this row and the next two,
        // which shows that getwithToken follows the locale. ar_KW gives "ar", while ar_SA gives
        // "en" like any other locale tried here.
        QTest::newRow("getwithToken follows ar_KW")
            << "getwithToken" << QVariant("en") << arKW << QByteArray("ar");
        QTest::newRow("getwithToken: English locale")
            << "getwithToken" << QVariant("ar") << enUS << QByteArray("en");
        QTest::newRow("getwithToken: Arabic outside Kuwait")
            << "getwithToken" << QVariant("ar") << arSA << QByteArray("en");
        QTest::newRow("get: stored ar") << "get" << QVariant("ar") << enUS << QByteArray("ar");
        // With nothing stored the header is still sent, carrying the text "null".
        QTest::newRow("get: nothing stored") << "get" << QVariant() << arKW << QByteArray("null");
        QTest::newRow("postwithtoken: stored ar")
            << "postwithtoken" << QVariant("ar") << enUS << QByteArray("ar");
        QTest::newRow("postListwithtoken: stored en")
            << "postListwithtoken" << QVariant("en") << arKW << QByteArray("en");
        QTest::newRow("dioPost: stored ar") << "dioPost" << QVariant("ar") << enUS << QByteArray("ar");
        QTest::newRow("postWithFormData: nothing stored")
            << "postWithFormData" << QVariant() << enUS << QByteArray("null");
    }
    void localeHeader() {
        QFETCH(QString, operation);
        QFETCH(QVariant, stored);
        QFETCH(QLocale, appLocale);
        QFETCH(QByteArray, locale);
        testing::LogCapture quiet;
        // A null value leaves the key out of the store altogether, which is a different case from
        // storing an empty text.
        if (!stored.isNull())
            f->second->setValue(QStringLiteral("lang"), stored);
        Translation::setCurrentLocale(appLocale);
        f->server.on(QStringLiteral("x"), ScriptedReply::json(200, okEnvelope));

        NetworkService service;
        QVERIFY(run(call(service, operation, QStringLiteral("x"))).response);
        QCOMPARE(f->server.requests().constFirst().header("locale"), locale);
    }

    void everyCallReReadsTheToken() {
        testing::LogCapture quiet;
        f->server.on(QStringLiteral("x"), ScriptedReply::json(200, okEnvelope));
        // One service object serves all three calls. Had it copied the token when it was built,
        // the second and third request would carry the wrong credential.
        NetworkService kept;
        f->signIn(QStringLiteral("first"));
        QVERIFY(run(kept.getwithToken(QStringLiteral("x"))).response);
        f->signIn(QStringLiteral("second"));
        QVERIFY(run(kept.postwithtoken(QStringLiteral("x"), {})).response);
        QCOMPARE(sessionToken.value(), QStringLiteral("second"));
        // Awaited, because the next call reads the store and must not find the old token there.
        testing::await(f->storage->removeFromDisk(QStringLiteral("token")));
        QVERIFY(run(kept.getwithToken(QStringLiteral("x"))).response);

        const auto sent = f->server.requests();
        QCOMPARE(sent.at(0).header("Authorization"), QByteArray("Bearer first"));
        QCOMPARE(sent.at(1).header("Authorization"), QByteArray("Bearer second"));
        // Null means that the header was absent; an empty Authorization header would not pass.
        QVERIFY(sent.at(2).header("Authorization").isNull());
        QCOMPARE(sent.at(2).header("guest"), QByteArray("guest-1"));
        QCOMPARE(sessionToken.value(), QString());
    }

    void queryValuesArriveIntact() {
        testing::LogCapture quiet;
        f->server.on(QStringLiteral("search/a b"), ScriptedReply::json(200, okEnvelope));
        // Each special character here would change the meaning of an address if sent raw: & would
        // begin a new parameter, # would end the query and + could be read as a space.
        const QString typed = QStringLiteral("a b&page=9+é/?#x");
        NetworkService service;
        // The path piece and the query value are encoded separately. "a b" becomes one segment,
        // and the server sees it decoded again as "/public/api/search/a b".
        const QString path = withQuery(QStringLiteral("search/") + pathSegment(QStringLiteral("a b")),
                                       {{QStringLiteral("q"), typed}});
        QVERIFY(run(service.getwithToken(path)).response);
        const testing::RecordedRequest& sent = f->server.requests().constFirst();
        QCOMPARE(sent.queryValue(QStringLiteral("q")), typed);
        // Had the & been sent raw, "page" would turn up as a parameter of its own.
        QVERIFY(sent.queryValue(QStringLiteral("page")).isNull());
        QCOMPARE(sent.path, QStringLiteral("/public/api/search/a b"));
    }

    // --- Retries and time-outs ---

    void readsRetrySocketErrorsAndTimeOuts_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("stall"); // a server that never answers, else a refused connection
        QTest::addColumn<QString>("text");
        QTest::newRow("get, refused")
            << "get" << false << "Error During Communication: No Internet connection";
        QTest::newRow("getwithToken, refused")
            << "getwithToken" << false << "Error During Communication: No Internet connection";
        QTest::newRow("get, stalled") << "get" << true << "Connection Timeout: Connection timedout";
        QTest::newRow("getwithToken, stalled")
            << "getwithToken" << true << "Connection Timeout: Connection timedout";
    }
    void readsRetrySocketErrorsAndTimeOuts() {
        // The rows that stall wait out a full time limit on each attempt, so the limits are
        // shortened before anything is sent.
        testing::NetworkFixture::shortTimeouts();
        QFETCH(QString, operation);
        QFETCH(bool, stall);
        QFETCH(QString, text);
        testing::LogCapture quiet;
        if (stall)
            f->server.on(QStringLiteral("x"), ScriptedReply::stalled());
        else
            f->goOffline();
        // Taken before the service is made, so that checks run during the setup do not enter the
        // difference compared at the end.
        const int checksBefore = f->connectivity->checks;

        NetworkService service;
        const Outcome outcome = run(call(service, operation, QStringLiteral("x")));

        QCOMPARE(outcome.failure, QStringLiteral("ApiException"));
        QCOMPARE(outcome.text, text);
        // A wait lies between two attempts, so there is one fewer of them than attempts.
        QCOMPARE(f->waits.size(), NetworkService::maxAttempts - 1);
        // An offline client reaches no server, so attempts can be counted there in the stalled
        // rows alone.
        if (stall)
            QCOMPARE(f->server.requestsTo(QStringLiteral("x")).size(), NetworkService::maxAttempts);
        // The start re-check, and for getwithToken one more before it raises.
        QTRY_COMPARE(f->connectivity->checks - checksBefore, operation == u"getwithToken" ? 2 : 1);
    }

    // The wait before retry n is 200 ms times 2 to the power n times the factor, at most 30000.
    // With factor 1, n = 1 gives 400 and n = 7 gives 25600. With 1.25 the last would be 25600 *
    // 1.25 = 32000 and is cut to 30000.
    void waitsGrowAndStopAtThirtySeconds_data() {
        QTest::addColumn<double>("factor");
        QTest::addColumn<QList<int>>("waits");
        QTest::newRow("factor 1") << 1.0 << QList<int>{400, 800, 1600, 3200, 6400, 12800, 25600};
        QTest::newRow("factor 0.75") << 0.75 << QList<int>{300, 600, 1200, 2400, 4800, 9600, 19200};
        QTest::newRow("factor 1.25: last wait capped")
            << 1.25 << QList<int>{500, 1000, 2000, 4000, 8000, 16000, 30000};
    }
    void waitsGrowAndStopAtThirtySeconds() {
        QFETCH(double, factor);
        QFETCH(QList<int>, waits);
        testing::LogCapture quiet;
        f->goOffline();
        // Replaces the random spread by a fixed number, so the waits can be compared exactly.
        f->factor = factor;
        NetworkService service;
        QCOMPARE(run(service.getwithToken(QStringLiteral("x"))).failure, QStringLiteral("ApiException"));
        QCOMPARE(f->waits, waits);
    }

    void theDefaultWaitFactorStaysInItsRange() {
        // Takes out the fixture's fixed factor, which leaves the client to use its own.
        NetworkService::timing().jitter = {};
        testing::LogCapture quiet;
        f->goOffline();
        NetworkService service;
        run(service.get(QStringLiteral("x")));
        // Seven waits between eight attempts.
        QCOMPARE(f->waits.size(), 7);
        for (int n = 1; n <= 7; ++n) {
            const double base = std::min(200.0 * (1 << n), 30000.0);
            // The factor may lie between 0.75 and 1.25. For n = 1 the base is 400, which allows
            // 299 to 500; for n = 7 it is 25600, which allows 19199 to 30000, as the cap comes
            // after the factor. The 1 taken off below leaves room for rounding to whole
            // milliseconds.
            QVERIFY2(f->waits[n - 1] >= int(0.75 * base) - 1 &&
                         f->waits[n - 1] <= int(std::min(1.25 * base, 30000.0)),
                     qPrintable(QString::number(f->waits[n - 1])));
        }
    }

    // A 500 with a JSON body is an answer from the server, not a failure of the connection. It
    // comes back as a response with its status, costs one request, and its message goes to the
    // snack bar because "success" is false.
    void aReplyWithAnErrorStatusIsNotRetried() {
        testing::LogCapture quiet;
        f->server.on(QStringLiteral("x"),
                     ScriptedReply::json(500, R"({"success":false,"message":"Server down"})"));
        NetworkService service;
        const Outcome outcome = run(service.getwithToken(QStringLiteral("x")));
        QVERIFY(outcome.response);
        QCOMPARE(outcome.response->statusCode(), 500);
        QCOMPARE(outcome.response->member(u"message")->text(), QStringLiteral("Server down"));
        QCOMPARE(f->server.requests().size(), 1);
        QVERIFY(f->waits.isEmpty());
        QCOMPARE(engine::currentSnackBar(), QStringLiteral("Server down"));
    }

    void writesAreTriedOnceAndGiveUpWhenStalled_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("stall");
        QTest::addColumn<QString>("text");
        const QString offline = QStringLiteral("Error During Communication: No Internet connection");
        const QString timedOut = QStringLiteral("Connection Timeout: Connection timedout");
        // A write may have taken effect although its reply never arrived, so sending it again
        // could do it twice. These three give up after one attempt, with the same texts as the
        // reads.
        for (const char* op : {"postwithtoken", "postListwithtoken", "dioPost"}) {
            QTest::addRow("%s, refused", op) << op << false << offline;
            QTest::addRow("%s, stalled", op) << op << true << timedOut;
        }
    }
    void writesAreTriedOnceAndGiveUpWhenStalled() {
        // Has to come before the longer write limit set below, which would otherwise be
        // overwritten.
        testing::NetworkFixture::shortTimeouts();
        QFETCH(QString, operation);
        QFETCH(bool, stall);
        QFETCH(QString, text);
        // Long enough for the request to reach the server on a loaded machine before the client
        // gives up on it; the limit's length is not what this test is about.
        NetworkService::timing().writeIdle = std::chrono::milliseconds(2000);
        testing::LogCapture quiet;
        if (stall)
            f->server.on(QStringLiteral("x"), ScriptedReply::stalled());
        else
            f->goOffline();
        NetworkService service;
        const Outcome outcome = run(call(service, operation, QStringLiteral("x")));
        QCOMPARE(outcome.text, text);
        // An empty list means that no retry was even scheduled, in the refused rows as well.
        QVERIFY(f->waits.isEmpty());
        if (stall) {
            QTest::qWait(100); // a second try would have arrived by now
            // Exactly one also shows that the request did arrive before the client gave up on it;
            // none at all would be a different failure.
            QCOMPARE(f->server.requests().size(), 1);
        }
    }

    void formDataReportsFailuresDistinctly_data() {
        QTest::addColumn<int>("kind"); // 0 refused, 1 stalled, 2 not JSON
        QTest::addColumn<QString>("error");
        QTest::newRow("refused") << 0 << "Error During Communication: No Internet connection";
        QTest::newRow("stalled") << 1 << "Connection Timeout: Connection timedout";
        QTest::newRow("not JSON") << 2 << "the reply is not JSON";
    }
    // postWithFormData does not raise for any of these. It returns a response marked as failed,
    // and the text alone tells the caller what went wrong.
    void formDataReportsFailuresDistinctly() {
        testing::NetworkFixture::shortTimeouts();
        QFETCH(int, kind);
        QFETCH(QString, error);
        testing::LogCapture quiet;
        if (kind == 0)
            f->goOffline();
        else
            f->server.on(QStringLiteral("x"), kind == 1 ? ScriptedReply::stalled()
                                                        : ScriptedReply::text(200, "<html>oops</html>"));
        NetworkService service;
        const Outcome outcome = run(call(service, QStringLiteral("postWithFormData"), QStringLiteral("x")));
        QVERIFY(outcome.response);
        QVERIFY(outcome.response->isFailed());
        // A failed response also converts to false, so a caller that merely tests it in a
        // condition notices the failure.
        QVERIFY(!*outcome.response);
        // Just the start is compared, since details may follow the fixed text.
        QVERIFY2(outcome.response->error().startsWith(error), qPrintable(outcome.response->error()));
    }

    void aBodyThatIsNotJsonFails_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        // Takes the operations that raise for a body that is not JSON. postWithFormData is left
        // out because it reports this in its response, as the test above shows.
        for (const QString& op : operations.mid(0, 5)) {
            QTest::addRow("%s, 200", qPrintable(op)) << op << 200;
            QTest::addRow("%s, 502", qPrintable(op)) << op << 502;
        }
    }
    // A 200 and a 502 end alike: without JSON there is no reply to hand back, whatever the status
    // says. The single request shows that a gateway error page does not lead to a retry either.
    void aBodyThatIsNotJsonFails() {
        QFETCH(QString, operation);
        QFETCH(int, status);
        testing::LogCapture quiet;
        f->server.on(QStringLiteral("x"), ScriptedReply::text(status, "<html>Bad gateway</html>"));
        NetworkService service;
        const Outcome outcome = run(call(service, operation, QStringLiteral("x")));
        QCOMPARE(outcome.failure, QStringLiteral("ReplyFormatException"));
        QCOMPARE(f->server.requests().size(), 1);
    }

    void anUntrustedCertificateIsRefused() {
        testing::LogCapture quiet;
        // A second server that speaks TLS with a certificate the client has no reason to trust.
        testing::ScriptedServer tls(testing::ScriptedServer::Transport::Https);
        tls.on(QStringLiteral("x"), ScriptedReply::json(200, okEnvelope));
        // The base address is shared by the whole program, so pointing it at the TLS server is
        // enough to send the next call there.
        apiBaseUrl = QStringLiteral("https://127.0.0.1:%1/public/api/").arg(tls.port());
        NetworkService service;
        const Outcome outcome = run(service.getwithToken(QStringLiteral("x")));
        // A different kind from the lost connection, so a caller can tell the two apart; it is not
        // retried either.
        QCOMPARE(outcome.failure, QStringLiteral("TransportException"));
        // The handshake fails before any HTTP is exchanged, so neither the path nor a header gets
        // to the server.
        QVERIFY(tls.requests().isEmpty());
        QVERIFY(f->waits.isEmpty());
    }

    void aTokenIsNeverRedirectedToAnotherOrigin_data() {
        QTest::addColumn<QString>("operation");
        QTest::newRow("getwithToken") << "getwithToken";
        QTest::newRow("postwithtoken") << "postwithtoken";
        QTest::newRow("postListwithtoken") << "postListwithtoken";
    }
    void aTokenIsNeverRedirectedToAnotherOrigin() {
        QFETCH(QString, operation);
        testing::LogCapture quiet;
        // Two servers listening at once differ at least in their port, and the port is part of an
        // origin, so this counts as another origin even on the same host.
        testing::ScriptedServer elsewhere;
        elsewhere.on(QStringLiteral("x"), ScriptedReply::json(200, okEnvelope));
        f->signIn(QStringLiteral("tok-1"));
        // The redirect carries a valid JSON body. A client that just ignored the Location header
        // would return it as an ordinary reply, and the check for an exception would notice.
        f->server.on(QStringLiteral("x"),
                     ScriptedReply::json(302, okEnvelope)
                         .withHeader("Location", elsewhere.url(QStringLiteral("x")).toEncoded()));
        NetworkService service;
        const Outcome outcome = run(call(service, operation, QStringLiteral("x")));
        QCOMPARE(outcome.failure, QStringLiteral("TransportException"));
        // The other server has a good answer ready, so its empty request list shows that the token
        // was not sent there.
        QVERIFY(elsewhere.requests().isEmpty());
        QCOMPARE(f->server.requests().size(), 1); // a refused redirect is not tried again
        QVERIFY(f->waits.isEmpty());
    }

    void aRedirectWithinTheApiIsFollowed() {
        f->signIn(QStringLiteral("tok-1"));
        // A Location without a host is resolved against the address of the request, so it stays
        // within the same origin.
        f->server.on(QStringLiteral("x"),
                     ScriptedReply::json(302, "{}").withHeader("Location", "/public/api/y"));
        f->server.on(QStringLiteral("y"), ScriptedReply::json(200, okEnvelope));
        NetworkService service;
        const Outcome outcome = run(service.getwithToken(QStringLiteral("x")));
        QVERIFY2(outcome.response, qPrintable(outcome.text));
        QCOMPARE(outcome.response->statusCode(), 200);
        QCOMPARE(f->server.requestsTo(QStringLiteral("y")).size(), 1);
        // The credential goes along to the new path, unlike in the test above, where the origin
        // changes.
        QCOMPARE(f->server.requestsTo(QStringLiteral("y")).constFirst().header("Authorization"),
                 QByteArray("Bearer tok-1"));
    }

    // --- Status policy ---

    void statusPolicyPerOperation_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("kind");      // ApiResponse::Kind
        QTest::addColumn<QString>("route"); // the current route afterwards
        const int decoded = int(ApiResponse::Kind::Decoded);
        const int handled = int(ApiResponse::Kind::Handled);
        for (const char* op : {"getwithToken", "postwithtoken", "postListwithtoken"}) {
            QTest::addRow("%s 410", op) << op << 410 << handled << "/InitialSettings";
            QTest::addRow("%s 411", op) << op << 411 << handled << "/home";
            QTest::addRow("%s 403", op) << op << 403 << handled << "/Splash";
            QTest::addRow("%s 201 decoded", op) << op << 201 << decoded << "/";
            QTest::addRow("%s 219 decoded", op) << op << 219 << decoded << "/";
            // 420 is special to postwithtoken, which opens the verification page. The other two
            // hand the reply back decoded.
            QTest::addRow("%s 420 decoded", op)
                << op << 420 << (op == QByteArray("postwithtoken") ? handled : decoded)
                << (op == QByteArray("postwithtoken") ? "/Verification" : "/");
        }
        // These operations leave the very statuses handled above to the caller: no redirect and no
        // wipe, just the decoded body.
        for (const char* op : {"get", "dioPost", "postWithFormData"}) {
            QTest::addRow("%s 403 decoded", op) << op << 403 << decoded << "/";
            QTest::addRow("%s 410 decoded", op) << op << 410 << decoded << "/";
            QTest::addRow("%s 411 decoded", op) << op << 411 << decoded << "/";
        }
        // 407 has a kind of its own in postwithtoken, neither handled nor decoded, while
        // getwithToken treats it as an ordinary reply.
        QTest::newRow("postwithtoken 407")
            << "postwithtoken" << 407 << int(ApiResponse::Kind::Status407) << "/";
        QTest::newRow("getwithToken 407 decoded") << "getwithToken" << 407 << decoded << "/";
    }
    void statusPolicyPerOperation() {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(int, kind);
        QFETCH(QString, route);
        testing::LogCapture quiet;
        // True for the 410 row, so that its clearing can be seen. For 411 it has to begin as
        // false, since a redirect already marked as done would keep the route from changing.
        homeRedirectDone = status == 410; // 410 clears it
        f->server.on(QStringLiteral("x"), ScriptedReply::json(status, okEnvelope));
        NetworkService service;
        const Outcome outcome = run(call(service, operation, QStringLiteral("x")));
        QVERIFY2(outcome.response, qPrintable(outcome.text));
        QCOMPARE(int(outcome.response->kind()), kind);
        QCOMPARE(f->route(), route);
        // Reads a value deep in the reply, which shows that the body was kept and not just its
        // status.
        if (kind == int(ApiResponse::Kind::Decoded))
            QCOMPARE(outcome.response->member(u"data")->member(u"id")->toInteger(), 7);
        if (status == 410 && kind == int(ApiResponse::Kind::Handled)) {
            QCOMPARE(homeRedirectDone.value(), false);
            QCOMPARE(f->sectionResets, 1);
        }
        if (route == u"/Verification") {
            const QVariantMap arguments = engine::navigator().arguments().toMap();
            QCOMPARE(arguments.value(QStringLiteral("isSignIn")), QVariant(false));
            QCOMPARE(arguments.value(QStringLiteral("seconds")).toInt(), 60);
            // A depth of 2 means the page was pushed and not put in place of the old one, so going
            // back leads to where the request was made.
            QCOMPARE(engine::navigator().depth(), 2); // on top of the current page
        }
    }

    void twoReplies403WipeOnceUntilTheSplashRoutes() {
        testing::LogCapture quiet;
        f->signIn(QStringLiteral("tok-1"));
        // Values that belong to the account. They have to be gone after the wipe.
        for (const char* key : {"phone", "role_id", "sectionData"})
            f->storage->saveToDisk(QString::fromLatin1(key), QStringLiteral("kept?"));
        // Stored as false so that the change to true can be seen: this wipe allows the fingerprint
        // again, unlike logOut(), which keeps the stored choice.
        f->storage->saveToDisk(QStringLiteral("finger"), false);
        f->storage->saveToDisk(QStringLiteral("lang"), QStringLiteral("ar"));
        savedPassword = QStringLiteral("pw");
        // The password sits both in memory and in the secret store, and the wipe must clear both.
        f->putSecret(LocalStorageService::savedPasswordKey, QStringLiteral("pw"));
        cartCount = 4;
        installmentCount = 2;
        userMain.firstName = QStringLiteral("Noura");
        f->server.on(QStringLiteral("x"), ScriptedReply::json(403, R"({"message":"Unauthenticated."})"));
        NetworkService service;

        QVERIFY(run(service.getwithToken(QStringLiteral("x"))).response->isHandled());
        const QString wiped = Translation::translate(QStringLiteral(
            "Your account has been used by another user or deleted, Please contact with the administration"));
        QCOMPARE(engine::currentSnackBar(), wiped);
        // The flag is what holds back a second wipe until the splash page has chosen its route.
        QVERIFY(after403Res.value());
        QCOMPARE(f->route(), QStringLiteral("/Splash"));
        // Removal from the secret store may finish after the call has returned, so both secrets
        // are waited for.
        QTRY_COMPARE(f->secret(QStringLiteral("token")).has_value(), false);
        QTRY_COMPARE(f->secret(LocalStorageService::savedPasswordKey).has_value(), false);
        QCOMPARE(installmentCount.value(), 0);
        QCOMPARE(userMain.firstName, std::optional<QString>());
        QStringList keys = f->preferences->keys();
        // The order of keys is up to the store; sorting makes the comparison about which ones
        // survived. These four are expected and nothing else.
        keys.sort();
        QCOMPARE(keys, (QStringList{"device_number", "face", "finger", "lang"}));
        QCOMPARE(f->preferences->value(QStringLiteral("device_number")), QVariant(QStringLiteral("D-1")));
        // Was stored as false above, so it was written anew and not merely kept.
        QCOMPARE(f->preferences->value(QStringLiteral("finger")), QVariant(true));
        QCOMPARE(f->preferences->value(QStringLiteral("face")), QVariant(true));
        QCOMPARE(f->preferences->value(QStringLiteral("lang")), QVariant(QStringLiteral("ar")));
        QCOMPARE(cartCount.value(), 0);
        QCOMPARE(sessionToken.value(), QString());
        QCOMPARE(savedPassword.value(), QString());

        // The second reply of the burst changes nothing.
        engine::resetOverlays();
        // A marker: a second wipe would remove this key. The overlays were cleared just before, so
        // a repeated message would show as well.
        f->storage->saveToDisk(QStringLiteral("phone"), QStringLiteral("965"));
        QVERIFY(run(service.postwithtoken(QStringLiteral("x"), {})).response->isHandled());
        QCOMPARE(f->preferences->value(QStringLiteral("phone")), QVariant(QStringLiteral("965")));
        QCOMPARE(engine::currentSnackBar(), QString());

        // Once the splash has routed, a 403 is handled again.
        after403Res = false;
        // The flag has been lowered, so the marker that survived the second reply is now wiped and
        // the message appears again. It also shows that another operation shares the same guard.
        QVERIFY(run(service.postListwithtoken(QStringLiteral("x"), {})).response->isHandled());
        QVERIFY(!f->preferences->contains(QStringLiteral("phone")));
        QCOMPARE(engine::currentSnackBar(), wiped);
    }

    void status411RedirectsOnceUntilReset() {
        testing::LogCapture quiet;
        f->server.on(QStringLiteral("x"), ScriptedReply::json(411, "{}"));
        NetworkService service;
        QVERIFY(run(service.getwithToken(QStringLiteral("x"))).response->isHandled());
        QCOMPARE(f->route(), QStringLiteral("/home"));
        QVERIFY(homeRedirectDone.value());

        // Leaves the home page, so that a second redirect would be visible as a change of route.
        // The task is started without being awaited.
        engine::detach(this, engine::navigator().clearAndOpen(QStringLiteral("/Splash")));
        QVERIFY(run(service.postwithtoken(QStringLiteral("x"), {})).response->isHandled());
        QCOMPARE(f->route(), QStringLiteral("/Splash"));

        homeRedirectDone = false; // a home load
        // Lowering the flag is enough for a third operation to redirect again: the guard is shared
        // by the program and not held by the service.
        QVERIFY(run(service.postListwithtoken(QStringLiteral("x"), {})).response->isHandled());
        QCOMPARE(f->route(), QStringLiteral("/home"));
    }

    // 443 says that the number is not registered. What follows depends on the kind of sign-in the
    // caller passed along: the password path opens the sign-up page, the code path asks for a
    // registration code and stays on the page.
    void status443FollowsTheApiType_data() {
        QTest::addColumn<int>("apiType"); // -1 none
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("otpSends");
        QTest::newRow("password sign-in opens the registration")
            << int(ApiType::LoginWithPassword) << true << "/Signup" << 0;
        QTest::newRow("code sign-in sends the registration code")
            << int(ApiType::LoginWithOtp) << true << "/" << 1;
        QTest::newRow("no api type: an ordinary reply") << -1 << false << "/" << 0;
    }
    void status443FollowsTheApiType() {
        QFETCH(int, apiType);
        QFETCH(bool, handled);
        QFETCH(QString, route);
        QFETCH(int, otpSends);
        testing::LogCapture quiet;
        f->server.on(QStringLiteral("login"),
                     ScriptedReply::json(443, R"({"success":false,"message":"Not registered"})"));
        NetworkService service;
        // The table holds plain numbers, so -1 stands for calling without a type.
        const std::optional<ApiType> type = apiType < 0 ? std::nullopt : std::optional(ApiType(apiType));
        const Outcome outcome = run(service.postwithtoken(QStringLiteral("login"), {{"phone", "965"}}, type));
        QCOMPARE(outcome.response->isHandled(), handled);
        QCOMPARE(f->route(), route);
        QCOMPARE(f->otpSends, otpSends);
        // The page gets the text "false", not a boolean, and has to read it as such.
        if (route == u"/Signup")
            QCOMPARE(engine::navigator().arguments(), QVariant(QStringLiteral("false")));
        // Only the ordinary reply runs the envelope check.
        QCOMPARE(engine::currentSnackBar(), handled ? QString() : QStringLiteral("Not registered"));
    }

    void status407IsHandedBackWithoutDialogOrSnackBar() {
        testing::LogCapture quiet;
        f->server.on(QStringLiteral("cart/add"),
                     ScriptedReply::json(407, R"({"success":false,"message":"x"})"));
        NetworkService service;
        // The last argument asks for the message dialog, and still none appears: for 407 the
        // caller decides what to show.
        const Outcome outcome =
            run(service.postwithtoken(QStringLiteral("cart/add"), {}, std::nullopt, true));
        QVERIFY(outcome.response->is407());
        QCOMPARE(outcome.response->statusCode(), 407);
        QVERIFY(f->dialogs.isEmpty());
        QCOMPARE(engine::currentSnackBar(), QString());
    }

    // Two independent rules meet here. 430, 431 and 432 open a dialog in any case, other statuses
    // when the caller asks for it. The snack bar depends on the body alone, namely on a "success"
    // that is false.
    void statusDialogs_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("showPopupMessage");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QString>("snackBar");
        const QByteArray refused = R"({"success":false,"message":"Pay first"})";
        const QByteArray joined = R"({"success":true,"message":"Joined"})";
        // Both rules apply at once: the status opens the dialog and the refusal fills the snack
        // bar with the same message.
        QTest::newRow("430 with a refusal: snack bar and dialog")
            << 430 << false << refused << true << "Pay first";
        QTest::newRow("431") << 431 << false << joined << true << "";
        QTest::newRow("432") << 432 << false << joined << true << "";
        QTest::newRow("200 with the message dialog") << 200 << true << joined << true << "";
        QTest::newRow("200 without it") << 200 << false << joined << false << "";
        QTest::newRow("433 with the message dialog") << 433 << true << refused << true << "Pay first";
    }
    void statusDialogs() {
        QFETCH(int, status);
        QFETCH(bool, showPopupMessage);
        QFETCH(QByteArray, body);
        QFETCH(bool, dialog);
        QFETCH(QString, snackBar);
        testing::LogCapture quiet;
        f->server.on(QStringLiteral("active_classes/join"), ScriptedReply::json(status, body));
        NetworkService service;
        const Outcome outcome = run(
            service.postwithtoken(QStringLiteral("active_classes/join"), {}, std::nullopt, showPopupMessage));
        QVERIFY(outcome.response && *outcome.response);
        const QString message = outcome.response->member(u"message")->text();
        // Left empty when no dialog is expected, so the comparison also catches one that should
        // not have opened, and one that opened twice.
        QList<std::pair<int, QString>> expected;
        if (dialog)
            expected.append({status, message});
        QCOMPARE(f->dialogs, expected);
        QCOMPARE(engine::currentSnackBar(), snackBar);
    }

    // "success" must be the JSON value false. A 0, the text "false" or a missing member count as
    // no refusal, so these bodies pass without a message.
    void onlyTheBooleanFalseIsARefusal_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("snackBar");
        QTest::newRow("false") << QByteArray(R"({"success":false,"message":"Wrong code"})") << "Wrong code";
        QTest::newRow("0") << QByteArray(R"({"success":0,"message":"Wrong code"})") << "";
        QTest::newRow("text false") << QByteArray(R"({"success":"false","message":"Wrong code"})") << "";
        QTest::newRow("missing") << QByteArray(R"({"message":"Wrong code"})") << "";
        // A refusal by its flag, but the message is an object and has no text to show, so the
        // snack bar stays empty.
        QTest::newRow("message not a text")
            << QByteArray(R"({"success":false,"message":{"phone":["taken"]}})") << "";
        // Looking up a member of an array must simply find nothing; the reply is still returned as
        // a valid one.
        QTest::newRow("not an object") << QByteArray(R"([false])") << "";
    }
    void onlyTheBooleanFalseIsARefusal() {
        QFETCH(QByteArray, body);
        QFETCH(QString, snackBar);
        testing::LogCapture quiet;
        f->server.on(QStringLiteral("x"), ScriptedReply::json(200, body));
        // The same check applies to each operation. The overlays are cleared every time, or a
        // message from the one before would pass for the current one.
        for (const QString& operation : operations) {
            engine::resetOverlays();
            NetworkService service;
            const Outcome outcome = run(call(service, operation, QStringLiteral("x")));
            QVERIFY2(outcome.response && *outcome.response, qPrintable(operation));
            QCOMPARE(engine::currentSnackBar(), snackBar);
        }
    }

    // The mapper is called directly, without a server. For 400, 401 and 403 the text ends with the
    // body; for 500 it names the status and leaves the body out.
    void theReplyMapperRaisesTheKindOfItsStatus_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("400") << 400 << "Invalid Request: {\"e\":1}";
        QTest::newRow("401") << 401 << "Unauthorised: {\"e\":1}";
        QTest::newRow("403") << 403 << "Unauthorised: {\"e\":1}";
        QTest::newRow("500")
            << 500
            << "Error During Communication: Error occured while Communication with Server with "
               "StatusCode : 500";
    }
    void theReplyMapperRaisesTheKindOfItsStatus() {
        QFETCH(int, status);
        QFETCH(QString, text);
        testing::LogCapture quiet;
        NetworkService service;
        try {
            service._returnResponse(status, R"({"e":1})");
            // Reached if the call returns at all, which counts as an error here.
            QFAIL("no exception");
        } catch (const ApiException& e) {
            QCOMPARE(e.toString(), text);
            // Both ways to read the text must agree, since some callers catch the base type and
            // see just what().
            QCOMPARE(QString::fromUtf8(e.what()), text);
        }
    }

    // --- Multipart ---

    void dioPostSendsFilesAndFieldsWithUploadProgress() {
        testing::LogCapture log;
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write(QByteArray(4096, 'v'));
        // The client opens the file by its name, so bytes still held in this object's buffer would
        // be missing from the upload.
        file.flush();
        f->signIn(QStringLiteral("tok-1"));
        // A redirect with a JSON body: dioPost hands back the 302 itself, and the upload is not
        // sent a second time.
        f->server.on(QStringLiteral("teacher/courses/update"),
                     ScriptedReply::json(302, okEnvelope).withHeader("Location", "/elsewhere"));
        NetworkService service;
        const Outcome outcome = run(service.dioPost(
            QStringLiteral("teacher/courses/update"),
            {{QStringLiteral("name_en"), QStringLiteral("Algebra")},
             {QStringLiteral("image"),
              QVariant::fromValue(FilePart{file.fileName(), QStringLiteral("cover.png"), {}})},
             {QStringLiteral("answer[0][is_correct]"), QVariant(1)},
             {QStringLiteral("note"), QVariant()}}));
        QVERIFY2(outcome.response, qPrintable(outcome.text));
        QCOMPARE(outcome.response->statusCode(), 302); // redirects are not followed
        QCOMPARE(f->server.requests().size(), 1);
        const QByteArray body = f->server.requests().constFirst().body;
        // Checked byte by byte: a blank line separates a part's header from its value, and a line
        // break ends the value.
        QVERIFY(body.contains("name=\"name_en\"\r\n\r\nAlgebra\r\n"));
        QVERIFY(body.contains("name=\"image\"; filename=\"cover.png\""));
        // The content must arrive whole and unencoded.
        QVERIFY(body.contains(QByteArray(4096, 'v')));
        // Brackets in a name go out as they are, and the number 1 is sent as text.
        QVERIFY(body.contains("name=\"answer[0][is_correct]\"\r\n\r\n1\r\n"));
        // A null value becomes an empty field; the name is still sent.
        QVERIFY(body.contains("name=\"note\"\r\n\r\n\r\n"));
        // The parts keep the order in which they were given. Sorted by name, "image" would come
        // before "name_en".
        QVERIFY(body.indexOf("name_en") < body.indexOf("image"));
        QVERIFY(log.anyContains(QStringLiteral(" % uploaded")));
        // The last progress line must reach the full amount and not stop at the final chunk before
        // it.
        QVERIFY(log.anyContains(QStringLiteral("100.00 % uploaded")));
    }

    void aFileThatCannotBeReadFailsBeforeAnythingIsSent_data() {
        QTest::addColumn<QString>("operation");
        QTest::newRow("dioPost: raised") << "dioPost";
        QTest::newRow("postWithFormData: a failed response") << "postWithFormData";
    }
    void aFileThatCannotBeReadFailsBeforeAnythingIsSent() {
        QFETCH(QString, operation);
        testing::LogCapture quiet;
        QTemporaryDir dir;
        // A path inside a new, empty folder, so the file is certain not to exist.
        const QString missing = dir.filePath(QStringLiteral("cover.png"));
        f->server.on(QStringLiteral("x"), ScriptedReply::json(200, okEnvelope));
        NetworkService service;
        QString failure;
        // dioPost raises, whereas postWithFormData returns a failed response. The text has to be
        // the same in both cases.
        if (operation == u"dioPost") {
            try {
                testing::await(
                    service.dioPost(QStringLiteral("x"),
                                    {{QStringLiteral("image"), QVariant::fromValue(FilePart{missing})}}));
            } catch (const TransportException& e) {
                QCOMPARE(e.networkError(), 203); // QNetworkReply::ContentNotFoundError
                failure = QString::fromUtf8(e.what());
            }
        } else {
            MultipartForm form;
            form.addFile(QStringLiteral("image"), FilePart{missing});
            const ApiResponse response = testing::await(service.postWithFormData(QStringLiteral("x"), form));
            QVERIFY(response.isFailed());
            failure = response.error();
        }
        QCOMPARE(failure, QStringLiteral("cannot read the file ") + missing);
        // The server would have answered with 200, so the failure comes from the file, found out
        // before a request was made.
        QVERIFY(f->server.requests().isEmpty());
    }

    // --- Logout ---

    void logOutWipesTheSessionWhateverTheOutcome_data() {
        QTest::addColumn<int>("server"); // 0 answers, 1 refuses, 2 stalls
        QTest::addColumn<QString>("error");
        QTest::newRow("online") << 0 << "";
        QTest::newRow("offline") << 1 << "Error During Communication: No Internet connection";
        QTest::newRow("stalled") << 2 << "Connection Timeout: Connection timedout";
    }
    void logOutWipesTheSessionWhateverTheOutcome() {
        testing::NetworkFixture::shortTimeouts();
        QFETCH(int, server);
        QFETCH(QString, error);
        testing::LogCapture quiet;
        f->signIn(QStringLiteral("tok-1"));
        // A refusal by the user that must outlast the logout, where the wipe after a 403 would
        // turn it back to true.
        f->storage->saveToDisk(QStringLiteral("finger"), false); // "face" not stored: counts as allowed
        f->storage->saveToDisk(QStringLiteral("role_id"), 3);
        f->storage->saveToDisk(QStringLiteral("lang"), QStringLiteral("ar"));
        f->storage->saveToDisk(QStringLiteral("device_number"), QStringLiteral("D-1"));
        savedPassword = QStringLiteral("pw");
        // The saved password stays after a logout, in memory and in the secret store; the wipe
        // after a 403 removes both.
        f->putSecret(LocalStorageService::savedPasswordKey, QStringLiteral("pw"));
        notificationCount = 3;
        installmentCount = 2;
        userMain.firstName = QStringLiteral("Noura");
        if (server == 0)
            f->server.on(QStringLiteral("logout"), ScriptedReply::json(200, okEnvelope));
        else if (server == 1)
            f->goOffline();
        else
            f->server.on(QStringLiteral("logout"), ScriptedReply::stalled());

        NetworkService service;
        QString raised;
        // The failure still reaches the caller, but after the wipe has been done. It is caught
        // here so that the checks below run for each row.
        try {
            testing::await(service.logOut());
        } catch (const ApiException& e) {
            raised = e.toString();
        }

        QCOMPARE(raised, error);
        // Logging out is tried once, so a stalled server holds the user up for one time limit and
        // not for several.
        QCOMPARE(f->waits.size(), 0);
        // Offline, no request gets through, so there is nothing to look at.
        if (server != 1) {
            QCOMPARE(f->server.requestsTo(QStringLiteral("logout")).size(), 1);
            // The token has to be read before the wipe, or the server would not know whose session
            // to end.
            QCOMPARE(f->server.requests().constFirst().header("Authorization"), QByteArray("Bearer tok-1"));
        }
        QStringList keys = f->preferences->keys();
        keys.sort();
        QCOMPARE(keys, (QStringList{"device_number", "face", "finger", "lang"}));
        QCOMPARE(f->preferences->value(QStringLiteral("finger")), QVariant(false));
        QCOMPARE(f->preferences->value(QStringLiteral("face")), QVariant(true));
        QCOMPARE(f->preferences->value(QStringLiteral("device_number")), QVariant(QStringLiteral("D-1")));
        QCOMPARE(f->preferences->value(QStringLiteral("lang")), QVariant(QStringLiteral("ar")));
        // Read at once and not waited for: logOut() is done with the secret store when it returns.
        QCOMPARE(f->secret(QStringLiteral("token")), std::optional<QString>());
        QCOMPARE(f->secret(LocalStorageService::savedPasswordKey),
                 std::optional<QString>(QStringLiteral("pw")));
        QCOMPARE(savedPassword.value(), QStringLiteral("pw"));
        QCOMPARE(notificationCount.value(), 0);
        QCOMPARE(installmentCount.value(), 0);
        QCOMPARE(userMain.firstName, std::optional<QString>());
        QCOMPARE(sessionToken.value(), QString());
        QCOMPARE(f->route(), QStringLiteral("/Splash"));
    }

    // --- Reply size ---

    void aReplyOverTheSizeLimitFailsWithoutBeingRead_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("declared"); // the size in Content-Length; else only the bytes tell
        for (const QString& op : operations)
            QTest::addRow("%s, Content-Length", qPrintable(op)) << op << true;
        QTest::newRow("get, no length") << "get" << false;
        QTest::newRow("postwithtoken, no length") << "postwithtoken" << false;
    }
    void aReplyOverTheSizeLimitFailsWithoutBeingRead() {
        QFETCH(QString, operation);
        QFETCH(bool, declared);
        testing::LogCapture log;
        // Neither reply ever ends: only a client that stops reading at the limit has an answer
        // before its time limit.
        const QByteArray start = "{\"success\":true,\"data\":\"";
        // Declared: one byte over the limit, so the header alone is enough to refuse. Not
        // declared: the limit in filler after a start of 24 bytes, so the client passes the limit
        // while reading a body that does not end.
        if (declared)
            f->server.on(QStringLiteral("x"),
                         ScriptedReply::json(200, start)
                             .withHeader("Content-Length", QByteArray::number(maxReplyBytes + 1)));
        else
            f->server.on(QStringLiteral("x"),
                         ScriptedReply::unending(200, start + QByteArray(maxReplyBytes, 'a')));
        NetworkService service;
        const Outcome outcome = run(call(service, operation, QStringLiteral("x")));

        const QString failure = QStringLiteral("Error During Communication: The server's reply is too large");
        // The same text in both cases, but this operation carries it in a failed response instead
        // of an exception.
        if (operation == u"postWithFormData") {
            QVERIFY(outcome.response);
            QVERIFY(outcome.response->isFailed());
            QCOMPARE(outcome.response->error(), failure);
        } else {
            QCOMPARE(outcome.text, failure);
        }
        // The same reply would be too large again, so repeating the request would gain nothing.
        QCOMPARE(f->server.requests().size(), 1); // never tried again
        QVERIFY(f->waits.isEmpty());
        // Bounds each line of the log, so the refused body cannot have been written out.
        for (const QString& line : log.lines)
            QVERIFY2(line.size() <= 2 * shownBodyChars, qPrintable(line.left(200)));
    }

    void theSizeLimitMessageIsTranslated() {
        testing::LogCapture quiet;
        Translation::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::Kuwait));
        // Length one over the limit, so the client refuses on the header and the test needs no
        // large body.
        f->server.on(QStringLiteral("x"), ScriptedReply::json(200, "{").withHeader(
                                              "Content-Length", QByteArray::number(maxReplyBytes + 1)));
        NetworkService service;
        const Outcome outcome = run(service.get(QStringLiteral("x")));
        QCOMPARE(outcome.failure, QStringLiteral("ApiException"));
        // The leading words stay in English; just the message after them follows the language.
        QCOMPARE(outcome.text, QStringLiteral("Error During Communication: رد الخادم أكبر من المسموح"));
    }

    // --- Log lines ---

    void aLongReplyIsLoggedOnceByItsStartAndSize_data() {
        QTest::addColumn<QString>("operation");
        for (const QString& op : operations.mid(0, 4))
            QTest::newRow(qPrintable(op)) << op;
    }
    void aLongReplyIsLoggedOnceByItsStartAndSize() {
        QFETCH(QString, operation);
        // One secret stands near the start, where it must be shown masked, and the other at the
        // very end, behind more than half a megabyte of entries. Neither may appear in any line.
        QByteArray body = R"({"success":true,"message":"ok","data":{"token":"SECRET-1","items":[)";
        for (int i = 0; i < 20000; ++i)
            body += (i ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(i) + R"(,"name":"course"})";
        body += R"(],"code":"SECRET-2"}})";
        f->server.on(QStringLiteral("x"), ScriptedReply::json(200, body));
        testing::LogCapture log;
        NetworkService service;
        const Outcome outcome = run(call(service, operation, QStringLiteral("x")));
        QVERIFY2(outcome.response, qPrintable(outcome.text));
        // The logged text is cut, but the caller gets the value in full.
        QCOMPARE(outcome.response->member(u"data")->member(u"items")->array().size(), 20000);

        QStringList shown;
        for (const QString& line : log.lines) {
            // The 200 characters on top are room for the label before the text and the size after
            // it.
            QVERIFY2(line.size() <= shownBodyChars + 200, qPrintable(line.left(200)));
            QVERIFY2(!line.contains(QStringLiteral("SECRET")), qPrintable(line.left(200)));
            // Picks the lines that begin to show this reply. Two of them would mean that it was
            // logged both on arrival and after decoding.
            if (line.contains(QStringLiteral(R"({"success":true,"message":"ok")")))
                shown.append(line);
        }
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains(QStringLiteral(R"("token":"********")")), qPrintable(shown[0]));
        // The size is that of the whole body in bytes, not of the part shown.
        QVERIFY2(shown[0].endsWith(QStringLiteral("(%1 bytes)").arg(body.size())), qPrintable(shown[0]));
    }

    void theConsoleNeverCarriesSecrets() {
        testing::LogCapture log;
        f->signIn(QStringLiteral("tok-SECRET-1"));
        guestSessionToken = QStringLiteral("guest-SECRET-2");
        // Each planted value contains SECRET and a number of its own, so a failing line tells at
        // once which source it came from.
        const QByteArray reply =
            R"({"success":true,"message":"ok","data":{"token":"tok-SECRET-3","user":{"device_token":"SECRET-4",)"
            R"("code":"SECRET-5"},"stream_key":"SECRET-6","rtmp_link":"rtmp://h/SECRET-7",)"
            R"("payment_link":"https://pay.example/gateway/pay-SECRET-14"}})";
        f->server.on(QStringLiteral("x"), ScriptedReply::json(200, reply));
        NetworkService service;
        QVERIFY(run(service.get(QStringLiteral("x"))).response);
        // A secret in the query: the address is logged too, so it has to be masked there as well.
        QVERIFY(
            run(service.getwithToken(withQuery(QStringLiteral("x"), {{QStringLiteral("token"), "SECRET-8"}})))
                .response);
        // Several secrets in one body, next to a phone number that is not one.
        QVERIFY(run(service.postwithtoken(QStringLiteral("x"), {{"phone", "965"},
                                                                {"password", "pw-SECRET-9"},
                                                                {"password_confirmation", "pw-SECRET-9"},
                                                                {"device_token", "SECRET-10"}}))
                    .response);
        QVERIFY(run(service.postListwithtoken(QStringLiteral("x"),
                                              {{QStringLiteral("old_password"), "SECRET-11"}}))
                    .response);
        QVERIFY(
            run(service.dioPost(QStringLiteral("x"), {{QStringLiteral("code"), QStringLiteral("SECRET-12")}}))
                .response);
        // The multipart form takes its own path to the log, separate from the fields of dioPost.
        MultipartForm form;
        form.addField(QStringLiteral("password"), QStringLiteral("SECRET-13"));
        QVERIFY(run(service.postWithFormData(QStringLiteral("x"), form)).response);
        testing::await(f->storage->removeFromDisk(QStringLiteral("token")));
        QVERIFY(run(service.getwithToken(QStringLiteral("x"))).response); // the guest header
        // Signs in again, because the logout request is to carry a real token, and that header
        // must be masked too.
        f->signIn(QStringLiteral("tok-SECRET-1"));
        f->server.on(QStringLiteral("logout"), ScriptedReply::json(200, reply));
        testing::await(service.logOut());

        // This and the next two lines show that the log was captured at all. Without them the
        // search below would also pass on an empty log.
        QVERIFY(log.anyContains(QStringLiteral("getwithTokengetwithTokengetwithTokengetwithToken")));
        QVERIFY(log.anyContains(QStringLiteral("Authorization: ********")));
        QVERIFY(log.anyContains(QStringLiteral("response logout :")));
        // Covers each line from all the calls above, headers, addresses, bodies and replies alike.
        for (const QString& line : log.lines)
            QVERIFY2(!line.contains(QStringLiteral("SECRET")), qPrintable(line));
    }

    void constructionNeedsTheConnectivityMonitor() {
        // Removes the monitor that the service looks up when it is built, so the constructor must
        // raise instead of leaving a service without one.
        engine::registry().reset();
        QVERIFY_THROWS_EXCEPTION(engine::NotRegistered, NetworkService());
    }
};

QTEST_MAIN(TestNetworkService)
#include "tst_network_service.moc"
