// A tap on a lecture's quiz row, through the program's own wiring: the question page of the quiz's
// first question opens over the lecture, showing that question; a quiz the server refuses opens
// nothing; a finished quiz opens its score.
#include "quiz_fixture.h"

#include "pages/student/Quizze/quiz_parts.h"
#include "pages/student/Quizze/quiz_question_pages.h"
#include "pages/student/Quizze/quiz_score_pages.h"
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

    // A finished quiz's row opens its score: asking for its current question would start the
    // retake, and the row would then read "0/2" instead of its mark. "Return" and "I'm done" work
    // from there.
    void aFinishedQuizOpensItsScore_data() {
        QTest::addColumn<QString>("then");
        QTest::newRow("I'm done") << QStringLiteral("done");
        QTest::newRow("Return") << QStringLiteral("return");
    }
    void aFinishedQuizOpensItsScore() {
        QFETCH(QString, then);
        QuizFixture f;
        f.quizze.totalQuestions = 2;
        f.quizze.answeredQuestions = 2;
        f.quizze.mark = 50;
        QJsonObject score = testing::scoreJson(50);
        score.insert("can_repeat", 1);
        f.server.on(QStringLiteral("quizz_score"), testing::ok(score));
        f.server.on(QStringLiteral("quizz"), testing::ok(testing::questionJson(1, 0, 1, 2)));
        f.server.on(QStringLiteral("lecture/31"),
                    ScriptedReply::json(200, testing::courseEnvelope(testing::lectureData(31, 101, 7))));
        QuisseWidget row(f.lecture, f.quizze, 1);
        row.show();
        QCOMPARE(row.markLabel()->text(), QStringLiteral("50.0%"));
        QTest::mouseClick(&row, Qt::LeftButton, {}, row.rect().center());
        QTRY_COMPARE(f.route(), QString(RouteName::passQuizze));
        QTRY_VERIFY(!engine::isBusy());
        QCOMPARE(f.sent(QStringLiteral("quizz")).size(), 0);
        QCOMPARE(f.sent(QStringLiteral("quizz_score")).size(), 1);
        QCOMPARE(f.sent(QStringLiteral("quizz_score")).first().queryValue(QStringLiteral("quizz_id")),
                 QStringLiteral("5"));
        auto* page = qobject_cast<PassQuizze*>(engine::navigator().currentPage());
        QVERIFY(page);
        QTRY_VERIFY(page->returnButton()->isVisible());
        if (then == u"done") {
            page->doneButton()->click();
            QTRY_COMPARE(f.route(), QString(RouteName::lectureDetails));
            QCOMPARE(engine::navigator().depth(), 2);
            QCOMPARE(f.sent(QStringLiteral("quizz")).size(), 0);
        } else {
            page->returnButton()->click();
            QTRY_COMPARE(f.route(), QString(RouteName::rightAndWrong));
            QCOMPARE(f.sent(QStringLiteral("quizz")).size(), 1);
            QCOMPARE(engine::navigator().depth(), 4); // over the score page
        }
    }
};

QTEST_MAIN(TestQuizRowOpens)
#include "tst_quiz_row_opens.moc"
