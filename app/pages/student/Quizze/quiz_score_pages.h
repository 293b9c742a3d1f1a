#pragma once

#include <QWidget>

#include <memory>

class QAbstractButton;
class QLabel;
class QuizzeController;

// The score of the attempt just ended ("/PassQuizze"): the score with one decimal, a circle per
// question (green when right, red when wrong) that opens its review, "Return" while a retake is
// allowed, and "I'm done". No coins.
class PassQuizze : public QWidget {
    Q_OBJECT

public:
    explicit PassQuizze(QWidget* parent = nullptr);

    QAbstractButton* returnButton() const { return m_return; }
    QAbstractButton* doneButton() const { return m_done; }
    // The score as shown: "66.7%"; empty while loading.
    static QString scoreText(double score);

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildContent(QWidget* content);

    std::shared_ptr<QuizzeController> m_quiz;
    QAbstractButton* m_return = nullptr;
    // The press on "Return" being released continues a click begun on another page.
    bool m_secondPress = false;
    QAbstractButton* m_done = nullptr;
};

// The review of one answered question: the student's answer and the right ones, and the circles
// of every question (the one under review blue, the others green when right, red when wrong).
class QuizReviewPage : public QWidget {
    Q_OBJECT

public:
    QAbstractButton* doneButton() const { return m_done; }

protected:
    QuizReviewPage(bool multipleChoice, QWidget* parent);

private:
    void buildQuestion(QWidget* box);
    void buildCircles(QWidget* box);

    bool m_multipleChoice;
    std::shared_ptr<QuizzeController> m_quiz;
    QAbstractButton* m_done = nullptr;
};

class chooseTherRightReview : public QuizReviewPage {
    Q_OBJECT
public:
    explicit chooseTherRightReview(QWidget* parent = nullptr);
};

class rightAndWrongReview : public QuizReviewPage {
    Q_OBJECT
public:
    explicit rightAndWrongReview(QWidget* parent = nullptr);
};
