#pragma once

#include "Controller/quizze_controller.h"
#include "models/questions.h"
#include "widgets/tap_frame.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QTextBrowser>

#include <functional>
#include <memory>

class TexLabel;
class QLabel;
class QVBoxLayout;
struct CusAppbarOptions;

// What the question, score and review pages share: the teacher's HTML, the question's body, the two
// kinds of answer row, the numbered question circles and the buttons.
namespace quiz_parts {

inline const QColor rightGreen{0x27, 0xAE, 0x60};
inline const QColor wrongRed{0xEB, 0x57, 0x57};
inline const QColor reviewedBlue{0x00, 0x73, 0xFA};
inline const QColor openGrey{0xBD, 0xBD, 0xBD};

// HTML written by a teacher, drawn as rich text: it loads nothing it names (no pictures, no style
// sheets, local or remote), runs nothing, and its links leave only as web addresses. As tall as its
// text at its width.
class QuizHtml : public QTextBrowser {
    Q_OBJECT
public:
    QuizHtml(const QString& html, double textSize, const QColor& colour, QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void setColour(const QColor& colour);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();
};

// The displayed question's picture (first media item), its text and, between "$$" marks, its
// equation; each only when the question has it.
QWidget* questionBody(const models::question::Question& question, QWidget* parent);

// Starts drawing the question's equations and its answers' at once, as their labels will ask for
// them: a page that just got its question has them drawn while it builds its rows.
void prepareEquations(const models::question::Question& question, const QWidget* page);

// One multiple-choice answer: its HTML text and its equation (TeX as given).
class ChoiceAnswerRow : public TapFrame {
    Q_OBJECT
public:
    ChoiceAnswerRow(const models::Answers& answer, AnswerLook look, QWidget* parent = nullptr);
    AnswerLook look() const { return m_look; }
    QColor fill() const;
    TexLabel* equation() const { return m_equation; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    AnswerLook m_look;
    TexLabel* m_equation = nullptr;
};

// One right-or-wrong answer: a small square mark box, then the answer's text in bold.
class MarkAnswerRow : public TapFrame {
    Q_OBJECT
public:
    MarkAnswerRow(const models::Answers& answer, AnswerLook look, QWidget* parent = nullptr);
    AnswerLook look() const { return m_look; }
    QColor boxFill() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    AnswerLook m_look;
    int m_box;
};

// The state an answer's look says, for its accessible description ("Right answer", ...).
QString lookText(AnswerLook look);

// A numbered round button for one question of the result.
class QuestionCircle : public QAbstractButton {
    Q_OBJECT
public:
    QuestionCircle(int number, QColor fill, QColor numberColour, const QString& state, int side,
                   QWidget* parent = nullptr);
    QColor fillColour() const { return m_fill; }
    QColor numberColour() const { return m_number; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_fill;
    QColor m_number;
};

// The circles of `questions` in rows, numbered from 1; `colour` gives each one's fill (the number
// white on a coloured one, dark on white), a tap asks for that question's review.
QWidget* questionCircles(const QList<models::QuestionsScore>& questions,
                         const std::function<QColor(const models::QuestionsScore&)>& colour,
                         std::shared_ptr<QuizzeController> quiz, QWidget* parent);

// The review colours of a circle and of an answer, from the reviewed question's stored answer.
QColor reviewCircleColour(const models::QuestionsScore& item, const models::question::Question& reviewed);
AnswerLook reviewLook(const models::Answers& answer, const models::question::Question& reviewed);

// The page's big button: filled dark blue, or outlined. Its presses are remembered for
// `continuesAnotherClick`.
QAbstractButton* pageButton(const QString& key, bool filled, QWidget* parent);

// Whether a press on `button` at `timestamp` (the windowing system's time of the mouse event)
// continues a click sequence that began on another page button: within the double-click time of
// the last press on one.
bool continuesAnotherClick(const QObject* button, quint64 timestamp);

// "I'm done": the finishing step, from any quiz page.
QAbstractButton* doneButton(std::shared_ptr<QuizzeController> quiz, QWidget* parent);

// Makes `page` a white page in the app's direction, topped by its bar; the page's column, the bar
// in it, comes back for the rest.
QVBoxLayout* whitePage(QWidget* page, const QString& title, const CusAppbarOptions& bar);

// The page's scrolling part, under its bar in `pageLayout`: a body named `bodyName` at its top and,
// when `roomBelow` is above 0, that much room under the body.
QWidget* scrolledBody(QWidget* page, QVBoxLayout* pageLayout, const QString& bodyName, int roomBelow);

// The controller the quiz pages show: the registered one, or a fresh one registered now.
std::shared_ptr<QuizzeController> registeredQuiz();

} // namespace quiz_parts
