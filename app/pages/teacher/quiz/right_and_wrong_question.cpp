/*
 * Edits a true-or-false statement directly on the quiz controller's fields, so the page keeps no
 * copy of the text or the answer. The constructor builds the frame, binds each input to a
 * controller field and ends with the save buttons, both of which lead to save(). The answer boxes
 * work in two directions: a click calls the controller, and a change of the controller's property
 * moves the tick. Because these bindings point into the controller, the page tears them down
 * before letting go of it.
 */
#include "pages/teacher/quiz/right_and_wrong_question.h"

#include "Controller/teacherController/quizz_teacher_controller.h"
#include "engine/async/detach.h"
#include "engine/observable/observable.h"
#include "pages/teacher/quiz/question_page_parts.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/teacher/element_sheet_parts.h"
#include "widgets/teacher/quiz_editor_parts.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using quiz_editor::EquationRow;
using quiz_editor::HtmlField;

namespace {

// `shown` is kept by reference in the watcher, so the object that holds the property must outlive
// the box.
QCheckBox* choiceBox(const QString& key, const QString& objectName, QProperty<bool>& shown,
                     std::function<void(bool)> onToggle, QWidget* parent) {
    const QString text = Translation::translate(key);
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(objectName);
    box->setAccessibleName(text);
    box->setFont(theme::font(kitW() / 28));
    box->setChecked(shown.value());
    // A click, not a change: the box follows the field, and only the teacher's tick sets it.
    QObject::connect(box, &QCheckBox::clicked, box,
                     [onToggle = std::move(onToggle)](bool on) { onToggle(on); });
    // Becomes null when the box is destroyed, so a late run of the watcher does nothing.
    QPointer<QCheckBox> target = box;
    engine::watch(box, [target, &shown] {
        const bool on = shown.value();
        // Reading the property above is what subscribes the watcher. The comparison skips a
        // needless setChecked, and untracked keeps whatever the box's signals read from becoming a
        // further dependency. Since setChecked does not emit clicked, the controller is not called
        // back.
        if (target && target->isChecked() != on)
            engine::untracked([&] { target->setChecked(on); });
    });
    return box;
}

} // namespace

RightAndWrongQuestion::RightAndWrongQuestion(bool fromUpdate, std::optional<qint64> id, QWidget* parent)
    : QWidget(parent)
    , m_controller(quiz_editor::quizController())
    , m_fromUpdate(fromUpdate)
    , m_id(id) {
    setObjectName(QStringLiteral("RightAndWrongQuestion"));
    setAccessibleName(Translation::translate(QStringLiteral("Right And Wrong")));
    QuizzTeacherController& c = *m_controller;

    // Has to come first: it gives the page its layout, and the inputs below go into the column it
    // returns.
    QVBoxLayout* column = question_page::editorFrame(this, QStringLiteral("Right And Wrong"),
                                                     QStringLiteral("rightAndWrongBar"));
    QWidget* body = column->parentWidget();
    column->addWidget(
        element_sheet::heading(Translation::translate(QStringLiteral("Right and Wrong")), body));
    column->addWidget(quiz_editor::imageBox(m_controller, body));
    m_english = new HtmlField(QStringLiteral("questionEnglish"),
                              Translation::translate(QStringLiteral("The Question")), c.questionEnController,
                              nullptr, false, body);
    column->addWidget(m_english);
    m_arabic = new HtmlField(QStringLiteral("questionArabic"),
                             Translation::translate(QStringLiteral("Arabic The Question")),
                             c.questionArController, nullptr, true, body);
    column->addWidget(m_arabic);
    m_equation = new EquationRow(QStringLiteral("questionEquation"), c.questionEquationController,
                                 quiz_editor::placeOf(c.questionMathController, c.questionEquationController),
                                 false, body);
    column->addWidget(m_equation);

    column->addWidget(quiz_editor::label(QStringLiteral("Answer :"), 1.0 / 26, QFont::DemiBold, body));
    // The click handlers share ownership of the controller and need no `this`.
    const std::shared_ptr<QuizzTeacherController> controller = m_controller;
    // Nothing here ties the two boxes together. Each shows its own property, so any rule that one
    // excludes the other has to come from setRight and setWrong.
    m_right = choiceBox(
        QStringLiteral("Right"), QStringLiteral("rightBox"), c.isRight,
        [controller](bool on) { controller->setRight(on); }, body);
    m_wrong = choiceBox(
        QStringLiteral("Wrong"), QStringLiteral("wrongBox"), c.isWrong,
        [controller](bool on) { controller->setWrong(on); }, body);
    column->addWidget(m_right, 0, Qt::AlignLeading);
    column->addWidget(m_wrong, 0, Qt::AlignLeading);

    // Called after the last input, because it closes the column with a stretch.
    const auto buttons =
        question_page::saveButtons(this, column, [this](bool addAnother) { save(addAnother); });
    m_newQuestion = buttons.newQuestion;
    m_publish = buttons.publish;
}

// Members are destroyed before the QWidget base deletes its children, so without this call
// m_controller could be released while the boxes' watchers still refer to its properties.
RightAndWrongQuestion::~RightAndWrongQuestion() {
    // The links go before the controller they read.
    engine::deleteChildren(this);
}

void RightAndWrongQuestion::save(bool addAnother) {
    // An id counts just in edit mode: with fromUpdate true and id 7 the save goes to question 7,
    // with fromUpdate false the 7 is dropped and a new question is written.
    const std::optional<qint64> id = isEdit() ? m_id : std::nullopt;
    engine::detach(m_controller.get(), m_controller->saveRightWrongQuestion(id, addAnother));
}
