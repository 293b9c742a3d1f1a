/*
 * Puts a question on screen as a view over the registered controller's fields. The constructor
 * lays out the bar, the scrolling body and the buttons once, and buildBody refills the body when
 * the displayed question, the answered flag or the grade changes. A tap on a row goes to the
 * controller's postAnswer, and the fields it changes bring back new rows with their new looks. The
 * two subclasses pass a flag that picks the kind of row and the room under the body.
 */
#include "pages/student/Quizze/quiz_question_pages.h"

#include "Controller/quizze_controller.h"
#include "engine/async/detach.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "pages/student/Quizze/quiz_parts.h"
#include "widgets/cus_appbar.h"
#include "widgets/kit_support.h"
#include "widgets/lecture/quisse_widget.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

QuizQuestionPage::QuizQuestionPage(bool multipleChoice, const QString& lectureName, const QString& quizName,
                                   QWidget* parent)
    : QWidget(parent)
    , m_multipleChoice(multipleChoice)
    , m_quiz(quiz_parts::registeredQuiz()) {
    CusAppbar::Options bar;
    bar.prePage = lectureName;
    bar.fromQuizz = true;
    auto* layout = quiz_parts::whitePage(this, quizName, bar);
    const double w = kitW();

    // Multiple choice: room to scroll the last answer above the buttons.
    QWidget* body = quiz_parts::scrolledBody(this, layout, QStringLiteral("quizBody"),
                                             m_multipleChoice ? px(kitH() / 2) : 0);
    // A question's equations are drawn while its rows are built.
    engine::watch(this, [this] {
        // Read outside untracked, so this watch depends on the displayed question alone and not on
        // whatever prepareEquations reads.
        const models::question::Question question = m_quiz->displayedQuestion.value();
        engine::untracked([&] { quiz_parts::prepareEquations(question, this); });
    });
    // A tap on an answer changes the fields the rows were built from: rebuilt on the next turn.
    engine::rebuildLater(body, [this](QWidget* container) { buildBody(container); });

    // The buttons go into the page's own column, not into the scrolled body, so they stay in place
    // while the answers scroll.
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(px(w / 20), px(w / 40), px(w / 20), px(w / 30));
    buttons->setSpacing(px(w / 30));
    m_next = quiz_parts::pageButton(QStringLiteral("Next"), true, this);
    m_next->setObjectName(QStringLiteral("quizNext"));
    // setGraphicsEffect hands the effect to the button, so m_nextLook is valid for as long as
    // m_next is.
    m_nextLook = new QGraphicsOpacityEffect(m_next);
    m_next->setGraphicsEffect(m_nextLook);
    // The lambda holds its own shared pointer, which keeps the controller alive for the
    // connection. The question is read at the click, so nextPage gets the one displayed then.
    connect(m_next, &QAbstractButton::clicked, this, [quiz = m_quiz] {
        if (quiz->answered.value())
            engine::detach(quiz.get(), quiz->nextPage(quiz->displayedQuestion.value()));
    });
    // Before an answer "Next" leads nowhere, and says so to the keyboard and the screen reader too.
    engine::watch(m_next, [this] {
        const bool answered = m_quiz->answered.value();
        m_nextLook->setOpacity(answered ? 1.0 : 0.4);
        m_next->setEnabled(answered);
    });
    m_done = quiz_parts::doneButton(m_quiz, this);
    buttons->addWidget(m_next, 1);
    buttons->addWidget(m_done, 1);
    layout->addLayout(buttons);
}

qreal QuizQuestionPage::nextOpacity() const {
    return m_nextLook->opacity();
}

// Needs a body that already has a QVBoxLayout. Margins and spacing are set on each run.
void QuizQuestionPage::buildBody(QWidget* body) {
    auto* column = qobject_cast<QVBoxLayout*>(body->layout());
    const double w = kitW();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(w / 30));
    const models::question::Question question = m_quiz->displayedQuestion.value();
    // Both values are dropped: the reads tie the rebuild to the answered flag and the grade,
    // whatever lookOf reads itself.
    m_quiz->answered.value();
    m_quiz->grade.value();
    // A question without its numbers gives the ring 0 and 0.
    auto* ring = new QuizRing(question.currentQuestion.value_or(0), question.totalQuestion.value_or(0),
                              px(w / 6), body);
    ring->setObjectName(QStringLiteral("quizProgress"));
    column->addWidget(ring, 0, Qt::AlignHCenter);
    column->addWidget(quiz_parts::questionBody(question, body));
    const QList<models::Answers> answers = question.answers.value_or(QList<models::Answers>());
    // The question has to match as well as the answer. With question 7 and answer 21 remembered, a
    // rebuild of question 7 focuses row 21, while question 8 gets no focus from here.
    const bool focusHere = m_focusAnswer && m_focusQuestion == question.id;
    TapFrame* focused = nullptr;
    for (const models::Answers& answer : answers) {
        const AnswerLook look = m_quiz->lookOf(answer);
        TapFrame* row = m_multipleChoice
                            ? static_cast<TapFrame*>(new quiz_parts::ChoiceAnswerRow(answer, look, body))
                            : static_cast<TapFrame*>(new quiz_parts::MarkAnswerRow(answer, look, body));
        // The tapped row is the sender of this signal, so it has to outlive the handler; the
        // delayed rebuild allows that. Answer and question id are captured as copies because the
        // locals end with buildBody.
        connect(row, &TapFrame::tapped, this, [this, row, questionId = question.id, answer] {
            if (row->hasFocus()) {
                // Noted before postAnswer, whose changes replace this row. A row tapped without
                // the focus leaves the remembered pair as it was.
                m_focusQuestion = questionId;
                m_focusAnswer = answer.id;
            }
            // One answer a question: a later tap sends nothing.
            if (!m_quiz->answered.value())
                engine::detach(m_quiz.get(), m_quiz->postAnswer(answer));
        });
        column->addWidget(row);
        if (focusHere && answer.id == m_focusAnswer)
            focused = row;
    }
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
}

// True picks ChoiceAnswerRow and leaves half of kitH() as room under the body.
chooseTherRight::chooseTherRight(const QString& lectureName, const QString& quizName, QWidget* parent)
    : QuizQuestionPage(true, lectureName, quizName, parent) {
    setObjectName(QStringLiteral("chooseTherRight"));
    setAccessibleName(quizName);
}

// False picks MarkAnswerRow and leaves no extra room under the body.
RightAndWrong::RightAndWrong(const QString& lectureName, const QString& quizName, QWidget* parent)
    : QuizQuestionPage(false, lectureName, quizName, parent) {
    setObjectName(QStringLiteral("RightAndWrong"));
    setAccessibleName(quizName);
}
