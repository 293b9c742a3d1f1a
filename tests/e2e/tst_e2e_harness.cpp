// The end-to-end harness itself: it starts the real programs, reads what the sandbox saw, keeps Vask
// in a home of its own, and leaves no process behind.
#include "support/e2e_client.h"
#include "support/e2e_process.h"
#include "support/e2e_sandbox.h"

#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using testing::E2eClient;
using testing::E2eProcess;
using testing::E2eSandbox;
using testing::SandboxRequest;

namespace {

// The offscreen platform's note when the window is raised, in the form the client is started with.
const QRegularExpression windowRaised(QStringLiteral("^warning: This plugin does not support raise\\(\\)$"));

// The program path comes from a compile-time macro; an empty seedDir passes no folder of the
// test's own.
E2eSandbox::Options sandboxOptions(const QString& seedDir = {}) {
    return {.program = QStringLiteral(VASK_SANDBOX_PROGRAM), .seedDir = seedDir};
}
E2eClient::Options clientOptions() {
    return {.program = QStringLiteral(VASK_PROGRAM)};
}

// A process that is neither running nor waiting to be reaped.
bool isGone(qint64 pid) {
    // The stat line reads like "4821 (sh) Z 1 ...": the state letter stands two characters after
    // the closing bracket of the program name. The name may itself hold spaces and brackets, hence
    // the search for the last ")". A missing file means the process has been reaped; "Z" means it
    // has ended and only waits for its parent.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.mid(close + 2, 1) == "Z";
}

// Linux shows here the environment the process was started with, as NAME=value items split by zero
// bytes. An unreadable file gives an empty map, so a check that a name is absent means something
// only beside one that finds a name.
QMap<QString, QString> environmentOf(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/environ").arg(pid));
    QMap<QString, QString> out;
    if (!file.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& item : file.readAll().split('\0')) {
        const qsizetype equals = item.indexOf('=');
        // Drops the empty piece after the last zero byte and items without a name. The cut is at
        // the first "=", so "A=b=c" gives "A" and "b=c".
        if (equals > 0)
            out.insert(QString::fromLocal8Bit(item.left(equals)),
                       QString::fromLocal8Bit(item.mid(equals + 1)));
    }
    return out;
}

// Every entry under the folders, with size and change time, for telling whether anything was written.
QStringList snapshot(const QStringList& folders) {
    QStringList out;
    for (const QString& folder : folders) {
        const QFileInfo root(folder);
        // The folder itself gets a line too, so that creating it empty also changes the snapshot.
        out.append(folder + (root.exists() ? QStringLiteral(" exists") : QStringLiteral(" absent")));
        // Hidden and System bring in dot files, broken links and special files, which a plain
        // listing would pass over.
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            out.append(QStringLiteral("%1 %2 %3")
                           .arg(info.filePath())
                           .arg(info.size())
                           .arg(info.lastModified().toMSecsSinceEpoch()));
        }
    }
    return out;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and calls a slot once for each
// row of its _data twin. Tests about starting, stopping or seeding build their own sandbox and
// client on the stack; the table tests that only read requests share m_sandbox and m_vask, which
// the first row in need of them starts and cleanupTestCase() ends.
class E2eHarness : public QObject {
    Q_OBJECT

    struct Answer {
        // Stays 0 when no HTTP answer came, for instance after a timeout, so it never equals a
        // status a row expects.
        int status = 0;
        QByteArray body;
    };

    // A request to the sandbox from the test, standing in for the client.
    Answer send(const QUrl& base, const QByteArray& method, const QString& pathAndQuery,
                const QByteArray& body, const QByteArray& locale, const QString& token = {}) {
        // Resolving "login" against a base that ends in "/public/api/" gives
        // ".../public/api/login". The path must have no leading slash, or it would replace the
        // base's whole path. A "?version=12" in the text becomes the query.
        QNetworkRequest request(base.resolved(QUrl(pathAndQuery)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        request.setRawHeader("Accept", "application/json");
        request.setRawHeader("locale", locale);
        // Exactly one of the two headers is sent. The tests expect the sandbox to record them as
        // the caller "guest" or "bearer".
        if (token.isEmpty())
            request.setRawHeader("guest", "");
        else
            request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        // Aborts a stalled transfer after 10 s, which also emits finished() and so ends the event
        // loop below.
        request.setTransferTimeout(10000);
        // The caller owns the reply, so the unique_ptr deletes it on return, after status and body
        // have been read from it.
        std::unique_ptr<QNetworkReply> reply(m_network.sendCustomRequest(request, method, body));
        // A reply that has already finished will not emit the signal again, and a loop started
        // then would never quit.
        if (!reply->isFinished()) {
            QEventLoop loop;
            connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec();
        }
        // An error status such as 443 comes back like any other, with its body, so that rows can
        // expect it.
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    }

private slots:
    void initTestCase() { m_network.setProxy(QNetworkProxy::NoProxy); }

    void sandboxGivesItsApiBase() {
        E2eSandbox sandbox(sandboxOptions());
        // The address is known only after a start: the port differs from run to run, which is why
        // the pattern below takes any digits.
        QVERIFY(sandbox.apiBase().isEmpty());
        QVERIFY2(sandbox.start(), qPrintable(sandbox.failure()));
        QVERIFY(sandbox.isRunning());
        // The slash at the end is part of the check, since send() resolves relative paths against
        // this address.
        QVERIFY2(QRegularExpression(QStringLiteral("^http://127\\.0\\.0\\.1:\\d+/public/api/$"))
                     .match(sandbox.apiBase().toString())
                     .hasMatch(),
                 qPrintable(sandbox.apiBase().toString()));
        // A failure to read the requests gives no value at all, which is kept apart from an empty
        // list. The list must be empty here, so starting the sandbox must not itself leave a
        // request on record.
        const auto requests = sandbox.requests();
        QVERIFY2(requests, qPrintable(sandbox.failure()));
        QVERIFY(requests->isEmpty());
    }

    void sandboxRecordsEachRequest_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("pathAndQuery");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("queryKey");
        QTest::addColumn<QString>("queryValue");
        QTest::addColumn<QString>("bodyKey");
        QTest::addColumn<QString>("bodyValue");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("userId"); // 0: a guest without a token
        // The query is split off in the record: "version/is_live?version=12" is expected as the
        // path "version/is_live" and the query value "12" under "version".
        QTest::newRow("a query") << QByteArray("GET") << "version/is_live?version=12" << QByteArray()
                                 << QByteArray("en") << "version/is_live"
                                 << "version"
                                 << "12"
                                 << ""
                                 << "" << 200 << 0;
        // The password goes out as "student123" and must come back from the record as "***".
        QTest::newRow("a JSON body, its password masked")
            << QByteArray("POST") << "login"
            << QByteArray(R"({"phone":"55512345","phone_code":"965","password":"student123"})")
            << QByteArray("ar") << "login"
            << ""
            << ""
            << "password"
            << "***" << 200 << 0;
        // 443 is no standard HTTP status; the row shows that such a number gets through to both
        // the answer and the record unchanged.
        QTest::newRow("a status of the API's own")
            << QByteArray("POST") << "login"
            << QByteArray(R"({"phone":"50000009","phone_code":"965","password":"x"})") << QByteArray("en")
            << "login"
            << ""
            << ""
            << "phone"
            << "50000009" << 443 << 0;
        // A userId other than 0 makes the test sign in first and send the token with the row's
        // request.
        QTest::newRow("a signed-in student")
            << QByteArray("GET") << "user/my_profile" << QByteArray() << QByteArray("en") << "user/my_profile"
            << ""
            << ""
            << ""
            << "" << 200 << 7;
    }
    void sandboxRecordsEachRequest() {
        QFETCH(QByteArray, method);
        QFETCH(QString, pathAndQuery);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, locale);
        QFETCH(QString, path);
        QFETCH(QString, queryKey);
        QFETCH(QString, queryValue);
        QFETCH(QString, bodyKey);
        QFETCH(QString, bodyValue);
        QFETCH(int, status);
        QFETCH(int, userId);
        // Must come first: m_sandbox is null until the first call, and set after it even when the
        // start failed, so its failure() can be read.
        QVERIFY2(startSharedSandbox(), qPrintable(m_sandbox->failure()));
        QString token;
        if (userId != 0) {
            const Answer signIn =
                send(m_sandbox->apiBase(), "POST", QStringLiteral("login"),
                     R"({"phone":"55512345","phone_code":"965","password":"student123"})", "en");
            // A body that is not JSON, or lacks either key, ends as an empty string here instead
            // of an error; the next check then prints the body.
            token = QJsonDocument::fromJson(signIn.body)["data"]["token"].toString();
            QVERIFY2(!token.isEmpty(), signIn.body.constData());
        }
        // Has to follow the sign-in. Otherwise the login would count as well, and the signed-in
        // row would find two requests where one is expected.
        QVERIFY2(m_sandbox->clearRequests(), qPrintable(m_sandbox->failure()));

        QCOMPARE(send(m_sandbox->apiBase(), method, pathAndQuery, body, locale, token).status, status);
        const auto requests = m_sandbox->requests();
        QVERIFY2(requests, qPrintable(m_sandbox->failure()));
        QCOMPARE(requests->size(), 1);
        const SandboxRequest& r = requests->first();
        QCOMPARE(r.method, QString::fromLatin1(method));
        QCOMPARE(r.path, path);
        QCOMPARE(r.locale, QString::fromLatin1(locale));
        QCOMPARE(r.caller, userId != 0 ? QStringLiteral("bearer") : QStringLiteral("guest"));
        QCOMPARE(r.status, status);
        QVERIFY2(!r.unexpected(), qPrintable(r.describe())); // each row is a request of the table
        // A guest's request has no user id, which value_or() turns into the 0 that the table uses
        // for a guest.
        QCOMPARE(r.userId.value_or(0), userId);
        if (!queryKey.isEmpty())
            QCOMPARE(r.queryValue(queryKey), queryValue);
        else
            QVERIFY(r.query.isEmpty());
        if (!bodyKey.isEmpty())
            QCOMPARE(r.body[bodyKey].toString(), bodyValue);
        // The same request is looked up by path and method; with the method changed to DELETE
        // nothing may match, which shows that the method really filters.
        QCOMPARE(m_sandbox->requestsTo(path, QString::fromLatin1(method)).size(), 1);
        QVERIFY(m_sandbox->requestsTo(path, QStringLiteral("DELETE")).isEmpty());

        // Also leaves the shared sandbox with an empty record for the next row.
        QVERIFY(m_sandbox->clearRequests());
        const auto after = m_sandbox->requests();
        QVERIFY(after && after->isEmpty());
    }

    // What the server holds, read as one account: the teacher's own courses, none for a wrong password.
    void sandboxAnswersASignedInAccount() {
        E2eSandbox sandbox(sandboxOptions());
        QVERIFY2(sandbox.start(), qPrintable(sandbox.failure()));
        const auto courses = sandbox.getAs(QStringLiteral("66654321"), QStringLiteral("teacher123"),
                                           QStringLiteral("teacher/courses"));
        // getAs() gives no value when it fails, with the reason in failure(). The wrong password
        // below takes that way and must be reported as "refused".
        QVERIFY2(courses, qPrintable(sandbox.failure()));
        QVERIFY(courses->value("success").toBool());
        QVERIFY(courses->value("data").toObject().value("total_courses").toInt() > 0);
        QVERIFY(!sandbox.getAs(QStringLiteral("66654321"), QStringLiteral("wrong"),
                               QStringLiteral("teacher/courses")));
        QVERIFY2(sandbox.failure().contains(QStringLiteral("refused")), qPrintable(sandbox.failure()));
    }

    void sandboxServesAnotherSeedFolder() {
        // Declared before the sandbox and so destroyed after it: the folder stays in place for as
        // long as the sandbox runs.
        QTemporaryDir seed;
        // The whole seed is copied and then one name changed, so the sandbox gets a complete
        // folder and the source folder stays untouched.
        for (const QFileInfo& file : QDir(QStringLiteral(VASK_SANDBOX_SEED_DIR)).entryInfoList(QDir::Files))
            QVERIFY(QFile::copy(file.filePath(), seed.filePath(file.fileName())));
        QFile accounts(seed.filePath(QStringLiteral("accounts.json")));
        QVERIFY(accounts.open(QIODevice::ReadWrite));
        QJsonArray list = QJsonDocument::fromJson(accounts.readAll()).array();
        QJsonObject first = list[0].toObject();
        first.insert(QStringLiteral("first_name"), QStringLiteral("Reseeded"));
        list[0] = first;
        // Cuts the file to nothing, which also moves the position back from the end to 0. Without
        // this the new JSON would be written after the old.
        accounts.resize(0);
        accounts.write(QJsonDocument(list).toJson());
        // Closing flushes the text to disk, which must happen before the sandbox starts and reads
        // it.
        accounts.close();

        E2eSandbox sandbox(sandboxOptions(seed.path()));
        QVERIFY2(sandbox.start(), qPrintable(sandbox.failure()));
        // Waits up to 20 s for the account line instead of counting on it being printed by the
        // time start() returns. The console is read in full only afterwards.
        QVERIFY2(
            sandbox.waitForConsoleLine(QRegularExpression(QStringLiteral("^account: .*\\(Reseeded ")), 20s)
                .hasMatch(),
            qPrintable(sandbox.consoleLines().join(u'\n')));
        const QStringList console = sandbox.consoleLines();
        QVERIFY(console.contains(QStringLiteral("VASK_SANDBOX_API=") + sandbox.apiBase().toString()));
        // Only the first account was renamed, so exactly one account line may show the new name.
        QVERIFY2(console.filter(QStringLiteral("account: ")).filter(QStringLiteral("(Reseeded ")).size() == 1,
                 qPrintable(console.join(u'\n')));
    }

    void sandboxThatCannotStartSaysWhy_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("seedDir");
        QTest::addColumn<QString>("said");
        // This row fails at launch; the next one launches the real program, which gives up before
        // it prints its address.
        QTest::newRow("no such program") << "/nonexistent/vask-sandbox"
                                         << ""
                                         << "did not start";
        QTest::newRow("no such seed folder") << VASK_SANDBOX_PROGRAM << "/nonexistent/seed"
                                             << "printed no address line"; // and its own words:
    }
    void sandboxThatCannotStartSaysWhy() {
        QFETCH(QString, program);
        QFETCH(QString, seedDir);
        QFETCH(QString, said);
        E2eSandbox sandbox({.program = program, .seedDir = seedDir});
        QVERIFY(!sandbox.start());
        QVERIFY2(sandbox.failure().contains(said), qPrintable(sandbox.failure()));
        // Only the row with a seed folder gets a program running, so only there can the failure
        // carry the program's own words.
        if (!seedDir.isEmpty())
            QVERIFY2(sandbox.failure().contains(QStringLiteral("vask-sandbox: seed:")),
                     qPrintable(sandbox.failure()));
        QVERIFY(!sandbox.isRunning());
    }

    void tellsVasksWarningsFromOtherLines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("warning");
        QTest::newRow("a warning") << "warning: QFile::remove: Empty or null file name" << true;
        QTest::newRow("a warning of a category") << "warning: vask.network: no answer" << true;
        QTest::newRow("a critical message") << "critical: cannot save the store" << true;
        QTest::newRow("a fatal message") << "fatal: no window" << true;
        QTest::newRow("an informative line")
            << "Can't fetch the method: 'no answer within 3000 ms'." << false;
        // The level has to stand at the start of the line; the word further in does not count.
        QTest::newRow("a line that mentions a warning") << "the word warning: inside" << false;
        // This and the next row begin with "warning: " like Vask's own, yet must not count,
        // because they come from the offscreen platform plugin.
        QTest::newRow("the offscreen platform's note")
            << "warning: This plugin does not support raise()" << false;
        QTest::newRow("another of its notes")
            << "warning: This plugin does not support propagateSizeHints()" << false;
    }
    void tellsVasksWarningsFromOtherLines() {
        QFETCH(QString, line);
        QFETCH(bool, warning);
        QCOMPARE(E2eClient::isWarning(line), warning);
    }

    void vaskStaysUpAndPrintsNoWarningOfItsOwn() {
        E2eSandbox sandbox(sandboxOptions());
        QVERIFY2(sandbox.start(), qPrintable(sandbox.failure()));
        E2eClient vask(clientOptions(), sandbox);
        QVERIFY2(vask.start(), qPrintable(vask.failure()));
        // Its window is up once the offscreen platform has been asked to raise it.
        QVERIFY2(vask.waitForConsoleLine(windowRaised, 20s).hasMatch(), qPrintable(vask.console()));
        // Checked after the window is up and before stop(), so that a client that ended early is
        // not taken for one that was stopped.
        QVERIFY2(vask.isRunning(), qPrintable(vask.console()));
        QVERIFY2(vask.warnings().isEmpty(), qPrintable(vask.console()));
        QVERIFY2(vask.stop(), qPrintable(vask.console())); // it had not ended by itself
        QVERIFY(!vask.isRunning());
    }

    void vaskKeepsToItsTemporaryHome() {
        // These are resolved in the test's own environment, so they name the user's real Vask
        // folders, not those in the temporary home.
        const QStringList ownFolders{
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Vask"),
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Vask"),
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Vask")};
        // Taken before the client exists and compared after it is destroyed, so anything written
        // at start, while running or at exit shows up.
        const QStringList before = snapshot(ownFolders);

        // As on a desktop: a display and a session bus that Vask must not reach.
        const QByteArray display = qgetenv("DISPLAY");
        const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DISPLAY", ":97");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        // A failing QVERIFY returns from the function at once, so the restoring is left to a
        // guard. A null value means the variable was not set and must be removed again; one that
        // was set but empty is put back as empty.
        const auto restore = qScopeGuard([&] {
            display.isNull() ? qunsetenv("DISPLAY") : qputenv("DISPLAY", display);
            bus.isNull() ? qunsetenv("DBUS_SESSION_BUS_ADDRESS") : qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
        });

        E2eSandbox sandbox(sandboxOptions());
        QVERIFY2(sandbox.start(), qPrintable(sandbox.failure()));
        // Lives outside the block, because the path is still needed once the client and its home
        // are gone.
        QString home;
        {
            E2eClient vask(clientOptions(), sandbox);
            home = vask.home().path();
            QVERIFY(vask.home().exists());
            QVERIFY2(vask.start(), qPrintable(vask.failure()));
            // With the window up, the client's program has surely replaced the forked copy of the
            // test, so the environment read next is its own.
            QVERIFY(vask.waitForConsoleLine(windowRaised, 20s).hasMatch());

            const QMap<QString, QString> seen = environmentOf(vask.processId());
            QCOMPARE(seen.value(QStringLiteral("VASK_API_BASE")), sandbox.apiBase().toString());
            QCOMPARE(seen.value(QStringLiteral("QT_QPA_PLATFORM")), QStringLiteral("offscreen"));
            for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                     "XDG_RUNTIME_DIR", "TMPDIR"}) {
                const QString value = seen.value(QLatin1String(name));
                // The added slash keeps a neighbour out: with the home "/tmp/a", "/tmp/a/data"
                // passes and "/tmp/ab" does not.
                QVERIFY2(value == home || value.startsWith(home + u'/'), qPrintable(name + (" = " + value)));
                QVERIFY2(QFileInfo(value).isDir(), qPrintable(value));
            }
            // Both must be missing altogether; a name with an empty value would still be in the
            // map and fail.
            QVERIFY(!seen.contains(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")));
            QVERIFY(!seen.contains(QStringLiteral("DISPLAY")));
            // The cwd entry is a link. Both sides are made canonical, so a temporary folder
            // reached through a link still compares equal.
            QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/cwd").arg(vask.processId())).canonicalFilePath(),
                     QFileInfo(home).canonicalFilePath());
        }
        // The client was destroyed at the end of the block, and its home must have gone with it.
        QVERIFY2(!QFileInfo::exists(home), qPrintable(home));
        QCOMPARE(snapshot(ownFolders), before);
    }

    void clientWaitsForWhatTheSandboxSaw_data() {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("awaited");
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("found");
        // An empty method matches a request of any method; the next two rows name one, first the
        // right one and then a wrong one.
        QTest::newRow("the path") << "version/is_live?version=12"
                                  << "version/is_live"
                                  << "" << true;
        QTest::newRow("the path and method") << "version/is_live?version=12"
                                             << "version/is_live"
                                             << "GET" << true;
        QTest::newRow("another method") << "version/is_live?version=12"
                                        << "version/is_live"
                                        << "POST" << false;
        QTest::newRow("another path") << "version/is_live?version=12"
                                      << "sections"
                                      << "" << false;
    }
    void clientWaitsForWhatTheSandboxSaw() {
        QFETCH(QString, sent);
        QFETCH(QString, awaited);
        QFETCH(QString, method);
        QFETCH(bool, found);
        // Only the first row starts the client, and later rows use it again. If the sandbox does
        // not start, m_vask stays null and the next row comes through here again.
        if (!m_vask) {
            QVERIFY2(startSharedSandbox(), qPrintable(m_sandbox->failure()));
            m_vask = std::make_unique<E2eClient>(clientOptions(), *m_sandbox);
            QVERIFY2(m_vask->start(), qPrintable(m_vask->failure()));
        }
        // Rows send the same path, so a request left from an earlier row could satisfy the wait
        // below.
        QVERIFY2(m_sandbox->clearRequests(), qPrintable(m_sandbox->failure()));
        QCOMPARE(send(m_sandbox->apiBase(), "GET", sent, {}, "en").status, 200);
        // A wait that should succeed returns as soon as the request is seen, so 20 s is only an
        // upper limit. A wait that should fail lasts its full time, hence the short 300 ms.
        const std::optional<SandboxRequest> request =
            m_vask->waitForRequest(awaited, found ? 20s : 300ms, method);
        QCOMPARE(request.has_value(), found);
        if (found)
            QCOMPARE(request->path, awaited);
        QVERIFY(m_vask->isRunning());
    }

    void waitsForAConsoleLine_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("line");
        // The sleep keeps the shell alive, so the line has to be found while the program runs and
        // not at its end.
        QTest::newRow("the first line") << "echo ready; sleep 300"
                                        << "^ready$"
                                        << "ready";
        // Lines on standard error must be found as well, and lines that do not match must be
        // passed over.
        QTest::newRow("after other lines, on standard error")
            << "echo one; echo two; echo 'code: 4821' >&2; sleep 300"
            << "^code: (\\d+)$"
            << "code: 4821";
        // printf adds no newline, so the text counts as a line only once the program has ended.
        QTest::newRow("a line without its end, once the program ends") << "printf last"
                                                                       << "^last$"
                                                                       << "last";
        QTest::newRow("never printed, the program ends") << "echo other"
                                                         << "^ready$"
                                                         << "";
        QTest::newRow("never printed, the program runs on") << "echo other; sleep 300"
                                                            << "^ready$"
                                                            << "";
    }
    void waitsForAConsoleLine() {
        QFETCH(QString, script);
        QFETCH(QString, pattern);
        QFETCH(QString, line);
        E2eProcess process(QStringLiteral("sh"));
        QVERIFY2(process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script},
                               QProcessEnvironment::systemEnvironment()),
                 qPrintable(process.failure()));
        // An empty expected line stands for "never printed": the wait is then short and must end
        // without a match.
        const QRegularExpressionMatch match =
            process.waitForLine(QRegularExpression(pattern), line.isEmpty() ? 300ms : 20s);
        // Without a match captured(0) is a null string, which compares equal to the empty one in
        // the table.
        QCOMPARE(match.captured(0), line);
    }

    void leavesNoProcessBehind_data() {
        QTest::addColumn<QString>("script");
        // The shell prints the process id of its background sleep and then waits, so there are two
        // processes to clean up: the shell and its child.
        QTest::newRow("one that ends on terminate") << "sleep 300 & echo $!; wait";
        // An ignored signal stays ignored in programs the shell starts, so neither the shell nor
        // the sleep ends on terminate.
        QTest::newRow("one that ignores terminate") << "trap '' TERM; sleep 300 & echo $!; wait";
    }
    void leavesNoProcessBehind() {
        QFETCH(QString, script);
        qint64 pid = 0;
        qint64 child = 0;
        {
            E2eProcess process(QStringLiteral("sh"));
            QVERIFY(process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script},
                                  QProcessEnvironment::systemEnvironment()));
            pid = process.processId();
            const QRegularExpressionMatch printed =
                process.waitForLine(QRegularExpression(QStringLiteral("^\\d+$")), 20s);
            QVERIFY2(printed.hasMatch(), qPrintable(process.output()));
            child = printed.captured(0).toLongLong();
            // Shows that the child was really running; without this the check at the end could
            // pass for a process that never lived.
            QVERIFY(!isGone(child));
            process.stop(100ms);
        }
        // The shell is the test's own child and must be gone at once. Its sleep is not, so it is
        // polled for a while instead.
        QVERIFY(isGone(pid));
        QTRY_VERIFY(isGone(child)); // reaped by whoever inherits it
    }

    void stopsBothProgramsWithTheirOwners_data() {
        QTest::addColumn<bool>("stopFirst");
        QTest::newRow("stopped, then destroyed") << true;
        QTest::newRow("destroyed while running, as when a test fails") << false;
    }
    void stopsBothProgramsWithTheirOwners() {
        QFETCH(bool, stopFirst);
        qint64 sandboxPid = 0;
        qint64 vaskPid = 0;
        {
            // The sandbox comes first because the client is built on it; in the row without stop()
            // the client is thus destroyed before the sandbox.
            E2eSandbox sandbox(sandboxOptions());
            QVERIFY2(sandbox.start(), qPrintable(sandbox.failure()));
            E2eClient vask(clientOptions(), sandbox);
            QVERIFY2(vask.start(), qPrintable(vask.failure()));
            // The ids are noted while both run, as they are needed after the objects have gone.
            sandboxPid = sandbox.processId();
            vaskPid = vask.processId();
            QVERIFY(!isGone(sandboxPid));
            QVERIFY(!isGone(vaskPid));
            if (stopFirst) {
                QVERIFY(vask.stop());
                QVERIFY(sandbox.stop());
                // Checked inside the block, so it is stop() that ended them and not the
                // destructors.
                QVERIFY(isGone(vaskPid));
                QVERIFY(isGone(sandboxPid));
                QVERIFY(!vask.stop()); // nothing left to stop
            }
        }
        QVERIFY(isGone(vaskPid));
        QVERIFY(isGone(sandboxPid));
    }

    void cleanupTestCase() {
        // The client goes first, as it was built with a reference to the sandbox.
        m_vask.reset();
        m_sandbox.reset();
    }

private:
    // The first call creates and starts the sandbox; later calls only tell whether it still runs.
    // A sandbox that failed to start or has ended is not started again, so every later row that
    // asks for it fails too.
    bool startSharedSandbox() {
        if (m_sandbox)
            return m_sandbox->isRunning();
        m_sandbox = std::make_unique<E2eSandbox>(sandboxOptions());
        return m_sandbox->start();
    }

    QNetworkAccessManager m_network;
    // Shared by the rows of the tables that only read what the sandbox saw.
    std::unique_ptr<E2eSandbox> m_sandbox;
    // Declared after m_sandbox and so destroyed before it, in case cleanupTestCase() has not
    // already done so.
    std::unique_ptr<E2eClient> m_vask;
};

// Provides main() with the application object that the network requests and event loops above
// need. The include after it brings in the moc code, which a Q_OBJECT class defined in a .cpp file
// requires.
QTEST_MAIN(E2eHarness)
#include "tst_e2e_harness.moc"
