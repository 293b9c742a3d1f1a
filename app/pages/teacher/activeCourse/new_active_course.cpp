/*
 * Builds the form that creates or edits a paid class and keeps it in step with
 * ActiveClassController. The constructor makes a loader, a failure view and the form, starts the
 * controller's load through open, then lets showState pick which of the three is visible. The
 * fields are bound to the controller's values, so the page holds widgets but no copy of the data,
 * and the session rows are rebuilt from the controller's list. Saving checks the three fields and
 * hands over to the controller, whose failure text comes back either under the form or on the
 * session it concerns.
 */
#include "pages/teacher/activeCourse/new_active_course.h"

#include "Controller/teacherController/active_class_controller.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/overlay/overlays.h"
#include "engine/registry/registry.h"
#include "pages/teacher/see_all_teacher.h"
#include "pages/teacher/subCourse/teacher_form_fields.h"
#include "utils/translation.h"
#include "utils/validator.h"
#include "widgets/cards/card_parts.h"
#include "widgets/categories_view_bottom_sheet.h"
#include "widgets/failure_view.h"
#include "widgets/kit_support.h"
#include "widgets/loader.h"
#include "widgets/multi_select_sheet.h"
#include "widgets/my_cus_appbar.h"
#include "widgets/teacher/session_item.h"
#include "widgets/teacher/session_wedjet.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using teacher_form::Field;

namespace {

QString tr_(const char* key) {
    return Translation::translate(QString::fromLatin1(key));
}

// The lectures field's text: its label while none is chosen, a long summary cut.
QString lecturesShown(const QString& summary) {
    if (summary.isEmpty())
        return tr_("lectures");
    // A summary of 71 characters is shown whole; one of 72 or more is cut to its first 35 and
    // three dots, 38 in all. The button's tooltip and accessible name keep the full text.
    return summary.size() < 72 ? summary : summary.left(35) + QStringLiteral("...");
}

} // namespace

NewActiveCourse::NewActiveCourse(std::optional<qint64> classId, QWidget* parent)
    : QWidget(parent)
    , m_classId(classId)
    , m_controller(engine::registry().find<ActiveClassController>()) {
    setObjectName(QStringLiteral("NewActiveCourse"));
    setLayoutDirection(kitDirection());
    card_parts::fill(this, theme::background);
    const QString current = tr_(editing() ? "Edit Active Class" : "New active class");
    setAccessibleName(current);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QString classes = tr_("Active Class");
    // The closure copies the title, because it may run after this constructor's local is gone.
    CrumbPage list{QString(RouteName::seeAllTeacher),
                   [classes] { return static_cast<QWidget*>(new SeeAllTeacher(classes, true)); }};
    layout->addWidget(new MyCusAppbar({list, QString()}, {classes, current}, classes, {}, this));

    m_loader = new Loader(this);
    layout->addWidget(m_loader, 1);
    // The QPointer makes a retry that arrives after the page is deleted do nothing.
    m_failure = failureView(
        QStringLiteral("Something went wrong"), QStringLiteral("activeClassForm"),
        [self = QPointer<NewActiveCourse>(this)] {
            if (self)
                self->open();
        },
        this);
    layout->addWidget(m_failure, 1);
    buildForm(this);

    // m_loader, m_failure and m_form must be set by now, because showState uses them without a
    // null check.
    open();
    engine::watch(this, [this] { showState(); });
}

// Members are destroyed before the QWidget base, which would normally delete the children. Left to
// that, the fields and watches would still exist after this page let go of m_controller, although
// they refer to values inside it.
NewActiveCourse::~NewActiveCourse() {
    engine::deleteChildren(this); // the links go before the controller they read
}

// Serves both the first load and the retry of the failure view. An empty m_classId asks the
// controller for a new class, a set one for an edit of that class.
void NewActiveCourse::open() {
    engine::detach(m_controller.get(), m_controller->openForm(m_classId));
}

void NewActiveCourse::showState() {
    // Both states are read before they are tested, so a short-circuited condition cannot hide one
    // of them from the watch that runs this method.
    const engine::LoadState lists = m_controller->listsLoad.state.value();
    const engine::LoadState details = m_controller->detailsLoad.state.value();
    // One failed load is enough to show the failure view: with the lists loaded and the details
    // failed, the form stays hidden. The form needs both loads. If both fail, the reason given is
    // that of the lists.
    const bool failed = lists.isFailed() || details.isFailed();
    const bool loaded = lists.isLoaded() && details.isLoaded();
    m_loader->setVisible(!failed && !loaded);
    m_failure->setVisible(failed);
    m_form->setVisible(loaded);
    if (failed) {
        const QString why = Translation::translate(lists.isFailed() ? lists.failure : details.failure);
        // The name has to match the one failureView gives its text; if it is not found, the view
        // keeps its general message.
        if (auto* text = m_failure->findChild<QLabel*>(QStringLiteral("activeClassFormError"))) {
            text->setText(why);
            text->setAccessibleName(why);
        }
    }
}

void NewActiveCourse::buildForm(QWidget* page) {
    // The cast relies on the constructor having given the page a QVBoxLayout.
    QVBoxLayout* column = teacher_form::formColumn(page, static_cast<QVBoxLayout*>(page->layout()));
    QWidget* body = column->parentWidget();
    // The column's widget sits in the scroll area's viewport, so the scroll area is two parents
    // up. Hiding that hides the whole form at once.
    m_form = body->parentWidget()->parentWidget(); // the scroll area
    // The checks below capture this reference, which stands for the controller object and not for
    // a local, so it stays valid after buildForm returns for as long as m_controller holds the
    // object.
    ActiveClassController& c = *m_controller;
    const double w = kitW();

    m_course = new Field(QStringLiteral("classCourseField"), c.courseNameController, Field::ReadOnly, body);
    m_course->setLabel(tr_("Course"));
    m_course->setCheck(
        [&c] { return Validator::validateValue(tr_("Course"), c.courseNameController.value()); });
    connect(m_course, &Field::activated, this, [this] { openCourses(); });
    column->addWidget(m_course);

    auto* lectures = new QPushButton(body);
    lectures->setObjectName(QStringLiteral("classLecturesField"));
    lectures->setFont(theme::font(w / 28));
    lectures->setMinimumHeight(px(w / 10));
    lectures->setStyleSheet(
        QStringLiteral("QPushButton { text-align: left; padding: 0 10px; background: white;"
                       " border: 1px solid #E0E0E0; border-radius: 8px; color: #333534; }"
                       "QPushButton:focus { border: 2px solid %1; }")
            .arg(theme::css(theme::primary)));
    connect(lectures, &QAbstractButton::clicked, this, [this] { openLectures(); });
    m_lectures = lectures;
    column->addWidget(lectures);
    engine::watch(lectures, [this, lectures] {
        const QString summary = m_controller->lecturesText.value();
        const std::optional<models::active_class_lists::Course> course = m_controller->chosenCourse();
        lectures->setText(lecturesShown(summary));
        lectures->setToolTip(summary);
        lectures->setAccessibleName(summary.isEmpty() ? tr_("lectures")
                                                      : tr_("lectures") + QStringLiteral(": ") + summary);
        // Shown once the chosen course has lectures, or while the class keeps some.
        lectures->setVisible((course && !course->lectures.isEmpty()) || !summary.isEmpty());
    });

    m_name = new Field(QStringLiteral("classNameField"), c.nameController, Field::Text, body);
    m_name->setLabel(tr_("Class Name"));
    m_name->setCheck(
        [&c] { return Validator::validateValue(tr_("courses Name"), c.nameController.value()); });
    column->addWidget(m_name);

    m_price = new Field(QStringLiteral("classPriceField"), c.priceController, Field::Amount, body);
    m_price->setLabel(tr_("price"));
    m_price->setCheck([&c] { return Validator::validateprice(c.priceController.value()); });
    // Setting the text emits textChanged again, so this handler runs a second time; the comparison
    // ends that once there is nothing left to remove. It also leaves clean text alone, since
    // setText would move the cursor to the end while the user types.
    connect(m_price->edit(), &QLineEdit::textChanged, this, [this] {
        const QString text = m_price->edit()->text();
        const QString kept = teacher_form::withoutStrayDot(text);
        if (kept != text)
            m_price->edit()->setText(kept);
    });
    column->addWidget(m_price);

    auto* sessions = new QWidget(body);
    sessions->setObjectName(QStringLiteral("classSessions"));
    column->addWidget(sessions);
    engine::rebuildLater(sessions, [this](QWidget* container) { fillSessions(container); });

    m_newSession = kitButton(QStringLiteral("+ ") + tr_("New Session"), Qt::white, theme::darkBlue,
                             theme::darkBlue, kitH() / 20, w / 28, px(w / 40), QFont::DemiBold, body);
    m_newSession->setObjectName(QStringLiteral("newSessionButton"));
    m_newSession->setAccessibleName(tr_("New Session"));
    connect(m_newSession, &QAbstractButton::clicked, this, [this] { newSession(); });
    column->addWidget(m_newSession);

    m_failureText = new QLabel(body);
    m_failureText->setObjectName(QStringLiteral("classSaveFailure"));
    m_failureText->setWordWrap(true);
    m_failureText->setFont(theme::font(w / 30));
    card_parts::setTextColour(m_failureText, theme::error);
    column->addWidget(m_failureText);
    // A failedSession below 0 means that the failure concerns the form as a whole. With
    // failedSession 1 this label is empty and hidden, and fillSessions puts the reason on the
    // second row.
    engine::watch(m_failureText, [this] {
        // A session's failure shows on its row.
        const QString why =
            m_controller->failedSession.value() < 0 ? m_controller->saveFailure.value() : QString();
        m_failureText->setText(Translation::translate(why));
        m_failureText->setAccessibleName(m_failureText->text());
        m_failureText->setVisible(!why.isEmpty());
    });

    // Needs m_newSession, which ends the chain of session widgets. The save button is made after
    // this call and so joins the focus chain behind it.
    orderSessionTabs(sessions);
    m_save = teacher_form::saveButton(body);
    connect(m_save, &QAbstractButton::clicked, this, [this] { save(); });
    column->addSpacing(px(w / 30));
    column->addWidget(m_save);
    column->addSpacing(px(w / 3));
    column->addStretch();
    teacher_form::followChecks(this, {m_course, m_name, m_price});
}

void NewActiveCourse::fillSessions(QWidget* container) {
    auto* layout = static_cast<QVBoxLayout*>(container->layout());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(kitW() / 40));
    const QList<SessionCreate> rows = m_controller->sessionCreateList.value();
    const int failed = m_controller->failedSession.value();
    const QString why = m_controller->saveFailure.value();
    const int prepared = m_controller->preparedRow();
    // The values read above decide when the rows are rebuilt. What the row widgets read while they
    // are being made must not count, or a change to one of those values would rebuild the whole
    // list around the user.
    engine::untracked([&] {
        for (int i = 0; i < rows.size(); ++i) {
            // The prepared row is the open block and the others are plain items; one without a
            // date is left out. With 3 dated rows and preparedRow 2, items stand for rows 0 and 1
            // and then a block numbered 3.
            if (i == prepared) {
                // Stays empty when there is a single row, so the block then gets no action for
                // dropping it. Otherwise the closure holds its own share of the controller and
                // does not depend on the page.
                std::function<void()> drop;
                if (rows.size() > 1)
                    drop = [controller = m_controller] { controller->ResetlastSession(); };
                auto* block = new SessionWedjet(i + 1, m_controller->pendingSession, drop, container);
                if (failed == i)
                    block->setMessage(why);
                layout->addWidget(block);
            } else if (rows.at(i).date) {
                layout->addWidget(new SessionItem(rows.at(i), i, failed == i ? why : QString(), container));
            }
        }
        orderSessionTabs(container);
    });
}

// The rows made anew come last in the focus chain: Tab reaches them between the price and
// "New Session", where they stand.
void NewActiveCourse::orderSessionTabs(QWidget* sessions) {
    // Rows filled before buildForm has made both ends of the chain cannot be linked yet; buildForm
    // calls this method again once they exist.
    if (!m_price || !m_newSession)
        return;
    QWidget* previous = m_price->edit();
    for (QWidget* w : sessions->findChildren<QWidget*>()) {
        // Skips widgets that Tab does not stop at, those that pass their focus on to another, and
        // those in a different window, since setTabOrder links widgets of one window. With rows
        // holding A and B the chain becomes price, A, B, New Session.
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || w->window() != previous->window())
            continue;
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
    if (previous->window() == m_newSession->window())
        QWidget::setTabOrder(previous, m_newSession);
}

void NewActiveCourse::newSession() {
    if (!m_controller->newSession(editing()))
        engine::showSnackBar(tr_("Please fill all Session field first"));
}

void NewActiveCourse::openCourses() {
    // No result is read from the sheet here; the form follows a choice through the controller's
    // values.
    engine::detach(this, engine::navigator().showBottomSheet(
                             [] { return static_cast<QWidget*>(new CategoriesViewBottomSheet(3)); }));
}

void NewActiveCourse::openLectures() {
    const std::optional<models::active_class_lists::Course> course = m_controller->chosenCourse();
    // The button can be visible for a kept summary while no course is chosen; there is then no
    // list to offer.
    if (!course)
        return;
    QStringList labels;
    QList<int> ticked;
    QList<active_class::LectureChoice> choices;
    const QList<qint64> chosen = m_controller->lectureIds.value();
    for (const auto& lecture : course->lectures) {
        // labels and choices grow together, so a position in one is valid in the other. The size
        // of labels, taken before the append, is the position this lecture is about to get: with
        // ids 5, 8, 9 and 8, 9 chosen, ticked becomes 1, 2.
        if (chosen.contains(lecture.id.value_or(0)))
            ticked.append(int(labels.size()));
        labels.append(lecture.name.translated());
        choices.append({lecture.id.value_or(0), lecture.name.translated()});
    }
    // The sheet's closures own copies of the lists and a share of the controller, so they need
    // neither this page nor an unchanged course when the user saves.
    const std::shared_ptr<ActiveClassController> controller = m_controller;
    engine::detach(this, engine::navigator().showBottomSheet([labels, ticked, choices, controller] {
        return new MultiSelectSheet(tr_("lectures"), labels, ticked, tr_("Save"),
                                    [choices, controller](QList<int> picked) {
                                        QList<active_class::LectureChoice> kept;
                                        // Turns ticked positions back into lectures: with ids 5,
                                        // 8, 9, the picks 0 and 2 keep 5 and 9.
                                        for (int at : picked)
                                            kept.append(choices.at(at));
                                        controller->chooseLectures(kept);
                                    });
    }));
}

void NewActiveCourse::save() {
    bool valid = true;
    for (Field* field : {m_course, m_name, m_price})
        valid = field->check() && valid;
    if (!valid) {
        teacher_form::showFirstError({m_course, m_name, m_price});
        return;
    }
    engine::detach(m_controller.get(), m_controller->saveForm(editing()));
}
