#include "support/scripted_server.h"

#include "media/media_face.h"
#include "pages/student/stories/story_vimeo.h"

#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <memory>

namespace {

// The player page as the story item expects it: a control bar, and a replay button once the video
// has played (here, shortly after loading).
const QByteArray playerPage = R"(<!doctype html><html><body style="background:#000">
<div class="ControlBar_module_controlBarWrapper__843f6260" id="bar">controls</div>
<script>
setTimeout(() => {
  const replay = document.createElement('div');
  replay.className = 'PlayButton_module_replayIcon__fc6bec57';
  document.body.appendChild(replay);
}, 300);
</script></body></html>)";

// A page that tries to leave for another address and to reach the application.
const QByteArray leavingPage = R"(<!doctype html><html><body>
<script>
window.addEventListener('load', () => {
  document.body.dataset.mark = typeof qt === 'undefined' ? 'no bridge' : 'bridge';
  location.href = '/elsewhere';
  window.open('/elsewhere-too');
  setTimeout(() => { document.body.dataset.mark += ' stayed'; }, 300);
});
</script></body></html>)";

} // namespace

namespace {

testing::ScriptedReply html(const QByteArray& body) {
    return testing::ScriptedReply{
        .status = 200, .headers = {{"Content-Type", "text/html; charset=utf-8"}}, .body = body};
}

QVariant evaluate(StoryWebView* view, const QString& script) {
    std::optional<QVariant> answer;
    view->runScript(script, [&answer](const QVariant& v) { answer = v; });
    if (!QTest::qWaitFor([&] { return answer.has_value(); }, 20000))
        return QStringLiteral("no answer");
    return *answer;
}

} // namespace

class TestStoryWebView : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::ScriptedServer> server;

private slots:
    void init() {
        server = std::make_unique<testing::ScriptedServer>();
        server->on(QStringLiteral("player/7"), html(playerPage));
        server->on(QStringLiteral("player/8"), html(leavingPage));
    }
    void cleanup() { server.reset(); }

    // The player page's own bar is hidden, and the replay button ends the item once.
    void hostedPageEndsTheItemWithItsReplayButton() {
        int completed = 0;
        StoryVimeo item(
            server->url(QStringLiteral("player/7")).toString(), true, 0, [] {}, false,
            [&completed] { ++completed; });
        item.resize(360, 640);
        item.show();
        QTRY_COMPARE_WITH_TIMEOUT(completed, 1, 60000);
        QVERIFY(item.showsWebView());
        QCOMPARE(evaluate(item.webView(), QStringLiteral("document.getElementById('bar').style.display")),
                 QVariant(QStringLiteral("none")));
        QTest::qWait(1500); // a later tick finds the poll stopped
        QCOMPARE(completed, 1);
        QVERIFY(!item.isPolling());
    }

    // The server's page runs isolated: no channel to the application, a profile of its own kept
    // off the record, and no way away from the page it was given.
    void hostedPageStaysIsolatedOnItsPage() {
        StoryVimeo item(
            server->url(QStringLiteral("player/8")).toString(), true, 0, [] {}, false, [] {});
        item.resize(360, 640);
        item.show();
        QTRY_VERIFY_WITH_TIMEOUT(item.showsWebView(), 60000);
        auto* view = qobject_cast<QWebEngineView*>(item.webView()->widget());
        QVERIFY(view);
        QVERIFY(view->page()->profile()->isOffTheRecord());
        QVERIFY(view->page()->profile() != QWebEngineProfile::defaultProfile());
        QVERIFY(!view->page()->webChannel());
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(item.webView(), QStringLiteral("typeof qt")),
                                  QVariant(QStringLiteral("undefined")), 20000);
        QCOMPARE(view->url(), server->url(QStringLiteral("player/8")));
        for (const testing::RecordedRequest& r : server->requests())
            QVERIFY2(!r.path.contains(QLatin1String("elsewhere")), qPrintable(r.path));
    }
};

QTEST_MAIN(TestStoryWebView)
#include "tst_story_web_view.moc"
