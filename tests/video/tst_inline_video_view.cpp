#include "../course/course_fixture.h"
#include "local_sandbox.h"

#include "constants/app_state.h"
#include "media/media_face.h"
#include "pages/student/CourseDetails/video_web_view_widget.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <memory>
#include <optional>

namespace {

constexpr int slow = 60000; // WebEngine's first start on a loaded machine

// Stands in for the system browser: the addresses handed to it.
class Browser : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// The student's lecture header on the sandbox, whose origin is the hosted-video host.
struct InlineFixture : testing::CourseFixture {
    testing::LocalSandbox sandbox;
    Browser browser;
    QWidget header;
    std::shared_ptr<HeaderMedia> media = std::make_shared<HeaderMedia>();

    InlineFixture() {
        hostedVideoOrigin = QUrl(sandbox.origin);
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
        header.resize(640, 360);
        header.show();
    }
    ~InlineFixture() {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        hostedVideoOrigin = builtInHostedVideoOrigin();
        QTest::qWait(0); // the views' deferred deletions
    }

    models::lecture_details::Video video(const QString& path = QStringLiteral("/player/881")) const {
        models::lecture_details::Video v;
        v.id = 881;
        v.url = sandbox.origin + path;
        v.name.en = QStringLiteral("Limits, an introduction");
        return v;
    }

    // The widget in the header and the view it handed over.
    std::pair<VideoWebViewWidget*, InlineVideoView*> make(const models::lecture_details::Video& v) {
        InlineVideoView* created = nullptr;
        auto* widget = new VideoWebViewWidget(
            v, media, [&created](InlineVideoView* view) { created = view; }, &header);
        widget->resize(header.size());
        widget->show();
        return {widget, created};
    }
};

// The script's answer, or "no answer" when none came.
QString evaluate(InlineVideoView* view, const QString& script) {
    std::optional<std::optional<QString>> answer;
    view->runScript(script, [&answer](std::optional<QString> value) { answer = value; });
    if (!QTest::qWaitFor([&] { return answer.has_value(); }, slow))
        return QStringLiteral("no answer");
    return answer->value_or(QStringLiteral("nothing"));
}

// Until the sandbox's player page has loaded in the view.
bool playerLoaded(InlineVideoView* view) {
    return QTest::qWaitFor(
        [view] {
            return evaluate(view, QStringLiteral("document.readyState + ' ' + location.pathname")) ==
                   u"complete /player/881";
        },
        slow);
}

} // namespace

class TestInlineVideoView : public QObject {
    Q_OBJECT

private slots:
    // After a load, only the client's own tidying runs, never the record's scripts, and the
    // lecture page's "video finished" goes down again.
    void aLoadTidiesThePlayerWithTheClientsOwnScript() {
        InlineFixture f;
        models::lecture_details::Video v = f.video();
        const QString mark = QStringLiteral("(() => { document.title = 'a record script ran'; })()");
        v.hideDebugJs = v.captionButtonJs = v.transcriptButtonJs = mark;
        f.media->isVideoFinished = true;
        const auto made = f.make(v);
        VideoWebViewWidget* widget = made.first;
        InlineVideoView* view = made.second;
        QVERIFY(view);
        QCOMPARE(view->widget()->accessibleName(), QStringLiteral("Limits, an introduction"));

        QTRY_VERIFY_WITH_TIMEOUT(!f.media->isVideoFinished.value(), slow);
        QVERIFY(playerLoaded(view));
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(view, QStringLiteral(
                               "document.querySelector('[aria-label=\"Choose captions\"]').style.display")),
            QStringLiteral("none"), slow);
        QCOMPARE(evaluate(view, QStringLiteral("document.title")), QStringLiteral("Video 881"));
        QCOMPARE(evaluate(view, QStringLiteral("typeof qt")), QStringLiteral("undefined"));
        delete widget;
    }

    // The view stays on the hosted-video host: a link the student follows elsewhere goes to the
    // system browser only as a web address, and a change of address never takes the view away.
    void navigationStaysOnTheHost() {
        InlineFixture f;
        const auto made = f.make(f.video());
        VideoWebViewWidget* widget = made.first;
        InlineVideoView* view = made.second;
        QVERIFY(playerLoaded(view));

        const auto follow = [view](const char* href) {
            view->runScript(QStringLiteral("(() => { const a = document.createElement('a'); a.href = '%1';"
                                           " document.body.appendChild(a); a.click(); })()")
                                .arg(QString::fromLatin1(href)),
                            {});
        };
        follow("file:///etc/passwd");
        follow("https://example.org/notes");
        QTRY_COMPARE_WITH_TIMEOUT(f.browser.opened.size(), 1, slow);
        QCOMPARE(f.browser.opened.at(0), QUrl(QStringLiteral("https://example.org/notes")));
        evaluate(view, QStringLiteral("location.href = 'http://localhost:1/elsewhere'; 'sent'"));
        // Asked after the change was decided.
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(view, QStringLiteral("location.pathname")),
                                  QStringLiteral("/player/881"), slow);
        delete widget;
    }

    // A video whose address is off the host is not shown at all.
    void anAddressOffTheHostIsNotLoaded() {
        InlineFixture f;
        models::lecture_details::Video v = f.video();
        v.url = QStringLiteral("http://localhost:1/player/881");
        const auto made = f.make(v);
        VideoWebViewWidget* widget = made.first;
        InlineVideoView* view = made.second;
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(view, QStringLiteral("location.href")) != u"no answer", slow);
        QVERIFY(!evaluate(view, QStringLiteral("location.href")).contains(u"localhost:1"));
        delete widget;
    }

    // The lecture page's scripts: answered on a later turn, and never once the view is gone.
    void scriptsAnswerLaterAndNeverAfterTheViewIsGone() {
        InlineFixture f;
        const auto firstMade = f.make(f.video());
        VideoWebViewWidget* first = firstMade.first;
        InlineVideoView* firstView = firstMade.second;
        const auto secondMade = f.make(f.video());
        VideoWebViewWidget* second = secondMade.first;
        InlineVideoView* secondView = secondMade.second;
        QVERIFY(playerLoaded(firstView));
        QVERIFY(playerLoaded(secondView));

        std::optional<QString> answer;
        firstView->runScript(QStringLiteral("6 * 7"), [&answer](std::optional<QString> v) { answer = v; });
        QVERIFY(!answer); // not in the same turn
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), slow);
        QCOMPARE(*answer, QStringLiteral("42"));

        bool late = false;
        bool other = false;
        firstView->runScript(QStringLiteral("1"), [&late](std::optional<QString>) { late = true; });
        secondView->runScript(QStringLiteral("1"), [&other](std::optional<QString>) { other = true; });
        delete first;
        QTRY_VERIFY_WITH_TIMEOUT(other, slow);
        QTest::qWait(0);
        QVERIFY(!late);
        delete second;
    }

    // Where no web view can be made the header says so, and the page gets no view to drive.
    void withoutAWebViewTheHeaderSaysSo() {
        InlineFixture f;
        InlineVideoViewFactory real = inlineVideoViewFactory();
        inlineVideoViewFactory() = [](const InlineVideoView::Options&, QWidget*) {
            return std::unique_ptr<InlineVideoView>();
        };
        const auto made = f.make(f.video());
        VideoWebViewWidget* widget = made.first;
        InlineVideoView* view = made.second;
        inlineVideoViewFactory() = real;
        QVERIFY(!view);
        auto* text = widget->findChild<QLabel*>(QStringLiteral("videoUnavailable"));
        QVERIFY(text && text->isVisible());
        QCOMPARE(text->accessibleName(), QStringLiteral("The video cannot be shown here"));
        delete widget;
    }
};

QTEST_MAIN(TestInlineVideoView)
#include "tst_inline_video_view.moc"
