#include "support/scripted_server.h"

#include "widgets/tex_label.h"
#include "widgets/tex_render_queue.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

// Long enough for Qt WebEngine's first start on a busy machine; a pass never nears it.
constexpr int renderWaitMs = 60000;

struct Ink {
    int opaque = 0;
    int clear = 0;
};

Ink inkOf(const QImage& mask) {
    Ink ink;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            const int alpha = mask.pixelColor(x, y).alpha();
            ink.opaque += alpha > 200 ? 1 : 0;
            ink.clear += alpha == 0 ? 1 : 0;
        }
    return ink;
}

// Waits for the label's pass to end: drawn, or left as text.
bool waitForPass(const TexLabel& label, int passesBefore) {
    return QTest::qWaitFor([&] { return label.isRendered() || texRenderPasses() > passesBefore; },
                           renderWaitMs);
}

} // namespace

// KaTeX in VaskMedia, loaded from the binaries' folder as the program loads it.
class TestTexKatex : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The first label loads VaskMedia and starts the page; later suites' cases are passes only.
        TexLabel first(QStringLiteral("1"), Qt::black, 20);
        QTRY_VERIFY_WITH_TIMEOUT(first.isRendered(), renderWaitMs);
    }

    void equationsBecomePicturesOfTheirShape_data() {
        QTest::addColumn<QString>("tex");
        QTest::addColumn<QSize>("least");
        QTest::addColumn<QSize>("most");
        // At 20 pixels: a few glyphs wide, one line high (or two for the fraction).
        QTest::newRow("a power") << "x^2" << QSize(12, 16) << QSize(80, 60);
        QTest::newRow("a fraction") << "\\frac{a}{b}" << QSize(8, 30) << QSize(80, 90);
        QTest::newRow("words with an equation") << "Solve $$x^2=4$$ now" << QSize(120, 16) << QSize(400, 60);
    }
    void equationsBecomePicturesOfTheirShape() {
        QFETCH(QString, tex);
        QFETCH(QSize, least);
        QFETCH(QSize, most);
        TexLabel label(tex, Qt::black, 20);
        const QSize standIn = label.sizeHint();
        // The size told before the picture, when a turn fell between the two.
        QSize told;
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (!label.isRendered() && label.sizeHint() != standIn)
                    told = label.sizeHint();
                return label.isRendered();
            },
            renderWaitMs));
        const QImage& mask = label.picture();
        QCOMPARE(mask.format(), QImage::Format_Alpha8);
        const QSize size = mask.deviceIndependentSize().toSize();
        QVERIFY2(size.width() >= least.width() && size.height() >= least.height(),
                 qPrintable(QString::number(size.width()) + u'x' + QString::number(size.height())));
        QVERIFY2(size.width() <= most.width() && size.height() <= most.height(),
                 qPrintable(QString::number(size.width()) + u'x' + QString::number(size.height())));
        const Ink ink = inkOf(mask);
        QVERIFY(ink.opaque > 10);
        QVERIFY(ink.clear > ink.opaque);
        QCOMPARE(label.sizeHint(), size);
        // Laid out once: the picture did not move what was laid out at the told size.
        if (told.isValid())
            QCOMPARE(told, size);
    }

    void fiveLabelsAreOnePass() {
        const int before = texRenderPasses();
        std::vector<std::unique_ptr<TexLabel>> labels;
        for (const char* text : {"a_1", "b_2", "\\sqrt{c}", "d^3", "\\sum_{i=1}^{n} i"})
            labels.push_back(std::make_unique<TexLabel>(QString::fromUtf8(text), Qt::black, 18));
        for (const auto& label : labels)
            QTRY_VERIFY_WITH_TIMEOUT(label->isRendered(), renderWaitMs);
        QCOMPARE(texRenderPasses(), before + 1);
        // Each label has its own picture, not a neighbour's.
        QVERIFY(labels[4]->picture().width() > 2 * labels[0]->picture().width());
    }

    // A batch laid out taller than the view grows it; the picture waits for the grown frame, and the
    // last text is drawn as whole as the first.
    void aBatchTallerThanTheViewIsDrawnWhole() {
        const int before = texRenderPasses();
        std::vector<std::unique_ptr<TexLabel>> labels;
        for (int i = 0; i < 40; ++i)
            labels.push_back(
                std::make_unique<TexLabel>(QStringLiteral("\\frac{t_{%1}}{2}").arg(i), Qt::black, 24));
        for (const auto& label : labels)
            QTRY_VERIFY_WITH_TIMEOUT(label->isRendered(), renderWaitMs);
        QCOMPARE(texRenderPasses(), before + 1);
        const Ink first = inkOf(labels.front()->picture());
        const Ink last = inkOf(labels.back()->picture());
        QVERIFY(first.opaque > 10);
        QVERIFY2(last.opaque * 2 > first.opaque, qPrintable(QString::number(last.opaque)));
    }

    // A broken text ends its pass (as KaTeX's error text, or as plain text) and the renderer goes on.
    void aBrokenTextDoesNotStopTheRenderer() {
        const int before = texRenderPasses();
        TexLabel broken(QStringLiteral("\\frac{"), Qt::black, 20);
        QVERIFY(waitForPass(broken, before));
        TexLabel after(QStringLiteral("y_{broken}"), Qt::black, 20);
        QTRY_VERIFY_WITH_TIMEOUT(after.isRendered(), renderWaitMs);
    }

    // Texts are data: markup in them is shown as its characters, and a script in them never runs
    // (it would empty the page, and nothing after it would be drawn).
    void markupInTextsIsShownNotRun_data() {
        QTest::addColumn<QString>("hostile");
        QTest::addColumn<QString>("plain");
        QTest::newRow("tags among words") << "<b>ab</b> $$x$$"
                                          << "ab $$x$$";
        QTest::newRow("a script after a closed script")
            << "</script><script>document.body.textContent=''</script>w $$x$$"
            << "w $$x$$";
        QTest::newRow("an image that runs a script")
            << "<img src=x onerror=\"document.body.textContent=''\">w $$x$$"
            << "w $$x$$";
        QTest::newRow("TeX that closes the script's string") << "\\text{\"]);document.body.textContent='';//}"
                                                             << "\\text{w}";
    }
    void markupInTextsIsShownNotRun() {
        QFETCH(QString, hostile);
        QFETCH(QString, plain);
        TexLabel shown(hostile, Qt::black, 20);
        TexLabel reference(plain, Qt::black, 20);
        QTRY_VERIFY_WITH_TIMEOUT(shown.isRendered() && reference.isRendered(), renderWaitMs);
        // The characters of the markup take room of their own.
        QVERIFY(shown.picture().width() > reference.picture().width());
        TexLabel later(QStringLiteral("z_{%1}").arg(qHash(hostile)), Qt::black, 20);
        QTRY_VERIFY_WITH_TIMEOUT(later.isRendered(), renderWaitMs);
    }

    // Nothing a text names is fetched: not as markup among words, not by TeX's links and pictures.
    void textsLoadNothingFromTheNetwork_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("a picture among words") << "<img src=\"%1\"> $$x$$";
        QTest::newRow("a style among words") << "<div style=\"background:url(%1)\">w</div> $$x$$";
        QTest::newRow("a TeX picture") << "\\includegraphics{%1}";
        QTest::newRow("a TeX link") << "\\href{%1}{x}";
        QTest::newRow("a TeX style") << "\\htmlStyle{background:url(%1)}{x}";
    }
    void textsLoadNothingFromTheNetwork() {
        QFETCH(QString, text);
        testing::ScriptedServer server;
        const QString address = server.url(QStringLiteral("probe.png")).toString();
        const int before = texRenderPasses();
        TexLabel label(text.arg(address), Qt::black, 20);
        QVERIFY(waitForPass(label, before));
        // A pass after it: whatever the first one would fetch was asked for by now.
        TexLabel after(QStringLiteral("v_{%1}").arg(qHash(text)), Qt::black, 20);
        QTRY_VERIFY_WITH_TIMEOUT(after.isRendered(), renderWaitMs);
        QCOMPARE(server.requests().size(), 0);
    }

    // The renderer's view is never a window of the program's: closing the last one still ends it.
    // Last of the suite: the application's end takes the renderer down.
    void theRenderersViewNeverHoldsTheProgramOpen() {
        QWidget window;
        window.setAccessibleName(QStringLiteral("window"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
        // The application decides on its last window only while it runs its loop.
        QTimer::singleShot(0, &window, [&window] { window.close(); });
        QTimer::singleShot(renderWaitMs, qApp, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(lastClosed.count(), 1);
    }
};

QTEST_MAIN(TestTexKatex)
#include "tst_tex_katex.moc"
