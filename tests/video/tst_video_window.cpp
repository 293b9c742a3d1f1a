/*
 * Opens the hosted-video window against a server in the test's own process and checks what ends up
 * reported, shown or refused. LocalSandbox starts the API and the player on one loopback origin,
 * and WindowFixture points the client at that origin and signs a student in. The tests that go
 * through the course controller hold its task while they drive the window, wait for the task to
 * finish, then read the requests the sandbox recorded. Others open the page or the bare window
 * directly, to look at isolation and at which addresses are accepted. The navigator and the
 * client's address settings are shared by the whole process, so the fixture sets them before a
 * test and puts back the navigator and video origin afterwards.
 */
#include "../course/course_fixture.h"

#include "constants/app_state.h"
#include "engine/navigation/back_keys.h"
#include "engine/navigation/navigator.h"
#include "media/media_face.h"
#include "pages/video_webview.h"
#include "sandbox/http_front.h"
#include "sandbox/pictures.h"
#include "sandbox/sandbox.h"

#include <QDir>
#include <QJsonArray>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>

#include <memory>

namespace {

constexpr int studentId = 7; // Noura, who owns course 103
constexpr qint64 boughtLecture = 408;
constexpr qint64 boughtVideo = 881;
constexpr int slow = 60000; // WebEngine's first start on a loaded machine

// The sandbox on loopback in this process: its origin serves the API and the stand-in player.
struct LocalSandbox {
    // Members are destroyed in reverse order, so the front goes before the API and the pictures it
    // was built on.
    sandbox::Seed seed;
    sandbox::Pictures pictures;
    std::unique_ptr<sandbox::Sandbox> api;
    std::unique_ptr<sandbox::HttpFront> front;
    QString origin;

    LocalSandbox() {
        auto* tcp = new QTcpServer; // the front takes it over
        // Port 0 lets the system pick a free port, so runs side by side do not collide. The port
        // is known only once listening has succeeded, which is why the origin is put together
        // after this.
        if (!tcp->listen(QHostAddress::LocalHost, 0))
            qFatal("the sandbox cannot listen");
        origin = QStringLiteral("http://127.0.0.1:%1").arg(tcp->serverPort());
        QString error;
        // The seed is loaded with the origin, so it has to come after the port is known and before
        // the API is built from it.
        if (!seed.load(QStringLiteral(VASK_SANDBOX_SEED_DIR), origin, &error))
            qFatal("seed: %s", qPrintable(error));
        api = std::make_unique<sandbox::Sandbox>(seed);
        front = std::make_unique<sandbox::HttpFront>(*api, pictures);
        front->bind(tcp);
    }

    // Picks the recorded requests by exact path, in the order the sandbox lists them. A request
    // whose body is not an object still counts, as an empty object.
    QList<QJsonObject> bodiesTo(const QString& path) const {
        QList<QJsonObject> bodies;
        for (const QJsonValue& entry : api->requests())
            if (entry[QStringLiteral("path")].toString() == path)
                bodies.append(entry[QStringLiteral("body")].toObject());
        return bodies;
    }
};

// The student signed in against the sandbox, with the program's wiring.
struct WindowFixture : testing::CourseFixture {
    LocalSandbox sandbox;
    std::shared_ptr<HeaderMedia> media = std::make_shared<HeaderMedia>();

    WindowFixture() {
        // The base class is already constructed here, so these values replace whatever it set.
        // Requests are later looked up by the part of the path after this prefix, such as
        // video/change_watch_percentage.
        apiBaseUrl = sandbox.origin + QStringLiteral("/public/api/");
        hostedVideoOrigin = QUrl(sandbox.origin);
        // The session is opened in the sandbox's own state, so no sign-in request has to be made
        // first.
        const QString token = sandbox.api->state().openSession(studentId);
        signIn(token);
        sessionToken = token;
        // Both are static members of the class, so they are set before a test opens its page.
        VideoWebView::settleMs = 0;
        VideoWebView::probeMs = 50;
    }
    ~WindowFixture() {
        // The pages go first, while the sandbox is still alive: members are destroyed only after
        // this body has run.
        engine::navigator().reset();
        hostedVideoOrigin = builtInHostedVideoOrigin();
        QTest::qWait(0); // the closed windows' deferred deletions
    }

    // Read from what the server received, so a report sent twice shows as two entries and one that
    // was not sent as none.
    QList<QJsonObject> reports() const {
        return sandbox.bodiesTo(QStringLiteral("video/change_watch_percentage"));
    }
};

// Null when there is no current page or it is of another kind, so tests use it both to wait for
// the page and to prove that it has gone.
VideoWebView* videoPage() {
    return qobject_cast<VideoWebView*>(engine::navigator().currentPage());
}

QString unquoted(QString text) {
    return text.remove(u'"');
}

enum class Closing { ByTheStudent, EscapeInTheWindow, BackOnThePage, PageRemoved };

} // namespace

// Lets the enum travel through a test data column and QFETCH. The macro specialises a Qt template,
// so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Closing)

class TestVideoWindow : public QObject {
    Q_OBJECT

private slots:
    // However the window ends, the last reading goes back once, the way the player wrote it, and the
    // report carries it without its quotes.
    void theLastReadingIsReportedOnceWhenTheWindowCloses_data() {
        QTest::addColumn<Closing>("closing");
        QTest::newRow("the student closes the window") << Closing::ByTheStudent;
        QTest::newRow("Escape in the window") << Closing::EscapeInTheWindow;
        QTest::newRow("a back key on the page") << Closing::BackOnThePage;
        QTest::newRow("the page is removed from below") << Closing::PageRemoved;
    }
    void theLastReadingIsReportedOnceWhenTheWindowCloses() {
        QFETCH(Closing, closing);
        WindowFixture f;
        // The details come first, because the video is then chosen by its index in the lecture,
        // not by its id.
        QVERIFY(testing::await(f.course->getLectureDetails(boughtLecture)));
        // Kept without being awaited: the task stays pending while the window is open, and the
        // test has to act on the window meanwhile.
        QCoro::Task<> playing = f.course->openVideoByIndex(f.media, 0);

        // The player's own text, once its page runs (a reading while it loads falls back on the share).
        QTRY_VERIFY_WITH_TIMEOUT(videoPage() && videoPage()->currentResult() &&
                                     videoPage()->currentResult()->watchedText.startsWith(u'"'),
                                 slow);
        VideoWebView* page = videoPage();
        // Turns null when the widget is deleted, so the wait further down checks that the window
        // was destroyed and not merely hidden.
        QPointer<QWidget> window = page->window()->widget();
        QVERIFY(window && window->isWindow() && window->isVisible());
        QCOMPARE(window->size(), QSize(1280, 720));
        QCOMPARE(window->windowTitle(), QStringLiteral("Limits, an introduction"));

        // Read in the same turn as the closing: a probe answering later is not heard.
        const JsResult last = *page->currentResult();
        QCOMPARE(last.completed, 0);
        // The quotes are part of the text. One free digit is enough for the position, as the clip
        // lasts eight seconds.
        QVERIFY2(QRegularExpression(QStringLiteral("^\"00:00:0\\d of 00:00:08\"$"))
                     .match(last.watchedText)
                     .hasMatch(),
                 qPrintable(last.watchedText));
        switch (closing) {
        case Closing::ByTheStudent:
            window->close();
            break;
        case Closing::EscapeInTheWindow:
            // With no focused child the focus widget is null, and the key then goes to the window
            // itself.
            QTest::keyClick(window->focusWidget() ? window->focusWidget() : window.data(), Qt::Key_Escape);
            break;
        case Closing::BackOnThePage:
            QVERIFY(engine::goBackOn(page));
            break;
        case Closing::PageRemoved:
            engine::navigator().backUntil(QStringLiteral("/"));
            break;
        }

        // The controller's task must finish before the reports are read, or the count could be
        // taken too early.
        QTRY_VERIFY_WITH_TIMEOUT(playing.isReady(), slow);
        QVERIFY(!videoPage());
        QTRY_VERIFY(!window);
        const QList<QJsonObject> reports = f.reports();
        QCOMPARE(reports.size(), 1);
        // A reading of "00:00:03 of 00:00:08", quotes included, is expected here as 00:00:03 of
        // 00:00:08, with 3 as its seconds below.
        QCOMPARE(reports.at(0).value(u"vimeo_duration").toString(), unquoted(last.watchedText));
        QCOMPARE(reports.at(0).value(u"video_id").toInteger(), boughtVideo);
        QCOMPARE(reports.at(0).value(u"completed").toInteger(), 0);
        // The position the player showed, in seconds.
        QCOMPARE(reports.at(0).value(u"seconds").toInteger(-1),
                 leadingSeconds(unquoted(last.watchedText)).value_or(-1));
    }

    // The player shows its replay control: the window closes itself and reports the video seen.
    void aVideoPlayedToItsEndIsReportedCompleted() {
        WindowFixture f;
        QVERIFY(testing::await(f.course->getLectureDetails(boughtLecture)));
        QCoro::Task<> playing = f.course->openVideoByIndex(f.media, 0);
        QTRY_VERIFY_WITH_TIMEOUT(videoPage() && videoPage()->window(), slow);
        QPointer<QWidget> window = videoPage()->window()->widget();

        // Nothing here closes the window, so the task can finish only if the window ends by
        // itself.
        QTRY_VERIFY_WITH_TIMEOUT(playing.isReady(), slow);
        QVERIFY(!videoPage());
        QTRY_VERIFY(!window);
        QVERIFY(f.media->isVideoFinished.value());
        const QList<QJsonObject> reports = f.reports();
        QCOMPARE(reports.size(), 1);
        // The player's clock reads 00:00:00 once it has stopped: the report gives the video's length.
        QCOMPARE(reports.at(0).value(u"vimeo_duration").toString(), QStringLiteral("00:10:00"));
        QCOMPARE(reports.at(0).value(u"seconds").toInteger(), 600);
        QCOMPARE(reports.at(0).value(u"completed").toInteger(), 1);
    }

    // The video record's own scripts never run, the page finds no bridge to the application, and
    // it cannot take the window off the hosted player.
    void thePlayerPageRunsIsolated() {
        WindowFixture f;
        models::lecture_details::Video video;
        video.duration = QStringLiteral("00:10:00");
        const QString mark = QStringLiteral("(() => { document.title = 'a record script ran'; })()");
        // The same mark goes into each of the seven script fields, so any one of them running
        // would change the title checked below.
        video.hideDebugJs = video.captionButtonJs = video.transcriptButtonJs = video.replayButtonJs =
            video.progressBarJs = video.progressBarAlterJs = video.pipClickButtonJs = mark;
        const QString address = f.sandbox.origin + QStringLiteral("/player/") + QString::number(boughtVideo);
        QCoro::Task<std::optional<JsResult>> shown = VideoWebView::open(address, video);
        QTRY_VERIFY_WITH_TIMEOUT(videoPage() && videoPage()->window() && videoPage()->currentResult(), slow);
        VideoWindow* window = videoPage()->window();

        // The outer optional says whether the callback came, the inner one whether the script gave
        // a value. Each failure gets its own words, so a failed comparison shows which it was.
        const auto evaluate = [window](const QString& script) {
            std::optional<std::optional<QString>> answer;
            window->runScript(script, [&answer](std::optional<QString> value) { answer = value; });
            if (!QTest::qWaitFor([&] { return answer.has_value(); }, slow))
                return QStringLiteral("no answer");
            return answer->value_or(QStringLiteral("nothing"));
        };
        // A change of address off the host does not take the window away; the later question is
        // answered after it was decided.
        evaluate(QStringLiteral("location.href = 'http://localhost:1/elsewhere'; 'sent'"));
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("location.pathname")),
                                  QStringLiteral("/player/881"), slow);
        QCOMPARE(evaluate(QStringLiteral("document.title")), QStringLiteral("Video 881"));
        // typeof gives "undefined" for an undeclared name instead of raising an error. Qt's web
        // channel would appear to the page under this name.
        QCOMPARE(evaluate(QStringLiteral("typeof qt")), QStringLiteral("undefined"));
        // The client's own tidying ran.
        QCOMPARE(evaluate(QStringLiteral(
                     "document.querySelector('[aria-label=\"Enter Picture-in-Picture\"]').style.display")),
                 QStringLiteral("none"));

        QVERIFY(engine::goBackOn(videoPage()));
        QTRY_VERIFY_WITH_TIMEOUT(shown.isReady(), slow);
        QVERIFY(f.reports().isEmpty()); // only the course controller reports
    }

    // A link off the host goes to the system browser only as a web address; the window stays.
    void aLinkOffTheHostOpensOutsideOnlyAsAWebAddress() {
        WindowFixture f;
        // The factory yields a window without a page or the navigator, so the options below are
        // all it is given to work with.
        std::unique_ptr<VideoWindow> window = videoWindowFactory()();
        QVERIFY(window);
        QList<QUrl> outside;
        VideoWindow::Options options;
        options.address = QUrl(f.sandbox.origin + QStringLiteral("/player/881"));
        options.title = QStringLiteral("Limits");
        options.hostedOrigin = QUrl(f.sandbox.origin);
        options.dataFolder = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                                 .filePath(QStringLiteral("vask-video-test"));
        // Collects the addresses instead of starting a browser, so the test can count them.
        options.openOutside = [&outside](const QUrl& url) { outside.append(url); };
        window->open(options);
        // Clicks a real link, unlike the isolation test, which assigns the location. The address
        // is put between single quotes unescaped, so it must not contain one.
        const auto follow = [&window](const char* href) {
            window->runScript(QStringLiteral("(() => { const a = document.createElement('a'); a.href = '%1';"
                                             " document.body.appendChild(a); a.click(); })()")
                                  .arg(QString::fromLatin1(href)),
                              {});
        };
        // No answer within five seconds and an answer without a value both give a null string,
        // which matches neither expected text, so the loop below tries again.
        const auto ask = [&window](const QString& script) {
            std::optional<std::optional<QString>> answer;
            window->runScript(script, [&answer](std::optional<QString> value) { answer = value; });
            if (!QTest::qWaitFor([&] { return answer.has_value(); }, 5000))
                return QString();
            return answer && *answer ? **answer : QString();
        };
        // Until the player's page has loaded: a script sent while it loads may go unanswered.
        bool loaded = false;
        // The path is checked as well as the state, since a blank document can also be complete
        // before the player's page arrives.
        for (int i = 0; i < 100 && !loaded; ++i) {
            loaded = ask(QStringLiteral("document.readyState")) == u"complete" &&
                     ask(QStringLiteral("location.pathname")) == u"/player/881";
            if (!loaded)
                QTest::qWait(100);
        }
        QVERIFY(loaded);
        // The file link goes first on purpose: had it been let through, it would be in the list
        // ahead of the web address.
        follow("file:///etc/passwd");
        follow("https://example.org/notes");
        QTRY_COMPARE_WITH_TIMEOUT(outside.size(), 1, slow);
        QCOMPARE(outside.at(0), QUrl(QStringLiteral("https://example.org/notes")));
        QVERIFY(window->isOpen());
        window->close();
        QVERIFY(!window->isOpen());
    }

    // An address off the hosted-video host opens no window at all.
    void anAddressOffTheHostOpensNoWindow() {
        WindowFixture f;
        // Empty until the coroutine resumes; then the inner optional holds what the page handed
        // back. The last check needs the outer one set and the inner one empty.
        std::optional<std::optional<JsResult>> handed;
        // The captured reference lives in the lambda object, not in the coroutine's frame, so the
        // lambda is named and outlives the task.
        const auto opening = [&handed]() -> QCoro::Task<> {
            auto shown = VideoWebView::open(QStringLiteral("http://localhost:1/player/881"),
                                            models::lecture_details::Video());
            handed = co_await shown;
        };
        QCoro::Task<> running = opening();
        // The page itself still opens. One turn of the event loop gives a window the chance to
        // appear before its absence is checked, and going back then ends the task.
        QTRY_VERIFY(videoPage());
        QTest::qWait(0);
        QVERIFY(!videoPage()->window());
        QVERIFY(engine::goBackOn(videoPage()));
        QTRY_VERIFY(running.isReady());
        QVERIFY(handed && !*handed);
    }

    // Scheme, host and port must each match. The look-alike ends with the host's name but has no
    // dot before it, and the next row only begins with it, so plain suffix or prefix tests would
    // accept them.
    void theHostedVideoHostIsOneOriginAndItsSubdomains_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("onHost");
        QTest::newRow("the host") << "https://player.vask.example/video/1" << true;
        QTest::newRow("its default port written out") << "https://player.vask.example:443/video/1" << true;
        QTest::newRow("a subdomain") << "https://assets.player.vask.example/p.js" << true;
        QTest::newRow("a look-alike host") << "https://evilplayer.vask.example/video/1" << false;
        QTest::newRow("the host inside another") << "https://player.vask.example.evil.example/" << false;
        QTest::newRow("another port") << "https://player.vask.example:8443/video/1" << false;
        QTest::newRow("plain http") << "http://player.vask.example/video/1" << false;
        QTest::newRow("another scheme") << "file://player.vask.example/etc/passwd" << false;
        QTest::newRow("empty") << "" << false;
    }
    void theHostedVideoHostIsOneOriginAndItsSubdomains() {
        QFETCH(QString, url);
        QFETCH(bool, onHost);
        QCOMPARE(onHostedVideoHost(QUrl(url), QUrl(QStringLiteral("https://player.vask.example"))), onHost);
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
QTEST_MAIN(TestVideoWindow)
#include "tst_video_window.moc"
