// The student's quiz pages offscreen: the answer rows' looks before, during and after an answer on
// both kinds of question page, "Next" dimmed until an answer, the score text and the circles'
// colours on the score and review pages, a double click across the last "Next", the question's
// picture and the page's Tab stops.
#include "quiz_fixture.h"

#include "support/fake_tex_renderer.h"

#include "pages/student/Quizze/quiz_parts.h"
#include "pages/student/Quizze/quiz_question_pages.h"
#include "pages/student/Quizze/quiz_score_pages.h"
#include "widgets/app_image.h"
#include "widgets/tex_label.h"
#include "widgets/tex_render_queue.h"

#include <QApplication>
#include <QPointer>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <algorithm>

using testing::QuizFixture;

namespace {

models::question::Question question(int multi) {
    return models::question::Question::fromJson(
        *models::JsonValue::parse(QJsonDocument(testing::questionJson(1, multi, 1, 3)).toJson()));
}

AnswerGrade gradeOf(bool received, qint64 chosen) {
    AnswerGrade grade;
    grade.chosenAnswer = chosen;
    grade.received = received;
    if (received)
        grade.answers = QMap<qint64, bool>{{11, false}, {12, true}}; // the server's word, not the question's
    return grade;
}

// The question page of that kind, shown at the window's size.
std::unique_ptr<QuizQuestionPage> shownPage(int multi) {
    std::unique_ptr<QuizQuestionPage> page;
    if (multi)
        page = std::make_unique<chooseTherRight>(QStringLiteral("Limits"), QStringLiteral("Quiz 1"));
    else
        page = std::make_unique<RightAndWrong>(QStringLiteral("Limits"), QStringLiteral("Quiz 1"));
    page->resize(460, 920);
    page->show();
    return page;
}

} // namespace

class TestQuizPages : public QObject {
    Q_OBJECT

private slots:
    void answerRowsShowTheServersGrade_data() {
        QTest::addColumn<int>("multi");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("received");
        QTest::addColumn<int>("chosenAnswer");
        QTest::addColumn<QList<int>>("looks");
        QTest::addColumn<qreal>("next");
        const int open = int(AnswerLook::Open), chosen = int(AnswerLook::Chosen),
                  right = int(AnswerLook::Right), wrong = int(AnswerLook::Wrong);
        for (int multi : {1, 0}) {
            const QByteArray kind = multi ? "multiple choice: " : "right or wrong: ";
            QTest::newRow(kind + "before an answer")
                << multi << false << false << 11 << QList{open, open} << 0.4;
            QTest::newRow(kind + "waiting for the grade")
                << multi << true << false << 11 << QList{chosen, open} << 1.0;
            QTest::newRow(kind + "graded") << multi << true << true << 11 << QList{wrong, right} << 1.0;
            // A right choice: no other answer is marked wrong as if the student had chosen it.
            QTest::newRow(kind + "graded, chosen right")
                << multi << true << true << 12 << QList{open, right} << 1.0;
        }
    }
    void answerRowsShowTheServersGrade() {
        QFETCH(int, multi);
        QFETCH(bool, answered);
        QFETCH(bool, received);
        QFETCH(int, chosenAnswer);
        QFETCH(QList<int>, looks);
        QFETCH(qreal, next);
        QuizFixture f;
        f.quiz->displayedQuestion = question(multi);
        f.quiz->answered = answered;
        f.quiz->grade = answered ? std::optional<AnswerGrade>(gradeOf(received, chosenAnswer)) : std::nullopt;
        const std::unique_ptr<QuizQuestionPage> page = shownPage(multi);
        QList<int> shown;
        QTRY_VERIFY((shown =
                         [&] {
                             QList<int> found;
                             for (auto* row : page->findChildren<quiz_parts::ChoiceAnswerRow*>())
                                 found.append(int(row->look()));
                             for (auto* row : page->findChildren<quiz_parts::MarkAnswerRow*>())
                                 found.append(int(row->look()));
                             return found;
                         }())
                        .size() == 2);
        QCOMPARE(shown, looks);
        QCOMPARE(page->nextOpacity(), next);
        // Before an answer "Next" leads nowhere, and does not read as enabled either.
        QCOMPARE(page->nextButton()->isEnabled(), answered);
        QVERIFY(!page->nextButton()->accessibleName().isEmpty());
        QVERIFY(page->findChild<TexLabel*>(QStringLiteral("quizQuestionEquation")));
    }

    // A question's equations go to the renderer in the turn the question came, before its rows
    // are built; the rows' labels then wait for that pass instead of asking for another.
    void aQuestionsEquationsAreDrawnWhileItsRowsAreBuilt() {
        auto log = std::make_shared<testing::FakeTexRenderer::Log>();
        TexRenderQueue::instance().reset();
        TexRenderQueue::instance().setRenderer(std::make_unique<testing::FakeTexRenderer>(log));
        QuizFixture f;
        f.quiz->displayedQuestion = question(1);
        chooseTherRight page(QStringLiteral("Limits"), QStringLiteral("Quiz 1"));
        page.resize(460, 920);
        page.show();
        QTRY_COMPARE(log->answered, 1);

        QJsonObject json = testing::questionJson(2, 1, 2, 3);
        json.insert("equation", QStringLiteral("y^3"));
        QJsonArray answers = json.value("answers").toArray();
        for (int i = 0; i < answers.size(); ++i) {
            QJsonObject answer = answers[i].toObject();
            answer.insert("equation", QStringLiteral("\\frac{%1}{2}").arg(i + 1));
            answers[i] = answer;
        }
        json.insert("answers", answers);
        f.quiz->displayedQuestion =
            models::question::Question::fromJson(*models::JsonValue::parse(QJsonDocument(json).toJson()));
        QCOMPARE(log->passes.size(), size_t(2));
        QCOMPARE(log->passes[1], (QStringList{"t:y^3", "t:\\frac{1}{2}", "t:\\frac{2}{2}"}));
        QTRY_COMPARE(page.findChildren<TexLabel*>().size(), qsizetype(3));
        QTRY_VERIFY(std::ranges::all_of(page.findChildren<TexLabel*>(), &TexLabel::isRendered));
        QCOMPARE(log->passes.size(), size_t(2));
        TexRenderQueue::instance().reset();
    }

    // An answer chosen from the keyboard: the rows are built again for its grade, and the focus
    // stays on its row rather than leaving for the page's first control.
    void theChosenAnswerKeepsTheKeyboardsFocus_data() {
        QTest::addColumn<int>("multi");
        QTest::newRow("multiple choice") << 1;
        QTest::newRow("right or wrong") << 0;
    }
    void theChosenAnswerKeepsTheKeyboardsFocus() {
        QFETCH(int, multi);
        QuizFixture f;
        f.server.on(QStringLiteral("quizz/answer"), testing::graded(1, 12, 0));
        f.quiz->displayedQuestion = question(multi);
        const std::unique_ptr<QuizQuestionPage> page = shownPage(multi);
        QApplication::setActiveWindow(page.get());
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        const auto rows = [&] {
            QList<TapFrame*> found;
            for (auto* row : page->findChildren<quiz_parts::ChoiceAnswerRow*>())
                found.append(row);
            for (auto* row : page->findChildren<quiz_parts::MarkAnswerRow*>())
                found.append(row);
            return found;
        };
        QTRY_COMPARE(rows().size(), qsizetype(2));
        QPointer<TapFrame> second = rows().at(1);
        second->setFocus(Qt::TabFocusReason);
        QTest::keyClick(second, Qt::Key_Space);
        QTRY_VERIFY(f.quiz->grade.value() && f.quiz->grade.value()->received);
        QTRY_VERIFY(!second);
        QTRY_VERIFY(rows().size() == 2 && rows().at(1)->hasFocus());
        QVERIFY(rows().at(1)->accessibleName().startsWith(QStringLiteral("No")));
    }

    void theScoreHasOneDecimal_data() {
        QTest::addColumn<double>("score");
        QTest::addColumn<QString>("text");
        QTest::newRow("66.666") << 66.666 << "66.7%";
        QTest::newRow("80") << 80.0 << "80.0%";
        QTest::newRow("0") << 0.0 << "0.0%";
    }
    void theScoreHasOneDecimal() {
        QFETCH(double, score);
        QFETCH(QString, text);
        QCOMPARE(PassQuizze::scoreText(score), text);
    }

    void circlesAreColouredByTheirAnswers_data() {
        QTest::addColumn<bool>("review");
        QTest::addColumn<QList<QColor>>("colours");
        // Question 1 right, 2 wrong, 3 right; question 2 is under review.
        QTest::newRow("score page: right green, wrong red")
            << false << QList{quiz_parts::rightGreen, quiz_parts::wrongRed, quiz_parts::rightGreen};
        QTest::newRow("review: the one under review blue, even when wrong")
            << true << QList{quiz_parts::rightGreen, quiz_parts::reviewedBlue, quiz_parts::rightGreen};
    }
    void circlesAreColouredByTheirAnswers() {
        QFETCH(bool, review);
        QFETCH(QList<QColor>, colours);
        QuizFixture f;
        QList<models::QuestionsScore> items;
        for (auto [id, correct] : {std::pair{1, 1}, {2, 0}, {3, 1}}) {
            models::QuestionsScore item;
            item.id = id;
            item.correct = correct;
            items.append(item);
        }
        models::question::Question reviewed = question(0);
        reviewed.studentAnswer.quizzQuestionId = 2;
        reviewed.studentAnswer.quizzAnswerId = 12;
        reviewed.studentAnswer.correct = 0;
        f.quiz->quizLoading = false;
        std::unique_ptr<QWidget> page;
        if (review) {
            models::ShowQuestion shown;
            shown.question = reviewed;
            shown.questions = items;
            f.quiz->reviewedQuestion = shown;
            page = std::make_unique<rightAndWrongReview>();
        } else {
            models::ScoreQuizze score;
            score.score = 50;
            score.questions = items;
            f.quiz->quizScore = score;
            page = std::make_unique<PassQuizze>();
        }
        page->resize(460, 920);
        page->show();
        QList<QColor> shown;
        for (auto* circle : page->findChildren<quiz_parts::QuestionCircle*>())
            shown.append(circle->fillColour());
        QCOMPARE(shown, colours);
        if (review) {
            // The right answer (11) green with its check, the wrong choice (12) red with its cross.
            QList<int> looks;
            for (auto* row : page->findChildren<quiz_parts::MarkAnswerRow*>())
                looks.append(int(row->look()));
            QCOMPARE(looks, (QList{int(AnswerLook::Right), int(AnswerLook::Wrong)}));
        }
    }

    // A double click on the last "Next": its second press lands on the score page's "Return",
    // which was not showing when the click began. The score stays; a click of its own retakes.
    void aDoubleClickOnTheLastNextShowsTheScore() {
        QuizFixture f;
        // A window tall enough for either page, as a desktop's is: neither page resizes it.
        f.host->window()->resize(800, 1000);
        f.server.on(QStringLiteral("quizz"), {testing::ok(testing::questionJson(2, 1, 2, 2, true)),
                                              testing::ok(testing::questionJson(2, 1, 2, 2, true)),
                                              testing::ok(testing::questionJson(1, 1, 1, 2))});
        f.server.on(QStringLiteral("quizz/answer"), testing::graded(2, 11, 1));
        QJsonObject score = testing::scoreJson(50);
        score.insert("can_repeat", 1);
        f.server.on(QStringLiteral("quizz_score"), testing::ok(score));
        QVERIFY(f.open());
        testing::await(f.quiz->postAnswer(f.answer(11)));
        auto* question = qobject_cast<QuizQuestionPage*>(engine::navigator().currentPage());
        QVERIFY(question);
        QTRY_VERIFY(question->nextButton()->isVisible() && question->nextButton()->isEnabled());
        QTRY_COMPARE(question->size(), question->window()->size());
        QWindow* window = question->window()->windowHandle();
        QVERIFY(window);
        const QPoint at = window->mapFromGlobal(
            question->nextButton()->mapToGlobal(question->nextButton()->rect().center()));
        // The first click, through the window as the windowing system gives it.
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        // QtTest moves its clock past the double-click time after a release; a person's second
        // press comes sooner.
        QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
        QTRY_COMPARE(f.route(), QString(RouteName::passQuizze));
        QTRY_VERIFY(!engine::isBusy());
        auto* page = qobject_cast<PassQuizze*>(engine::navigator().currentPage());
        QVERIFY(page);
        QTRY_VERIFY(page->returnButton()->isVisible());
        QVERIFY(page->returnButton()->rect().contains(
            page->returnButton()->mapFromGlobal(window->mapToGlobal(at))));
        // Its second press, within the double-click time, on "Return": a little off the first one,
        // as a hand moves, so that it comes as a press of its own rather than the double click's.
        const QPoint second = at + QPoint(QGuiApplication::styleHints()->mouseDoubleClickDistance() + 3, 0);
        QVERIFY(page->returnButton()->rect().contains(
            page->returnButton()->mapFromGlobal(window->mapToGlobal(second))));
        QTest::mousePress(window, Qt::LeftButton, {}, second, 1);
        QTest::mouseRelease(window, Qt::LeftButton, {}, second, 1);
        QVERIFY(!engine::isBusy()); // a retake would have started at once
        QCOMPARE(f.route(), QString(RouteName::passQuizze));
        // A click of its own, later, starts the retake: the only one.
        QTest::mousePress(window, Qt::LeftButton, {}, at, 2 * QTest::mouseDoubleClickInterval);
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        QTRY_COMPARE(f.route(), QString(RouteName::chooseTherRight));
        QTRY_COMPARE(f.sent(QStringLiteral("quizz")).size(), 3);
        QCOMPARE(f.quiz->displayedQuestion.value().id, std::optional<qint64>(1));
    }

    // The question's picture is drawn whole, whatever its shape: its box takes the picture's.
    void theQuestionPictureIsDrawnWhole_data() {
        QTest::addColumn<QSize>("natural");
        QTest::newRow("tall") << QSize(300, 400);
        QTest::newRow("wide") << QSize(800, 200);
    }
    void theQuestionPictureIsDrawnWhole() {
        QFETCH(QSize, natural);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("picture.png"));
        QImage image(natural, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(file));
        QuizFixture f;
        QJsonObject json = testing::questionJson(1, 1, 1, 3);
        json.insert("media", QJsonArray{QJsonObject{{"url", QUrl::fromLocalFile(file).toString()}}});
        f.quiz->displayedQuestion =
            models::question::Question::fromJson(*models::JsonValue::parse(QJsonDocument(json).toJson()));
        const std::unique_ptr<QuizQuestionPage> page = shownPage(1);
        AppImage* picture = nullptr;
        QTRY_VERIFY(picture = page->findChild<AppImage*>(QStringLiteral("quizPicture")));
        QTRY_COMPARE(picture->state(), AppImage::State::Loaded);
        const QSize box = picture->size();
        QVERIFY(!box.isEmpty());
        // The box's shape is the picture's, to a pixel.
        QVERIFY2(qAbs(box.width() * natural.height() - box.height() * natural.width()) <=
                     qMax(natural.width(), natural.height()),
                 qPrintable(QStringLiteral("%1x%2").arg(box.width()).arg(box.height())));
    }

    // Tab goes only through controls that show and say what they are: no stop on the page's
    // scrolling part.
    void tabGoesOnlyThroughVisibleNamedControls_data() {
        QTest::addColumn<int>("multi");
        QTest::addColumn<bool>("answered");
        QTest::newRow("multiple choice") << 1 << false;
        QTest::newRow("right or wrong, answered") << 0 << true;
    }
    void tabGoesOnlyThroughVisibleNamedControls() {
        QFETCH(int, multi);
        QFETCH(bool, answered);
        QuizFixture f;
        f.quiz->displayedQuestion = question(multi);
        f.quiz->answered = answered;
        f.quiz->grade = answered ? std::optional<AnswerGrade>(gradeOf(true, 12)) : std::nullopt;
        const std::unique_ptr<QuizQuestionPage> page = shownPage(multi);
        QApplication::setActiveWindow(page.get());
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        QTRY_COMPARE(page->findChildren<TapFrame*>().size(), qsizetype(2));
        page->doneButton()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(page->doneButton()->hasFocus());
        QStringList stops;
        for (int i = 0; i < 12; ++i) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused);
            const QString name = focused->accessibleName();
            QVERIFY2(focused->isVisible() && !name.isEmpty(),
                     qPrintable(QStringLiteral("an invisible or unnamed stop: %1 \"%2\" after %3")
                                    .arg(QString::fromLatin1(focused->metaObject()->className()),
                                         focused->objectName(), stops.join(u", "))));
            stops.append(name);
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        // The answers are among the stops; "Next" only once it leads somewhere.
        QVERIFY(stops.contains(QStringLiteral("I'm done")));
        QCOMPARE(stops.contains(page->nextButton()->accessibleName()), answered);
    }
};

QTEST_MAIN(TestQuizPages)
#include "tst_quiz_pages.moc"
