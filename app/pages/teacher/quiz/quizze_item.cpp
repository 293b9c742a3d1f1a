/*
 * Shows one question as a card and starts its editing or deletion. The constructor lays out the
 * text, the optional equation and the kind, while the close button stays outside the layout and is
 * placed on each resize. A tap first fills the shared quiz controller with the question and then
 * opens the matching editor, which shows that controller's state. Deletion goes through a
 * confirmation sheet whose callback does not depend on this row.
 */
#include "pages/teacher/quiz/quizze_item.h"

#include "Controller/teacherController/quizz_teacher_controller.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "models/question_kind.h"
#include "pages/teacher/quiz/quiz_editor_routes.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/delete_conformation.h"
#include "widgets/kit_support.h"
#include "widgets/lecture/lecture_parts.h"
#include "widgets/teacher/quiz_editor_parts.h"
#include "widgets/tex_label.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

// The strings are moved into the members, so the body has to read m_equation and m_question; the
// parameters no longer hold a dependable value.
QuizzeItem::QuizzeItem(QString equation, qint64 id, QString question, qint64 multi, QWidget* parent)
    : TapFrame(parent)
    , m_controller(quiz_editor::quizController())
    , m_equation(std::move(equation))
    , m_id(id)
    , m_question(std::move(question))
    , m_multi(multi) {
    setObjectName(QStringLiteral("quizzeItem%1").arg(id));
    setCursor(Qt::PointingHandCursor);
    const double w = kitW();
    auto* layout = new QHBoxLayout(this);
    const int inset = px(w / 25);
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->setSpacing(px(w / 30));
    const int side = px(w / 16);
    layout->addWidget(
        card_parts::picture(QStringLiteral("assets/images/sort.svg"), {side, side}, QString(), this), 0,
        Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(px(w / 60));
    QLabel* text = lecture_parts::htmlText(m_question, w / 26, theme::darkGrey, this);
    text->setObjectName(QStringLiteral("questionText"));
    column->addWidget(text);
    if (!m_equation.isEmpty()) {
        // The equation is stored bare and gets its display delimiters here: x^2 is passed on as
        // $$x^2$$. Without an equation no label is made, so no gap appears in the column.
        auto* tex = new TexLabel(QStringLiteral("$$") + m_equation + QStringLiteral("$$"), theme::darkGrey,
                                 w / 24, this);
        tex->setObjectName(QStringLiteral("questionEquation"));
        column->addWidget(tex, 0, Qt::AlignLeading);
    }
    const QString kind = Translation::translate(
        isMultipleChoice(m_multi) ? QStringLiteral("Choose the Answer") : QStringLiteral("right and wrong"));
    QLabel* kindLabel = card_parts::text(kind, w / 30, QFont::Normal, theme::subtleGrey, this);
    kindLabel->setObjectName(QStringLiteral("questionKind"));
    kindLabel->setAccessibleName(kind);
    column->addWidget(kindLabel);
    column->addStretch(1);
    layout->addLayout(column, 1);

    // The row is named by the first of these that is not empty: the question text, the equation,
    // the kind. A question with no text and the equation x^2 is called "x^2".
    const QString name = text->accessibleName().isEmpty() ? m_equation : text->accessibleName();
    setAccessibleName(name.isEmpty() ? kind : name);
    const int small = px(w / 18);
    // Its label contains accessibleName(), so the button has to be made after setAccessibleName
    // above. It is not added to the layout; resizeEvent positions it.
    m_delete = new IconButton(
        QStringLiteral("assets/images/close_small.svg"), {small, small},
        Translation::translate(QStringLiteral("Delete question %1")).arg(accessibleName()), false, this);
    m_delete->setObjectName(QStringLiteral("deleteQuestion"));
    m_delete->setFixedSize(small, small);
    connect(m_delete, &QAbstractButton::clicked, this, &QuizzeItem::askToDelete);
    connect(this, &TapFrame::tapped, this, &QuizzeItem::openForEdit);
}

// The same isMultipleChoice test picks the kind label in the constructor, so the label and the
// editor agree. In both branches the controller is filled before the page opens, since the
// editor's fields are bound to the controller's.
void QuizzeItem::openForEdit() {
    if (isMultipleChoice(m_multi)) {
        m_controller->initMultiAnswerQuestion(m_id);
        openChooseTheAnswerQuestion(m_id);
    } else {
        m_controller->initRightWrongQuestion(m_id);
        openRightAndWrongQuestion(m_id);
    }
}

// The callback holds its own controller pointer and id instead of `this`, so it still works if the
// list is rebuilt and this row destroyed while the sheet is open.
void QuizzeItem::askToDelete() {
    const std::shared_ptr<QuizzTeacherController> controller = m_controller;
    const qint64 id = m_id;
    const auto remove = [controller, id] {
        engine::detach(controller.get(), controller->deleteItem(id, QuizzTeacherController::questionType));
    };
    engine::detach(nullptr, engine::navigator().showBottomSheet([remove] {
        return new DeleteConformation(remove);
    })); // completes when the sheet closes
}

void QuizzeItem::resizeEvent(QResizeEvent* event) {
    TapFrame::resizeEvent(event);
    // The close button sits on the card's top end corner.
    const int x = layoutDirection() == Qt::RightToLeft ? 0 : width() - m_delete->width();
    // In a card 300 wide a button 20 wide goes to x = 280, or to 0 in a right-to-left layout.
    // Raising it keeps it above the labels, so it gets the clicks.
    m_delete->move(x, 0);
    m_delete->raise();
}

void QuizzeItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The border colour is the row's sign of keyboard focus.
    painter.setPen(QPen(hasFocus() ? theme::primary : theme::shimmerBase, 1));
    painter.setBrush(Qt::white);
    // A pen 1 wide is centred on its path, so the half-unit inset keeps the whole stroke inside:
    // at width 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to 100.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}
