#include "support/scripted_server.h"

#include "media/media_face.h"
#include "pages/student/stories/story_media_library.h"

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
    // Qt Quick draws in software where there is no usable OpenGL; any OpenGL that runs it, Mesa's
    // software one under Xvfb included, keeps Qt Quick's default.
    void softwareDrawingWithoutAHardwareRenderer_data() {
        QTest::addColumn<bool>("context");
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<QString>("renderer");
        QTest::addColumn<bool>("software");
        QTest::newRow("no OpenGL context") << false << ""
                                           << "" << true;
        QTest::newRow("a context that names no renderer") << true << ""
                                                          << "" << true;
        QTest::newRow("Windows' OpenGL 1.1") << true << "Microsoft Corporation"
                                             << "GDI Generic" << true;
        QTest::newRow("Mesa's llvmpipe (Xvfb)") << true << "Mesa/X.org"
                                                << "llvmpipe (LLVM 15.0.6, 256 bits)" << false;
        QTest::newRow("Intel through Mesa") << true << "Intel"
                                            << "Mesa Intel(R) UHD Graphics 620 (KBL GT2)" << false;
        QTest::newRow("NVIDIA") << true << "NVIDIA Corporation"
                                << "NVIDIA GeForce GTX 1650/PCIe/SSE2" << false;
    }
    void softwareDrawingWithoutAHardwareRenderer() {
        QFETCH(bool, context);
        QFETCH(QString, vendor);
        QFETCH(QString, renderer);
        QFETCH(bool, software);
        const std::optional<engine::OpenGLDriver> driver =
            context ? std::optional<engine::OpenGLDriver>(engine::OpenGLDriver{vendor, renderer})
                    : std::nullopt;
        QCOMPARE(engine::drawsInSoftware(driver), software);
    }

    // The first story that needs a web view loads Qt WebEngine long after the application was made,
    // and the host never asked it to share OpenGL contexts: the loading shares them first, so
    // WebEngine starts without its warning, and the page loads, runs and is drawn.
    void aWebViewOpenedAfterStartUpWorks() {
        // WebEngine's warning as its library loads without a share context, and Qt's when the
        // attribute is set after the application.
        QTest::failOnWarning(
            QRegularExpression(QStringLiteral("initialized from a plugin|AA_ShareOpenGLContexts")));
        QVERIFY(!QOpenGLContext::globalShareContext());
        const bool backendChosen = qEnvironmentVariableIsSet("QT_QUICK_BACKEND");

        const StoryMediaFactories* media = storyMediaLibrary();
        QVERIFY(media);
        QOpenGLContext* const shared = QOpenGLContext::globalShareContext();
        QVERIFY(shared);
        QVERIFY(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
        engine::shareOpenGLContexts(); // made once per process
        QCOMPARE(QOpenGLContext::globalShareContext(), shared);
        // Offscreen there is no OpenGL: the views draw with Qt Quick's software back-end.
        if (!backendChosen)
            QCOMPARE(qEnvironmentVariable("QT_QUICK_BACKEND"), QStringLiteral("software"));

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
