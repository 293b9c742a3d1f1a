/*
 * Draws one answer as a white rounded box with its edit and delete buttons. The row keeps a
 * ListedAnswer, a snapshot of the answer and its place, and gives copies of it to the sheets it
 * opens, so those do not depend on the row staying alive. Deleting looks the answer up again with
 * answerPosition(), because the place in the snapshot can be out of date by the time the user
 * confirms.
 */
#include "widgets/teacher/answer_item.h"

#include "Controller/teacherController/quizz_teacher_controller.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "utils/translation.h"
#include "widgets/delete_conformation.h"
#include "widgets/kit_support.h"
#include "widgets/lecture/lecture_parts.h"
#include "widgets/teacher/edit_answer_bottom_sheet.h"
#include "widgets/tex_label.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

using models::quizz_details::Answer;

namespace {

// An absent text and an empty one count as equal.
bool sameTexts(const Answer& a, const Answer& b) {
    return a.answer.value_or(QString()) == b.answer.value_or(QString()) &&
           a.answerAr.value_or(QString()) == b.answerAr.value_or(QString()) &&
           a.equation.value_or(QString()) == b.equation.value_or(QString());
}

bool sameAnswer(const Answer& a, const Answer& b) {
    return a.id == b.id && sameTexts(a, b);
}

} // namespace

// A questionId of 0 means none was given: the answer's own question is used, or 0 if it has none.
// This reads this->answer because the parameter of the same name has been moved from, and it needs
// `answer` declared before `questionId`.
ListedAnswer::ListedAnswer(Answer answer, int position, bool isEdit, qint64 questionId)
    : answer(std::move(answer))
    , position(position)
    , isEdit(isEdit)
    , questionId(questionId ? questionId : this->answer.quizzQuestionId.value_or(0)) {}

int answerPosition(const QList<Answer>& list, const Answer& answer, int hint) {
    // The hint counts only if the id and the texts all match. Trying it first also keeps two local
    // answers with equal texts apart, where the search would return the first.
    if (hint >= 0 && hint < list.size() && sameAnswer(list.at(hint), answer))
        return hint;
    // A saved answer is found by id alone, so a changed text does not lose it. With A, B, C listed
    // and A removed, C's hint 2 is past the end and the search returns 1.
    for (int i = 0; i < list.size(); ++i)
        if (answer.id ? list.at(i).id == answer.id : (!list.at(i).id && sameTexts(list.at(i), answer)))
            return i;
    return -1;
}

answerItem::answerItem(std::shared_ptr<QuizzTeacherController> controller, Answer answer, int position,
                       bool isEdit, qint64 questionId, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
    , m_listed(std::move(answer), position, isEdit, questionId) {
    setObjectName(QStringLiteral("answerItem%1").arg(position));
    const double w = kitW();
    const QString english = m_listed.answer.answer.value_or(QString());
    const QString equation = m_listed.answer.equation.value_or(QString());

    auto* layout = new QHBoxLayout(this);
    const int inset = px(w / 30);
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->setSpacing(px(w / 40));
    auto* texts = new QWidget(this);
    texts->setFixedWidth(px(w * 2 / 3));
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(w / 80));
    QLabel* text = lecture_parts::htmlText(english, w / 28, theme::darkGrey, texts);
    text->setObjectName(QStringLiteral("answerText"));
    column->addWidget(text);
    if (!equation.isEmpty()) {
        auto* tex = new TexLabel(QStringLiteral("$$") + equation + QStringLiteral("$$"), theme::darkGrey,
                                 w / 26, texts);
        tex->setObjectName(QStringLiteral("answerEquation"));
        column->addWidget(tex, 0, Qt::AlignLeading);
    }
    layout->addWidget(texts);
    layout->addStretch(1);

    // Positions count from 0, the spoken names from 1: position 0 reads "Edit answer (1)".
    const QString number = QString::number(position + 1);
    const int side = px(w / 16);
    m_edit =
        new IconButton(QStringLiteral("assets/images/editBlack.svg"), {side, side},
                       Translation::translate(QStringLiteral("Edit answer (%1)")).arg(number), false, this);
    m_edit->setObjectName(QStringLiteral("editAnswer"));
    layout->addWidget(m_edit, 0, Qt::AlignVCenter);
    connect(m_edit, &QAbstractButton::clicked, this, &answerItem::openEditSheet);

    // The last answer left cannot go: a question needs one other answer.
    if (m_controller->listAnswer.value().size() != 1) {
        const int small = px(w / 18);
        // Left out of the layout, since resizeEvent() places it. Whether the button exists is
        // settled at construction, from the list's size at that moment.
        m_delete = new IconButton(QStringLiteral("assets/images/close_small.svg"), {small, small},
                                  Translation::translate(QStringLiteral("Delete answer %1")).arg(number),
                                  false, this);
        m_delete->setObjectName(QStringLiteral("deleteAnswer"));
        m_delete->setFixedSize(small, small);
        connect(m_delete, &QAbstractButton::clicked, this, &answerItem::askToDelete);
    }
    // A row without English text is announced by its equation's source.
    setAccessibleName(english.isEmpty() ? equation : text->accessibleName());
}

void answerItem::openEditSheet() {
    const ListedAnswer listed = m_listed;
    engine::detach(nullptr, engine::navigator().showBottomSheet([listed] {
        return new EditAnswerBottomSheet(listed.answer, listed.position, listed.isEdit, listed.questionId);
    })); // completes when the sheet closes
}

void answerItem::askToDelete() {
    const std::shared_ptr<QuizzTeacherController> controller = m_controller;
    const ListedAnswer listed = m_listed;
    // Holds the controller by shared pointer and the answer by value, so it works even if the row
    // is gone when the user confirms.
    const auto remove = [controller, listed] {
        // The list may have changed while the confirmation was open.
        const int position = answerPosition(controller->listAnswer.value(), listed.answer, listed.position);
        if (position < 0)
            return;
        if (listed.isEdit)
            controller->deleteAnswerFromCurrentQuestion(listed.questionId, position);
        else
            controller->deleteAnswer(position);
    };
    engine::detach(nullptr, engine::navigator().showBottomSheet([remove] {
        return new DeleteConformation(remove);
    })); // completes when the sheet closes
}

void answerItem::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The delete button sits on the box's top end corner, over its margin.
    if (m_delete) {
        // In a row 300 wide with a button 20 wide, x is 280 left to right and 0 right to left.
        const int x = layoutDirection() == Qt::RightToLeft ? 0 : width() - m_delete->width();
        m_delete->move(x, 0);
        m_delete->raise();
    }
}

void answerItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::shimmerBase, 1));
    painter.setBrush(Qt::white);
    // The half-pixel inset keeps the one-pixel outline inside the widget, whose edge would
    // otherwise cut off half of it.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}
