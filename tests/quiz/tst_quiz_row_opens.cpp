// A tap on a lecture's quiz row, through the program's own wiring: the question page of the quiz's
// first question opens over the lecture, showing that question; a quiz the server refuses opens
// nothing.
#include "quiz_fixture.h"

#include "pages/student/Quizze/quiz_parts.h"
#include "pages/student/Quizze/quiz_question_pages.h"
#include "widgets/lecture/quisse_widget.h"

#include <QTest>

Q_DECLARE_METATYPE(testing::ScriptedReply)

using testing::QuizFixture;
using testing::ScriptedReply;

class TestQuizRowOpens : public QObject {
    Q_OBJECT

private slots:
    void aTapOpensTheQuestionPage_data() {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("route"); // on top afterwards
        QTest::addColumn<QString>("page");  // its class; empty: the lecture's stand-in
        QTest::newRow("multiple choice") << testing::ok(testing::questionJson(1, 1, 1, 3))
                                         << QString(RouteName::chooseTherRight) << "chooseTherRight";
        QTest::newRow("right or wrong") << testing::ok(testing::questionJson(1, 0, 1, 3))
                                        << QString(RouteName::rightAndWrong) << "RightAndWrong";
        QTest::newRow("refused: the lecture stays")
            << testing::refused() << QString(RouteName::lectureDetails) << QString();
    }
    void aTapOpensTheQuestionPage() {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, route);
        QFETCH(QString, page);
        QuizFixture f;
        f.server.on(QStringLiteral("quizz"), {reply});
        QuisseWidget row(f.lecture, f.quizze, 1);
        row.show();
        QTest::mouseClick(&row, Qt::LeftButton, {}, row.rect().center());
        QTRY_COMPARE(f.sent(QStringLiteral("quizz")).size(), 1);
        QTRY_VERIFY(!engine::isBusy());
        QTRY_COMPARE(f.route(), route);
        QCOMPARE(f.sent(QStringLiteral("quizz")).first().queryValue(QStringLiteral("quizz_id")),
                 QStringLiteral("5"));
        if (page.isEmpty())
            return;
        // The real page, made by the wiring's page maker, showing the question that came.
        QWidget* top = engine::navigator().currentPage();
        QCOMPARE(QString::fromLatin1(top->metaObject()->className()), page);
        QVERIFY(qobject_cast<QuizQuestionPage*>(top));
        QCOMPARE(top->accessibleName(), QStringLiteral("Quiz 1"));
        quiz_parts::QuizHtml* text = nullptr;
        QTRY_VERIFY(text = top->findChild<quiz_parts::QuizHtml*>(QStringLiteral("quizQuestionText")));
        QCOMPARE(text->accessibleName(), QStringLiteral("Is 2 + 2 = 4?"));
        QTRY_COMPARE(int(top->findChildren<quiz_parts::ChoiceAnswerRow*>().size() +
                         top->findChildren<quiz_parts::MarkAnswerRow*>().size()),
                     2);
    }
};

QTEST_MAIN(TestQuizRowOpens)
#include "tst_quiz_row_opens.moc"
