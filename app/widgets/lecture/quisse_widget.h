#pragma once

#include "models/lecture_details.h"
#include "models/quizze.h"
#include "widgets/tap_frame.h"

#include <QColor>
#include <QLabel>
#include <QString>

// How far the student is in a quiz, as the lecture payload reports it.
enum class QuizProgress { Complete, Started, NotStarted };
QuizProgress quizProgressOf(const models::Quizze& quiz);
// The mark of a complete quiz: one decimal followed directly by "%" (80.0%).
QString quizMarkText(double mark);

// A circular ring filled to answered / total, with "answered/total" in its centre.
class QuizRing : public QWidget {
    Q_OBJECT
public:
    QuizRing(qint64 answered, qint64 total, int side, QWidget* parent = nullptr);
    // 0 when nothing is answered (or the quiz has no questions), up to 1.
    qreal fill() const { return m_fill; }
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    qreal m_fill;
    QString m_text;
    int m_side;
};

// One quiz row of a lecture's Quizzes tab: the progress icon, the name coloured by the state, a check
// mark once complete and, at the end, the mark or the progress ring. It reflects only the payload it
// was built with. A tap remembers the Quizzes tab of the view that holds the row (`quizzesTab`, that
// view's own index) and starts a bought quiz through `kitPages().startQuiz`; a quiz that is not
// bought opens nothing.
class QuisseWidget : public TapFrame {
    Q_OBJECT
public:
    QuisseWidget(models::lecture_details::LectureDetailsModel lecture, models::Quizze quiz, int quizzesTab,
                 QWidget* parent = nullptr);

    const models::Quizze& quiz() const { return m_quiz; }
    bool isPurchased() const { return m_quiz.isPurchased.value_or(0) != 0; }
    QuizProgress progress() const { return quizProgressOf(m_quiz); }
    // The asset of the progress icon, the name's colour; null for what the row does not show.
    QString iconAsset() const { return m_iconAsset; }
    QColor nameColour() const;
    QLabel* checkMark() const { return m_check; }
    QLabel* markLabel() const { return m_mark; }
    QuizRing* ring() const { return m_ring; }

    void tap();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    models::lecture_details::LectureDetailsModel m_lecture;
    models::Quizze m_quiz;
    int m_quizzesTab;
    QString m_iconAsset;
    QLabel* m_name = nullptr;
    QLabel* m_check = nullptr;
    QLabel* m_mark = nullptr;
    QuizRing* m_ring = nullptr;
};
