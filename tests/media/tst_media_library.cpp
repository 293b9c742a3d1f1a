#include "support/scripted_server.h"

#include "media/story_media.h"
#include "pages/student/stories/story_media_library.h"
#include "pages/student/stories/story_web_view.h"

#include "engine/host/shared_gl_context.h"

#include <QOpenGLContext>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

const QByteArray redPage = R"(<!doctype html><html><body style="margin:0;background:#f00">
<script>window.addEventListener('load', () => { document.body.dataset.mark = 'loaded'; });</script>
</body></html>)";

// What a step of the view answered; nothing when it did not answer in time.
std::optional<QString> waitDone(const std::function<void(StoryWebView::Done)>& step) {
    std::optional<QString> error;
    step([&error](const QString& e) { error = e; });
    if (!QTest::qWaitFor([&] { return error.has_value(); }, 30000))
        return std::nullopt;
    return error;
}

} // namespace

class TestMediaLibrary : public QObject {
    Q_OBJECT

private slots:
    // The first story that needs a web view loads Qt WebEngine long after the application was made,
    // and the host never asked it to share OpenGL contexts: the loading shares them first, so
    // WebEngine starts without its warning, and the page loads, runs and is drawn.
    void aWebViewOpenedAfterStartUpWorks() {
        // WebEngine's warning as its library loads without a share context, and Qt's when the
        // attribute is set after the application.
        QTest::failOnWarning(
            QRegularExpression(QStringLiteral("initialized from a plugin|AA_ShareOpenGLContexts")));
        QVERIFY(!QOpenGLContext::globalShareContext());

        const StoryMediaFactories* media = storyMediaLibrary();
        QVERIFY(media);
        QOpenGLContext* const shared = QOpenGLContext::globalShareContext();
        QVERIFY(shared);
        QVERIFY(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
        engine::shareOpenGLContexts(); // made once per process
        QCOMPARE(QOpenGLContext::globalShareContext(), shared);

        testing::ScriptedServer server;
        server.on(QStringLiteral("player/1"),
                  testing::ScriptedReply{.status = 200,
                                         .headers = {{"Content-Type", "text/html; charset=utf-8"}},
                                         .body = redPage});
        std::unique_ptr<StoryWebView> view = storyWebViewFactory()();
        QVERIFY(view);
        QCOMPARE(waitDone([&](StoryWebView::Done done) { view->initialize(done); }), QString());
        QWidget box;
        auto* layout = new QVBoxLayout(&box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view->widget());
        box.resize(200, 200);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QUrl url = server.url(QStringLiteral("player/1"));
        QCOMPARE(waitDone([&](StoryWebView::Done done) { view->loadUrl(url, done); }), QString());

        std::optional<QVariant> mark;
        view->runScript(QStringLiteral("document.body.dataset.mark"),
                        [&mark](const QVariant& v) { mark = v; });
        QTRY_VERIFY_WITH_TIMEOUT(mark.has_value(), 20000);
        QCOMPARE(*mark, QVariant(QStringLiteral("loaded")));
        // Drawn with OpenGL under X, in software offscreen.
        QTRY_COMPARE_WITH_TIMEOUT(view->widget()->grab().toImage().pixelColor(100, 100), QColor(Qt::red),
                                  20000);
    }
};

QTEST_MAIN(TestMediaLibrary)
#include "tst_media_library.moc"
