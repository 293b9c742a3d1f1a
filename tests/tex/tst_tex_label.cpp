/*
 * Checks how TexLabel turns words mixed with TeX into a picture, and how the shared TexRenderQueue
 * gathers what the labels ask for into passes. init() runs before every test and data row: it
 * resets the queue, then installs a FakeTexRenderer whose log the test also holds. A test makes
 * its labels, lets the event loop run and compares the log with what the labels report. Since the
 * queue outlives a single test, the order reset, install, make labels has to be kept.
 */
#include "support/fake_tex_renderer.h"

#include "media/media_face.h"
#include "widgets/tex_label.h"
#include "widgets/tex_render_queue.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

using testing::FakeTexRenderer;
using Key = TexRenderQueue::Key;

namespace {

using Segments = std::vector<TexSegment>;

TexSegment tex(const char* text) {
    return {.isTex = true, .text = QString::fromUtf8(text)};
}
TexSegment words(const char* text) {
    return {.isTex = false, .text = QString::fromUtf8(text)};
}

// Flattens segments into one string, so that a failed comparison prints something readable.
// {words("Solve "), tex("x^2=4")} becomes "w:Solve |t:x^2=4"; spaces are kept, so the exact place
// of a cut is checked too. An empty list gives an empty string, while a single empty segment would
// still show its prefix.
QString describe(const Segments& segments) {
    QStringList parts;
    for (const TexSegment& segment : segments)
        parts << (segment.isTex ? QStringLiteral("t:") : QStringLiteral("w:")) + segment.text;
    return parts.join(u'|');
}

} // namespace

class TestTexLabel : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeTexRenderer::Log> m_log;

    // Replaces m_log together with the renderer, so counts start from zero after each call. A test
    // that still needs the earlier log must copy the pointer first. With answers false, the fake
    // records its passes but leaves them unanswered.
    void install(bool answers = true) {
        m_log = std::make_shared<FakeTexRenderer::Log>();
        TexRenderQueue::instance().setRenderer(std::make_unique<FakeTexRenderer>(m_log, answers));
    }

private slots:
    void init() {
        TexRenderQueue::instance().reset();
        install();
    }

    void textsAreCutIntoWordsAndTex_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("segments");
        // Text without marks is TeX as a whole, not words.
        QTest::newRow("TeX alone") << "x^2" << describe({tex("x^2")});
        QTest::newRow("one equation between marks") << "$$x^2$$" << describe({tex("x^2")});
        QTest::newRow("words then an equation")
            << "Solve $$x^2=4$$" << describe({words("Solve "), tex("x^2=4")});
        QTest::newRow("equations among words")
            << "$$a$$ and $$b$$ too" << describe({tex("a"), words(" and "), tex("b"), words(" too")});
        // The last mark has no partner, so it stays in the words along with what follows it.
        QTest::newRow("an unclosed mark stays words")
            << "Find $$x$$ where $$y" << describe({words("Find "), tex("x"), words(" where $$y")});
        // The words on both sides join into one segment, which is why two spaces remain between a
        // and b.
        QTest::newRow("an empty equation adds nothing") << "a $$$$ b" << describe({words("a  b")});
        QTest::newRow("nothing") << "" << describe({});
    }
    void textsAreCutIntoWordsAndTex() {
        QFETCH(QString, text);
        QFETCH(QString, segments);
        QCOMPARE(describe(texSegments(text)), segments);
    }

    // The labels of one turn are one pass, each text asked once; what comes later is another pass,
    // and a text drawn before (at that size) is not asked again.
    void oneTurnIsOnePassAndEachTextIsDrawnOnce() {
        // This count is not tied to the fresh log, so it is compared as a difference.
        const int before = texRenderPasses();
        std::vector<std::unique_ptr<TexLabel>> labels;
        // Five labels but three different texts: the pass must list three entries, in the order
        // they were first asked for.
        for (const char* text : {"x^2", "\\frac{a}{b}", "x^2", "Solve $$y$$", "\\frac{a}{b}"})
            labels.push_back(std::make_unique<TexLabel>(QString::fromUtf8(text), Qt::black, 20));
        // Has to come before the first wait, because the pass is answered once the event loop
        // runs.
        QVERIFY(!labels[0]->isRendered());
        QTRY_COMPARE(m_log->answered, 1);
        QCOMPARE(texRenderPasses(), before + 1);
        QCOMPARE(m_log->passes.size(), size_t(1));
        // A text that mixes words and TeX is one entry holding both segments.
        QCOMPARE(m_log->passes[0], (QStringList{"t:x^2", "t:\\frac{a}{b}", "w:Solve t:y"}));
        for (const auto& label : labels)
            QVERIFY(label->isRendered());

        // Same text and size in another colour: the kept picture serves it within the constructor,
        // without a pass.
        TexLabel again(QStringLiteral("x^2"), Qt::red, 20);
        QVERIFY(again.isRendered());
        // The size is part of what identifies a picture, so x^2 at 30 is asked for again and
        // shares the second pass with z.
        TexLabel larger(QStringLiteral("x^2"), Qt::black, 30);
        TexLabel other(QStringLiteral("z"), Qt::black, 20);
        QTRY_COMPARE(m_log->answered, 2);
        QCOMPARE(m_log->passes[1], (QStringList{"t:x^2", "t:z"}));
        QVERIFY(larger.isRendered());
        QCOMPARE(texRenderPasses(), before + 2);
    }

    void theLabelTakesThePicturesSizeAndItsOwnColour_data() {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("then");
        QTest::newRow("grey, then white") << QColor(Qt::gray) << QColor(Qt::white);
        // QColor ignores the alpha byte of a plain RGB number, so these colours are opaque and can
        // match a grabbed pixel.
        QTest::newRow("green, then red") << QColor(0x27AE60) << QColor(0xEB5757);
    }
    void theLabelTakesThePicturesSizeAndItsOwnColour() {
        QFETCH(QColor, colour);
        QFETCH(QColor, then);
        TexLabel label(QStringLiteral("abc"), colour, 10);
        QSignalSpy rendered(&label, &TexLabel::rendered);
        QVERIFY(rendered.wait());
        // 3 characters of 8 pixels, 10 high.
        QCOMPARE(label.sizeHint(), QSize(24, 10));
        // At 24 by 10 the pixel (12, 5) read below lies in the middle of the picture.
        label.resize(label.sizeHint());
        QCOMPARE(label.grab().toImage().pixelColor(12, 5), colour);
        // The count must stay the same across setColour(): recolouring works on the picture the
        // label already has.
        const int passes = texRenderPasses();
        label.setColour(then);
        QCOMPARE(label.grab().toImage().pixelColor(12, 5), then);
        QCOMPARE(texRenderPasses(), passes);
    }

    void whatCannotBeDrawnStaysText_data() {
        QTest::addColumn<bool>("withRenderer");
        QTest::newRow("a text the renderer cannot draw") << true;
        QTest::newRow("no renderer at all") << false;
    }
    void whatCannotBeDrawnStaysText() {
        QFETCH(bool, withRenderer);
        if (!withRenderer)
            TexRenderQueue::instance().setRenderer(nullptr);
        const QString text = QStringLiteral("a ") + QLatin1String(FakeTexRenderer::unDrawable);
        auto label = std::make_unique<TexLabel>(text, Qt::black, 16);
        const QSize standIn = label->sizeHint();
        // Without a renderer the expected count of 0 holds from the start, so the queue needs a
        // turn before the check means anything.
        QTest::qWait(0);
        QTRY_COMPARE(m_log->answered, withRenderer ? 1 : 0);
        QVERIFY(!label->isRendered());
        QCOMPARE(label->sizeHint(), standIn);
        QCOMPARE(label->accessibleName(), text);
        // Not asked again.
        TexLabel again(text, Qt::black, 16);
        QTest::qWait(0);
        QTest::qWait(0);
        QCOMPARE(m_log->passes.size(), size_t(withRenderer ? 1 : 0));
        QVERIFY(!again.isRendered());
    }

    // The label is laid out at its picture's size as soon as the renderer knows it; when the
    // picture then does not come, the label goes back to its plain text's size.
    void theLabelTakesItsSizeBeforeItsPicture_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("the picture comes") << "abc" << true;
        QTest::newRow("the picture is lost") << QString::fromLatin1(FakeTexRenderer::unDrawable) << false;
    }
    void theLabelTakesItsSizeBeforeItsPicture() {
        QFETCH(QString, text);
        QFETCH(bool, drawn);
        // Must be set before the label is made: the fake then tells sizes but keeps the pictures
        // until releasePictures().
        m_log->holdPictures = true;
        TexLabel label(text, Qt::black, 16);
        const QSize standIn = label.sizeHint();
        // The fake counts 8 pixels per character, so "abc" at 16 is 24 by 16.
        const QSize told(int(text.size()) * 8, 16);
        // If both sizes were equal, the checks below could not tell a label that changed size from
        // one that did not.
        QVERIFY(told != standIn);
        QTRY_COMPARE(m_log->held.size(), size_t(1));
        QCOMPARE(label.sizeHint(), told);
        QVERIFY(!label.isRendered());
        QVERIFY(label.isRendering());
        // Another label of that text made now is laid out at that size at once.
        TexLabel later(text, Qt::black, 16);
        QCOMPARE(later.sizeHint(), told);
        m_log->releasePictures();
        QTRY_COMPARE(m_log->answered, 1);
        QCOMPARE(label.isRendered(), drawn);
        QCOMPARE(label.sizeHint(), drawn ? told : standIn);
        QCOMPARE(later.sizeHint(), label.sizeHint());
    }

    // A page that has its texts before it makes its labels starts their pass at once; the labels
    // join that pass, and what is kept or on its way is not asked again.
    void preparedTextsArePassedAtOnceAndJoinedByTheirLabels() {
        // The labels below use the same text and size, so they find these entries instead of
        // starting a pass of their own.
        const Key x{QStringLiteral("x^6"), 16, 1};
        const Key y{QStringLiteral("y^6"), 16, 1};
        // The repeated x and the empty text are dropped, leaving two entries.
        TexRenderQueue::instance().prepare({x, y, x, Key{QString(), 16, 1}});
        // Sent before this turn ends.
        QCOMPARE(m_log->passes, (std::vector<QStringList>{{"t:x^6", "t:y^6"}}));
        TexLabel first(x.tex, Qt::black, 16);
        TexLabel second(y.tex, Qt::black, 16);
        TexRenderQueue::instance().prepare({y});
        QTRY_COMPARE(m_log->answered, 1);
        QVERIFY(first.isRendered());
        QVERIFY(second.isRendered());
        // x is already drawn here, whereas y was still on its way when prepared again above.
        // Neither these calls nor an empty list may add a pass.
        TexRenderQueue::instance().prepare({x});
        TexRenderQueue::instance().prepare({});
        QTest::qWait(0);
        QCOMPARE(m_log->passes.size(), size_t(1));
    }

    // Whoever waits for a page to be drawn waits on this: it must end, whether the picture came or
    // cannot come.
    void aLabelIsRenderingOnlyWhileItsPictureMayCome_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("renderer"); // 0 none, 1 answering, 2 silent
        QTest::addColumn<bool>("afterwards");
        QTest::newRow("drawn") << "x^3" << 1 << false;
        QTest::newRow("the renderer cannot draw it")
            << QString::fromLatin1(FakeTexRenderer::unDrawable) << 1 << false;
        QTest::newRow("no renderer") << "x^4" << 0 << false;
        QTest::newRow("the pass is still out") << "x^5" << 2 << true;
    }
    void aLabelIsRenderingOnlyWhileItsPictureMayCome() {
        QFETCH(QString, text);
        QFETCH(int, renderer);
        QFETCH(bool, afterwards);
        if (renderer == 0)
            TexRenderQueue::instance().setRenderer(nullptr);
        else if (renderer == 2)
            install(false);
        TexLabel label(text, Qt::black, 16);
        // Holds even without a renderer: the label learns that no picture will come on a later
        // turn.
        QVERIFY(label.isRendering());
        if (afterwards) {
            // A state that should not change cannot be awaited, so a few turns are given for a
            // wrong change to show.
            QTest::qWait(0);
            QTest::qWait(0);
            QTest::qWait(0);
            QVERIFY(label.isRendering());
        } else {
            QTRY_VERIFY(!label.isRendering());
        }
        // Relies on FakeTexRenderer::unDrawable containing this word.
        QCOMPARE(label.isRendered(), renderer == 1 && !text.contains(QLatin1String("undrawable")));
        TexLabel empty(QString(), Qt::black, 16);
        QVERIFY(!empty.isRendering());
    }

    // A label gone before its pass ends is not touched; the others of the pass get theirs.
    void aLabelGoneBeforeItsPictureIsLeftAlone() {
        auto gone = std::make_unique<TexLabel>(QStringLiteral("q"), Qt::black, 16);
        TexLabel stays(QStringLiteral("r"), Qt::black, 16);
        // Ends the turn in which both labels asked, so that one is destroyed after its request was
        // made.
        QTest::qWait(0);
        gone.reset();
        QTRY_COMPARE(m_log->answered, 1);
        QVERIFY(stays.isRendered());
    }

    // A renderer put in place while a pass of the one before is out draws what was waiting.
    void aNewRendererDrawsWhatTheOneBeforeHadNotAnswered() {
        install(false);
        // install() below replaces m_log, so the first renderer's log is kept here.
        auto silent = m_log;
        TexLabel label(QStringLiteral("w"), Qt::black, 16);
        QTRY_COMPARE(silent->passes.size(), size_t(1));
        QVERIFY(!label.isRendered());
        install();
        QTRY_VERIFY(label.isRendered());
        // The new log starts empty, so this shows the waiting text was handed over exactly once.
        QCOMPARE(m_log->passes, (std::vector<QStringList>{{"t:w"}}));
    }
};

QTEST_MAIN(TestTexLabel)
#include "tst_tex_label.moc"
