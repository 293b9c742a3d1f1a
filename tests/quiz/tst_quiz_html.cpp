// The teacher's HTML on the quiz pages: TeX between "$$" marks becomes a picture in the line once the
// renderer drew it, its TeX as text until then or when it cannot be drawn; the HTML around it stays.
#include "support/fake_tex_renderer.h"

#include "pages/student/Quizze/quiz_parts.h"
#include "widgets/tex_label.h"
#include "widgets/tex_render_queue.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

using testing::FakeTexRenderer;

namespace {

// The document's runs: "[img]" for a picture, else the text.
QString runs(const QTextDocument* document) {
    // Blocks are joined with nothing between them, so text from two paragraphs would run together
    // in the result.
    QString out;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            out +=
                it.fragment().charFormat().isImageFormat() ? QStringLiteral("[img]") : it.fragment().text();
    return out;
}

} // namespace

class TestQuizHtml : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each data row. The queue is one shared instance, so a renderer set
    // by one row must not carry over to the next.
    void init() { TexRenderQueue::instance().reset(); }

    // "equations" counts the labels made, drawn or not: the row without a renderer still expects
    // 1. "name" is the accessible name, which has the TeX without its marks even where a picture
    // is shown, and entities decoded, as in "a<b or c". An unclosed mark makes no label and stays
    // in the shown text, but the name drops it: "Costs 5".
    void equationsInTheTextAreDrawnInTheLine_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("renderer");
        QTest::addColumn<int>("equations");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("name");
        QTest::newRow("one equation")
            << "Solve $$x^2=4$$ for a <i>positive</i> x." << true << 1 << "Solve [img] for a positive x."
            << "Solve x^2=4 for a positive x.";
        QTest::newRow("two, the TeX with an entity") << "$$a&lt;b$$ or $$c$$" << true << 2 << "[img] or [img]"
                                                     << "a<b or c";
        QTest::newRow("no renderer: the TeX as text") << "Solve $$x^2=4$$." << false << 1 << "Solve x^2=4."
                                                      << "Solve x^2=4.";
        QTest::newRow("an unclosed mark is words") << "Costs $$5" << true << 0 << "Costs $$5"
                                                   << "Costs 5";
        QTest::newRow("no TeX") << "<b>Zero</b>" << true << 0 << "Zero"
                                << "Zero";
    }
    void equationsInTheTextAreDrawnInTheLine() {
        QFETCH(QString, html);
        QFETCH(bool, renderer);
        QFETCH(int, equations);
        QFETCH(QString, shown);
        QFETCH(QString, name);
        auto log = std::make_shared<FakeTexRenderer::Log>();
        // With a null renderer the labels must still stop rendering, leaving the TeX as text.
        TexRenderQueue::instance().setRenderer(renderer ? std::make_unique<FakeTexRenderer>(log) : nullptr);
        quiz_parts::QuizHtml text(html, 16, Qt::black);
        text.resize(400, text.height());
        text.show();
        const QList<TexLabel*> labels = text.equations();
        QCOMPARE(labels.size(), qsizetype(equations));
        // With no labels none_of is true at once, so rows without equations pass straight through.
        QTRY_VERIFY(std::none_of(labels.begin(), labels.end(), [](TexLabel* l) { return l->isRendering(); }));
        // Polled as well, since a label that has finished does not prove its picture is already in
        // the document.
        QTRY_COMPARE(runs(text.document()), shown);
        QCOMPARE(text.accessibleName(), name);
    }
};

// The class is declared in a .cpp file, so its moc output has to be included below for the test to
// link.
QTEST_MAIN(TestQuizHtml)
#include "tst_quiz_html.moc"
