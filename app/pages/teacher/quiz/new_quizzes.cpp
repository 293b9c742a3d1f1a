/*
 * Runs the page that makes a quiz and then goes on editing it. The widgets are built once, and
 * watchers on the two shared controllers refill the question list and show or hide the parts,
 * while the bar is rebuilt. A deferred start either loads the given quiz or clears the fields for
 * a new one. Edit mode is worked out from observable values, so when a new quiz gets its id the
 * same page changes its title, button and question part without being opened again.
 */
#include "pages/teacher/quiz/new_quizzes.h"

#include "Controller/teacherController/course_teacher_controller.h"
#include "Controller/teacherController/quizz_teacher_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/dragdrop/drag_list.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "pages/teacher/course/tree_page_parts.h"
#include "pages/teacher/quiz/quiz_editor_routes.h"
#include "pages/teacher/quiz/quizze_item.h"
#include "pages/teacher/see_all_teacher.h"
#include "pages/teacher/subCourse/teacher_form_fields.h"
#include "utils/translation.h"
#include "widgets/global_appbar.h"
#include "widgets/kit_support.h"
#include "widgets/loader.h"
#include "widgets/my_cus_appbar.h"
#include "widgets/my_divider.h"
#include "widgets/teacher/quiz_editor_parts.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using teacher_form::Field;

namespace {

QString tr_(const char* key) {
    return Translation::translate(QString::fromLatin1(key));
}

} // namespace

NewQuizzes::NewQuizzes(bool isUpdate, std::optional<qint64> quizzId, QWidget* parent)
    : QWidget(parent)
    , m_quizzId(quizzId)
    , m_course(tree_pages::courseTeacherController())
    , m_controller(quiz_editor::quizController())
    , m_isUpdate(isUpdate) {
    setObjectName(QStringLiteral("NewQuizzes"));
    setLayoutDirection(kitDirection());
    // Without this the plain widget wouldn't paint the Window colour set below.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, theme::background);
    setPalette(colours);
    const double w = kitW();
    QuizzTeacherController& c = *m_controller;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("newQuizzesBar"));
    layout->addWidget(bar);
    engine::rebuild(bar, [this](QWidget* container) { buildBar(container); });

    // The loader and the body both take the whole stretch under the bar; showState() shows one and
    // hides the other.
    m_loader = new Loader(this);
    m_loader->setObjectName(QStringLiteral("quizLoader"));
    layout->addWidget(m_loader, 1);

    m_body = new QScrollArea(this);
    m_body->setObjectName(QStringLiteral("newQuizzesBody"));
    m_body->setFrameShape(QFrame::NoFrame);
    m_body->setWidgetResizable(true);
    m_body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent, since the scroll area takes ownership of it in setWidget().
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    const int side = px(w / 20);
    column->setContentsMargins(side, px(w / 40), side, px(w / 20));
    column->setSpacing(px(w / 40));
    m_nameEn = new Field(QStringLiteral("quizNameField"), c.quizzNameEnController, Field::Text, inner);
    m_nameEn->setLabel(tr_("Quizzes Name"));
    m_nameAr =
        new Field(QStringLiteral("quizArabicNameField"), c.quizzNameArController, Field::RightToLeft, inner);
    m_nameAr->setLabel(tr_("Arabic Quizzes Name"));
    m_replays = new Field(QStringLiteral("replaysField"), c.canRepeatController, Field::Digits, inner);
    m_replays->setLabel(tr_("Number of Replays"));
    for (Field* field : {m_nameEn, m_nameAr, m_replays})
        column->addWidget(field);

    m_editPart = new QWidget(inner);
    m_editPart->setObjectName(QStringLiteral("quizEditPart"));
    auto* editColumn = new QVBoxLayout(m_editPart);
    editColumn->setContentsMargins(0, 0, 0, 0);
    editColumn->setSpacing(px(w / 40));
    editColumn->addWidget(new MyDivider(true, false, m_editPart));
    m_newQuestion =
        quiz_editor::plusLink(QStringLiteral("New question"), QStringLiteral("newQuestionLink"), m_editPart);
    connect(m_newQuestion, &QAbstractButton::clicked, this, [] { openQuizzeTypeSheet(); });
    editColumn->addWidget(m_newQuestion, 0, Qt::AlignLeading);
    m_listBlock = new QWidget(m_editPart);
    auto* listColumn = new QVBoxLayout(m_listBlock);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    m_list = new engine::DragList(m_listBlock);
    m_list->setObjectName(QStringLiteral("questionsList"));
    m_list->setAccessibleName(tr_("Quizzes"));
    m_list->setSpacing(0);
    const std::shared_ptr<QuizzTeacherController> controller = m_controller;
    // The handler holds the controller itself and not the page. It passes on both positions and
    // leaves the reordering to the controller, whose changed lists then refill the rows.
    m_list->setMoveHandler([controller](int oldItem, int oldList, int newItem, int newList) {
        controller->onItemReorderCurrentCourses(oldItem, oldList, newItem, newList);
    });
    listColumn->addWidget(m_list);
    // Room under the list, so the last question can be dragged past the button.
    listColumn->addSpacing(px(w));
    editColumn->addWidget(m_listBlock);
    column->addWidget(m_editPart);

    m_main = quiz_editor::pageButton(QStringLiteral("Next"), true, QStringLiteral("quizMainButton"), inner);
    connect(m_main, &QAbstractButton::clicked, this, &NewQuizzes::submit);
    column->addSpacing(px(w / 40));
    column->addWidget(m_main);
    column->addStretch(1);
    // QScrollArea needs the widget's layout in place before this call, so it comes after the
    // column is filled.
    m_body->setWidget(inner);
    layout->addWidget(m_body, 1);

    // These come last because both functions use widgets created above. The bar could be set up
    // earlier, as it needs only the controllers.
    engine::watch(m_list, [this] { fillList(); });
    engine::watch(this, [this] { showState(); });

    // After the first frame.
    QTimer::singleShot(0, this, [this] { start(); });
}

NewQuizzes::~NewQuizzes() {
    // The links go before the controllers they read.
    engine::deleteChildren(this);
}

// Either value is enough. A page opened without an id starts with false and 0; once its quiz is
// made with, say, id 12, the second test turns true. Watchers that call this run again when the
// answer may have changed.
bool NewQuizzes::editMode() const {
    return m_isUpdate.value() || m_controller->currentQuizz.value() != 0;
}

void NewQuizzes::start() {
    QuizzTeacherController& c = *m_controller;
    // From here on the id alone decides, whatever flag the constructor was given: without an id
    // the page is one for a new quiz.
    m_isUpdate = m_quizzId.has_value();
    if (m_quizzId) {
        // Raised before the request starts, so the loader covers the fields, which may still hold
        // an earlier quiz.
        c.isLoading = true;
        engine::detach(m_controller.get(), c.getInitData(*m_quizzId));
    } else {
        // A new quiz: nothing of another one.
        c.quizzNameEnController = QString();
        c.quizzNameArController = QString();
        c.canRepeatController = QString();
        // The controller is shared, so an id of 12 from an earlier quiz would keep editMode()
        // true, and the main button would update that quiz instead of making a new one.
        c.currentQuizz = 0;
        // Nothing loads for it, and once "Next" made it the page is in edit mode, which shows
        // the flag: left raised, the page would stay on its loader.
        c.isLoading = false;
    }
}

void NewQuizzes::submit() {
    // Asked at each press, so the same button first creates the quiz and later saves it. Only
    // creating needs the lecture.
    if (editMode()) {
        engine::detach(m_controller.get(), m_controller->updateQuizz());
        return;
    }
    engine::detach(m_controller.get(), m_controller->createQuizz(m_controller->lectureId()));
}

void NewQuizzes::buildBar(QWidget* container) {
    QuizzTeacherController& c = *m_controller;
    const bool edit = editMode();
    // Until the load ends the names in the controller may belong to another quiz, so a bar without
    // a title stands in. The flag has been read here, and its change brings the full bar.
    if (edit && c.isLoading.value()) {
        container->layout()->addWidget(new GlobalAppbar({}, QString(), container));
        return;
    }
    // A quiz being edited is titled by its name in the user's language, the English one when the
    // Arabic is empty.
    const QString arabicName = c.quizzNameArController.value();
    // For an Arabic user a name of blanks counts as empty, so "   " gives the English name.
    // Otherwise the Arabic name is shown as typed, without trimming.
    const QString title = !edit ? tr_("New Quiz")
                          : kitIsArabic() && !arabicName.trimmed().isEmpty()
                              ? arabicName
                              : c.quizzNameEnController.value();
    const models::lectures::Lectures lecture = m_course->currentLecture.value();
    const QString myCourses = tr_("My Courses");
    CrumbTarget root = QString(RouteName::seeAllTeacher);
    // Here the first crumb carries a way to build its page as well as the route name. The title is
    // captured by value because the function has long returned when the crumb is used.
    if (teacherCourseFromSeeAll)
        root = CrumbPage{QString(RouteName::seeAllTeacher),
                         [myCourses] { return static_cast<QWidget*>(new SeeAllTeacher(myCourses, false)); }};
    MyCusAppbar::Options options;
    options.idCourses = currentCourseId; // the crumbs leave it as it is
    // Targets and titles belong together by position, five of each; a crumb added to one list
    // needs its partner in the other.
    container->layout()->addWidget(
        new MyCusAppbar({root, QString(RouteName::detailsCourse), QString(RouteName::detailsSubCourse),
                         QString(RouteName::detailsLecture), QString(RouteName::newQuizzes)},
                        {myCourses, tree_pages::shortCourseTitle(lecture.courseName.translated()),
                         lecture.subCourseName.translated(), lecture.name.translated(), title},
                        title, options, container));
    setAccessibleName(title.isEmpty() ? tr_("Quizz") : title);
}

void NewQuizzes::fillList() {
    // Read before the untracked block, so that a change of the lists refills the rows, while reads
    // made by the rows themselves don't.
    const QList<QuizzeDragList> lists = m_controller->questionLists.value();
    const int rowHeight = px(kitW() / 2);
    engine::untracked([&] {
        QList<QWidget*> rows;
        // Guards first(), which must not be called on an empty list. The blank row is added in
        // either case, so the list is never without rows.
        if (!lists.isEmpty()) {
            for (const QuizzeItemData& item : lists.first()) {
                // The data has a filler entry of its own; it is left out here because the blank
                // widget below takes its place.
                if (item.filler)
                    continue;
                auto* row = new QuizzeItem(item.equation, item.id, item.question, item.multi);
                // The row gives up exactly the spacing set below. If half the width comes to 200
                // and a fortieth to 10, a row is 190 high with a gap of 10, and rows start 200
                // apart.
                row->setFixedHeight(rowHeight - px(kitW() / 40));
                rows.append(row);
            }
        }
        // The blank row that ends the list; it is never dragged.
        auto* filler = new QWidget;
        filler->setObjectName(QStringLiteral("questionsFiller"));
        filler->setFixedHeight(rowHeight);
        rows.append(filler);
        m_list->setSpacing(px(kitW() / 40));
        m_list->setRows(rows);
    });
}

void NewQuizzes::showState() {
    QuizzTeacherController& c = *m_controller;
    const bool edit = editMode();
    // The loading flag counts only in edit mode, so a page for a new quiz shows its fields even
    // while the flag is raised.
    const bool loading = edit && c.isLoading.value();
    const bool hasQuestions = !c.quizzDetails.value().questions.isEmpty();
    const QString mainKey = edit ? QStringLiteral("Save") : QStringLiteral("Next");
    // The values were read above, where the watcher follows them; changing the widgets must add
    // nothing to what it follows.
    engine::untracked([&] {
        m_loader->setVisible(loading);
        m_body->setVisible(!loading);
        m_editPart->setVisible(edit);
        // A quiz without questions still shows the link to a new one, but not the empty list with
        // its blank space.
        m_listBlock->setVisible(edit && hasQuestions);
        const QString text = Translation::translate(mainKey);
        m_main->setText(text);
        m_main->setAccessibleName(text);
    });
}
