/*
 * Builds what surrounds a question editor's own fields: a bar of crumbs, a scrolling column and
 * the two closing buttons. An editor calls editorFrame first, fills the column it gets back, then
 * passes that same column to saveButtons, which ends it with a stretch. Margins and gaps are
 * fractions of kitW() taken while the widgets are built.
 */
#include "pages/teacher/quiz/question_page_parts.h"

#include "Controller/teacherController/quizz_teacher_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/observable/rebuild.h"
#include "pages/teacher/course/tree_page_parts.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_support.h"
#include "widgets/my_cus_appbar.h"
#include "widgets/teacher/quiz_editor_parts.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace question_page {

QWidget* appBar(const QString& titleKey, QWidget* page) {
    const QString title = Translation::translate(titleKey);
    // This value and the quiz name below are read while editorFrame's rebuild callback runs, which
    // is what makes the bar follow them. Reading them outside and passing strings in would freeze
    // the crumbs. A quiz without a name gives an empty crumb.
    const QString lecture = tree_pages::courseTeacherController()->currentLecture.value().name.translated();
    const QString quiz = quiz_editor::quizController()->quizzDetails.value().name.value_or(QString());
    MyCusAppbar::Options options;
    options.idCourses = currentCourseId; // the crumbs leave it as it is
    // The quiz page is under this one: its crumb goes back to it rather than opening a second one.
    return new MyCusAppbar({QString(RouteName::detailsLecture), QString(RouteName::newQuizzes), title},
                           {lecture, quiz, title}, title, options, page);
}

QVBoxLayout* scrollingColumn(QWidget* page, QVBoxLayout* pageLayout) {
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("questionScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it.
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    const double w = kitW();
    const int side = px(w / 20);
    // With a kitW() of 400 the sides and the bottom get 20 and the top 10, before px() converts
    // them.
    column->setContentsMargins(side, px(w / 40), side, px(w / 20));
    column->setSpacing(px(w / 40));
    scroll->setWidget(inner);
    pageLayout->addWidget(scroll, 1);
    return column;
}

QVBoxLayout* editorFrame(QWidget* page, const QString& titleKey, const QString& barName) {
    page->setLayoutDirection(kitDirection());
    card_parts::fill(page, theme::background);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(page);
    bar->setObjectName(barName);
    layout->addWidget(bar);
    // The callback runs again after this function has returned, so it holds its own copy of
    // titleKey.
    engine::rebuild(
        bar, [titleKey](QWidget* container) { container->layout()->addWidget(appBar(titleKey, container)); });
    return scrollingColumn(page, layout);
}

SaveButtons saveButtons(QWidget* page, QVBoxLayout* column, std::function<void(bool addAnother)> save) {
    // The column is laid out on the scroll area's inner widget, so the buttons are parented there
    // and scroll with the fields.
    QWidget* body = column->parentWidget();
    column->addSpacing(px(kitW() / 30));
    SaveButtons buttons{
        quiz_editor::pageButton(QStringLiteral("New Question"), true, QStringLiteral("newQuestion"), body),
        quiz_editor::pageButton(QStringLiteral("Save & publish"), false, QStringLiteral("savePublish"), body),
    };
    // With the page as context object both connections end when it is destroyed, so `save` may
    // capture the page.
    QObject::connect(buttons.newQuestion, &QAbstractButton::clicked, page, [save] { save(true); });
    QObject::connect(buttons.publish, &QAbstractButton::clicked, page, [save] { save(false); });
    column->addWidget(buttons.newQuestion);
    column->addWidget(buttons.publish);
    column->addStretch(1);
    return buttons;
}

} // namespace question_page
