/*
 * Builds a scrolling sheet with two rich text fields, an equation row and a save button, all
 * working on three text properties that belong to the sheet. The constructor fills these from the
 * given answer before it makes the fields, and each field writes into its property as the teacher
 * types. save() then finds the answer in the controller's current list, passes the three texts on
 * and closes the sheet. The fields hold references to the sheet's members, so they must be deleted
 * before the members are.
 */
#include "widgets/teacher/edit_answer_bottom_sheet.h"

#include "Controller/teacherController/quizz_teacher_controller.h"
#include "engine/observable/observable.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_support.h"
#include "widgets/teacher/answer_item.h"
#include "widgets/teacher/element_sheet_parts.h"
#include "widgets/teacher/quiz_editor_parts.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using quiz_editor::EquationRow;
using quiz_editor::HtmlField;

EditAnswerBottomSheet::EditAnswerBottomSheet(Answer answer, int position, bool isEdit, qint64 questionId,
                                             QWidget* parent)
    : QWidget(parent)
    , m_controller(quiz_editor::quizController())
    , m_listed(std::move(answer), position, isEdit, questionId) {
    setObjectName(QStringLiteral("EditAnswerBottomSheet"));
    setLayoutDirection(kitDirection());
    // Copies of the answer: it changes only on "Save".
    englishText = m_listed.answer.answer.value_or(QString());
    // A missing text becomes an empty string here, so save() passes on empty strings and not
    // absent values.
    arabicText = m_listed.answer.answerAr.value_or(QString());
    equationText = m_listed.answer.equation.value_or(QString());

    const double w = kitW();
    SheetFrame* sheet = fillWithSheet(this, 30, 0);
    auto* scroll = new QScrollArea(sheet);
    scroll->setObjectName(QStringLiteral("editAnswerScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sheet->layout()->addWidget(scroll);
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body);
    const int margin = px(w / 20);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(px(w / 40));

    // Positions count from 0 and the title from 1: position 0 shows "(1)".
    const QString title = Translation::translate(QStringLiteral("Edit answer (%1)")).arg(position + 1);
    m_title = card_parts::text(title, w / 22, QFont::Bold, theme::darkGrey, body);
    m_title->setObjectName(QStringLiteral("editAnswerTitle"));
    m_title->setAccessibleName(title);
    column->addWidget(m_title);
    m_english =
        new HtmlField(QStringLiteral("editAnswerEnglish"), Translation::translate(QStringLiteral("Answer")),
                      englishText, nullptr, false, body);
    column->addWidget(m_english);
    m_arabic = new HtmlField(QStringLiteral("editAnswerArabic"),
                             Translation::translate(QStringLiteral("Arabic answer")), arabicText, nullptr,
                             true, body);
    column->addWidget(m_arabic);
    // The row edits equationText directly, while the equation sheet reaches math and equationText
    // through the callbacks of placeOf. With true the field stays visible even when the equation
    // is empty.
    m_equation = new EquationRow(QStringLiteral("editAnswerEquation"), equationText,
                                 quiz_editor::placeOf(math, equationText), true, body);
    column->addWidget(m_equation);
    column->addSpacing(px(w / 40));
    m_save = element_sheet::mainButton(Translation::translate(QStringLiteral("Save")), theme::darkBlue, body);
    m_save->setObjectName(QStringLiteral("saveAnswer"));
    m_save->setAccessibleName(Translation::translate(QStringLiteral("Save")));
    connect(m_save, &QAbstractButton::clicked, this, &EditAnswerBottomSheet::save);
    column->addWidget(m_save);
    column->addStretch(1);
    scroll->setWidget(body);
}

// C++ destroys a class's members before the QWidget base deletes the children. Deleting the
// children here, while the text properties still exist, keeps their links from reading destroyed
// members.
EditAnswerBottomSheet::~EditAnswerBottomSheet() {
    // The fields' links read this sheet's own texts.
    engine::deleteChildren(this);
}

void EditAnswerBottomSheet::save() {
    QuizzTeacherController& c = *m_controller;
    // The record the sheet was opened for, wherever it stands now.
    const int position = answerPosition(c.listAnswer.value(), m_listed.answer, m_listed.position);
    // A negative position means that the answer is no longer in the list; nothing is stored then,
    // and the sheet still closes.
    if (position >= 0) {
        // Both branches pass the same three texts; edit mode also names the question that the
        // answer belongs to.
        if (m_listed.isEdit)
            c.updateAnswer(position, m_listed.questionId, englishText.value(), arabicText.value(),
                           equationText.value());
        else
            c.updateListAnswer(position, englishText.value(), arabicText.value(), equationText.value());
    }
    closeSheet(this);
}
