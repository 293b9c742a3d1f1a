/*
 * Shows the score of a finished quiz and the review of its questions, both read from the
 * registered controller. PassQuizze refills its content from the loading flag and the score, while
 * its buttons stay. QuizReviewPage has two parts that are rebuilt separately, the question with
 * its answers and the row of circles. On the score page an event filter judges each mouse press on
 * "Return", and the click handler that follows uses up that verdict.
 */
#include "pages/student/Quizze/quiz_score_pages.h"

#include "Controller/quizze_controller.h"
#include "engine/async/detach.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "pages/student/Quizze/quiz_parts.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cus_appbar.h"
#include "widgets/kit_support.h"
#include "widgets/loader.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <utility>

namespace {

// Plain text format shows any markup in the text as it is written instead of rendering it.
QLabel* centredText(const QString& text, double size, int weight, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(theme::font(size, weight));
    label->setAccessibleName(text);
    card_parts::setTextColour(label, colour);
    return label;
}

} // namespace

// --- Score ---

QString PassQuizze::scoreText(double score) {
    // The score is taken as a percentage already and is not scaled: 66.666 gives "66.7%" and 100
    // gives "100.0%". QString::number writes a point as the decimal mark in any locale.
    return QString::number(score, 'f', 1) + u'%';
}

PassQuizze::PassQuizze(QWidget* parent)
    : QWidget(parent)
    , m_quiz(quiz_parts::registeredQuiz()) {
    setObjectName(QStringLiteral("PassQuizze"));
    setAccessibleName(Translation::translate(QStringLiteral("Your Score")));
    // This page does not go through whitePage, so it sets its own direction and has no app bar.
    setLayoutDirection(kitDirection());
    const double w = kitW();
    auto* layout = new QVBoxLayout(this);
    // The sides' margins are the content's and the buttons': the loader is as wide as the page.
    layout->setContentsMargins(0, px(w / 15), 0, px(w / 30));
    // The stretch gives the content all the height above the buttons. Only this widget is rebuilt,
    // so the buttons and the press flag outlive a change of score.
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("scoreContent"));
    layout->addWidget(content, 1);
    engine::rebuild(content, [this](QWidget* container) { buildContent(container); });
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(px(w / 20), 0, px(w / 20), 0);
    buttons->setSpacing(px(w / 30));
    m_return = quiz_parts::pageButton(QStringLiteral("Return"), true, this);
    m_return->setObjectName(QStringLiteral("quizReturn"));
    // A press that continues the click on the page before (a double click on the last "Next")
    // starts no retake, so that the score is seen.
    m_return->installEventFilter(this);
    connect(m_return, &QAbstractButton::clicked, this, [this] {
        // Reads and clears the flag in one step, so one press costs one click at most. If the
        // second press of a double click lands here, its click is dropped; a following Space key
        // sends no mouse press, finds the flag false and starts the retake.
        if (std::exchange(m_secondPress, false))
            return;
        engine::detach(m_quiz.get(), m_quiz->retake());
    });
    engine::watch(m_return, [this] { m_return->setVisible(m_quiz->repeatAllowed.value()); });
    m_done = quiz_parts::doneButton(m_quiz, this);
    buttons->addWidget(m_return, 1);
    buttons->addWidget(m_done, 1);
    layout->addLayout(buttons);
}

void PassQuizze::buildContent(QWidget* content) {
    auto* column = qobject_cast<QVBoxLayout*>(content->layout());
    // The container keeps its layout between runs, so the side margins of an earlier score are
    // cleared here before the loader is shown.
    column->setContentsMargins(0, 0, 0, 0);
    const double w = kitW();
    if (m_quiz->quizLoading.value()) {
        column->addWidget(new Loader(content), 1);
        return;
    }
    column->setContentsMargins(px(w / 20), 0, px(w / 20), 0);
    const models::ScoreQuizze score = m_quiz->quizScore.value();
    column->setSpacing(px(w / 30));
    QLabel* picture =
        card_parts::picture(QStringLiteral("assets/images/quizzePass.svg"), {px(w / 3), px(w / 3)},
                            Translation::translate(QStringLiteral("Your Score")), content);
    column->addWidget(picture, 0, Qt::AlignHCenter);
    column->addWidget(centredText(Translation::translate(QStringLiteral("Your Score")), w / 18, QFont::Bold,
                                  theme::darkGrey, content));
    // A reply without a score says so rather than showing a number it did not give.
    const QString shown =
        score.score ? scoreText(*score.score) : Translation::translate(QStringLiteral("No score"));
    QLabel* value = centredText(shown, w / 10, QFont::Bold, theme::primary, content);
    value->setObjectName(QStringLiteral("quizScore"));
    // Keeps the percent sign after the number when the page runs right to left.
    value->setLayoutDirection(Qt::LeftToRight);
    column->addWidget(value);
    column->addWidget(
        centredText(Translation::translate(QStringLiteral("Click on any question below to review it")),
                    w / 28, QFont::Normal, theme::subtleGrey, content));
    column->addWidget(quiz_parts::questionCircles(
                          score.questions.value_or(QList<models::QuestionsScore>()),
                          [](const models::QuestionsScore& item) {
                              // A question without a correct value counts as 0 and is drawn red;
                              // any other number than 0 is green.
                              return item.correct.value_or(0) != 0 ? quiz_parts::rightGreen
                                                                   : quiz_parts::wrongRed;
                          },
                          m_quiz, content),
                      0, Qt::AlignHCenter);
    // Takes up the spare height, so the picture, score and circles stay together at the top.
    column->addStretch(1);
}

// Qt sends the second press of a double click as MouseButtonDblClick in place of a press, so both
// types are checked. Each mouse press writes the flag anew, so a press released outside the
// button, which gives no click, cannot affect a later mouse click. The event is passed on to the
// base class and the button still handles it.
bool PassQuizze::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_return &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        m_secondPress =
            quiz_parts::continuesAnotherClick(m_return, static_cast<QMouseEvent*>(event)->timestamp());
    return QWidget::eventFilter(watched, event);
}

// A widget paints before its children, so the content and the buttons appear over this background.
void PassQuizze::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Stretched over the whole page, whatever its shape.
    QSvgRenderer background(assetPath(QStringLiteral("assets/images/backgroundQuizze.svg")));
    background.setAspectRatioMode(Qt::IgnoreAspectRatio);
    background.render(&painter, QRectF(rect()));
}

// --- Review ---

QuizReviewPage::QuizReviewPage(bool multipleChoice, QWidget* parent)
    : QWidget(parent)
    , m_multipleChoice(multipleChoice)
    , m_quiz(quiz_parts::registeredQuiz()) {
    CusAppbar::Options bar;
    bar.prePage = m_quiz->lectureName();
    auto* layout = quiz_parts::whitePage(this, m_quiz->quizName(), bar);
    const double w = kitW();
    // Opened with no quiz taken (a stale route), the page is still named.
    setAccessibleName(m_quiz->quizName().isEmpty() ? Translation::translate(QStringLiteral("Quizz"))
                                                   : m_quiz->quizName());

    // Multiple choice gets a third of kitW() as room under the body; the other kind gets 0, which
    // means none.
    QWidget* question = quiz_parts::scrolledBody(this, layout, QStringLiteral("reviewQuestion"),
                                                 m_multipleChoice ? px(w / 3) : 0);
    engine::rebuild(question, [this](QWidget* box) { buildQuestion(box); });

    // The circles and the button sit outside the scrolled part, so they stay in view however long
    // the question is.
    auto* bottom = new QWidget(this);
    auto* bottomColumn = new QVBoxLayout(bottom);
    bottomColumn->setContentsMargins(px(w / 20), px(w / 40), px(w / 20), px(w / 30));
    auto* circles = new QWidget(bottom);
    bottomColumn->addWidget(circles);
    // Rebuilt apart from the question: buildCircles does not read the loading flag, so the circles
    // stay while a loader stands in for the question.
    engine::rebuild(circles, [this](QWidget* box) { buildCircles(box); });
    m_done = quiz_parts::doneButton(m_quiz, bottom);
    bottomColumn->addWidget(m_done);
    layout->addWidget(bottom);
}

// Needs a box that already has a QVBoxLayout. While loading, the loader is the only child added.
void QuizReviewPage::buildQuestion(QWidget* box) {
    auto* column = qobject_cast<QVBoxLayout*>(box->layout());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(kitW() / 30));
    if (m_quiz->quizLoading.value()) {
        column->addWidget(new Loader(box));
        return;
    }
    const models::question::Question question = m_quiz->reviewedQuestion.value().question;
    column->addWidget(quiz_parts::questionBody(question, box));
    for (const models::Answers& answer : question.answers.value_or(QList<models::Answers>())) {
        // The look comes from the answer and the reviewed question passed in, not from the
        // controller's lookOf, which serves the question being answered.
        const AnswerLook look = quiz_parts::reviewLook(answer, question);
        QWidget* row = m_multipleChoice
                           ? static_cast<QWidget*>(new quiz_parts::ChoiceAnswerRow(answer, look, box))
                           : static_cast<QWidget*>(new quiz_parts::MarkAnswerRow(answer, look, box));
        // These are the same tappable rows as on the question page, but nothing is connected to
        // their taps here. Without focus and with a plain arrow they do not pass for buttons.
        row->setFocusPolicy(Qt::NoFocus);
        row->setCursor(Qt::ArrowCursor);
        column->addWidget(row);
    }
}

// An absent question list is treated as an empty one, which leaves no circles to draw.
void QuizReviewPage::buildCircles(QWidget* box) {
    auto* column = qobject_cast<QVBoxLayout*>(box->layout());
    column->setContentsMargins(0, 0, 0, 0);
    const models::ShowQuestion review = m_quiz->reviewedQuestion.value();
    const models::question::Question question = review.question;
    column->addWidget(quiz_parts::questionCircles(
                          review.questions.value_or(QList<models::QuestionsScore>()),
                          [question](const models::QuestionsScore& item) {
                              // The reviewed question is captured by value so that each circle's
                              // colour can be worked out against it.
                              return quiz_parts::reviewCircleColour(item, question);
                          },
                          m_quiz, box),
                      0, Qt::AlignHCenter);
}

// True picks ChoiceAnswerRow for the answers and adds the room under the question.
chooseTherRightReview::chooseTherRightReview(QWidget* parent)
    : QuizReviewPage(true, parent) {
    setObjectName(QStringLiteral("chooseTherRightReview"));
}

// False picks MarkAnswerRow for the answers, with no room added.
rightAndWrongReview::rightAndWrongReview(QWidget* parent)
    : QuizReviewPage(false, parent) {
    setObjectName(QStringLiteral("rightAndWrongReview"));
}
