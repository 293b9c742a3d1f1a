/*
 * Lets a teacher enter or change a lecture's two names and price. The values sit in a controller
 * obtained from the registry, and the form's fields and checks work on them there. Saving starts
 * the controller's create or edit, and the form registers its own validation under lectureFormKey
 * so that the controller can reach the fields. The constructor therefore resets or fills the
 * values first, then builds the fields, and installs the check last; the destructor withdraws it.
 */
#include "pages/teacher/lecture/new_lecture_course.h"

#include "Controller/teacherController/new_course_controller.h"
#include "constants/app_state.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/observable/observable.h"
#include "engine/registry/registry.h"
#include "pages/teacher/course/tree_page_parts.h"
#include "pages/teacher/see_all_teacher.h"
#include "pages/teacher/subCourse/teacher_form_fields.h"
#include "utils/translation.h"
#include "utils/validator.h"
#include "widgets/kit_support.h"
#include "widgets/my_cus_appbar.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QPointer>
#include <QVBoxLayout>

using teacher_form::Field;

namespace {

QString tr_(const char* key) {
    return Translation::translate(QString::fromLatin1(key));
}

std::shared_ptr<NewCourseController> formController() {
    return engine::registry().find<NewCourseController>(); // the form's binding registers it
}

} // namespace

// An edit asked for without a lecture is treated as a new one. m_isNew being false thus guarantees
// that m_lectureToEdit holds a value, which the constructor and save() rely on when they
// dereference it.
NewLectureCourse::NewLectureCourse(QString courseName, QString subCourseName, qint64 subCourseId, bool isNew,
                                   std::optional<models::lectures::Lectures> lectureToEdit, QWidget* parent)
    : QWidget(parent)
    , m_courseName(std::move(courseName))
    , m_subCourseName(std::move(subCourseName))
    , m_subCourseId(subCourseId)
    , m_isNew(isNew || !lectureToEdit)
    , m_lectureToEdit(std::move(lectureToEdit))
    , m_controller(formController()) {
    setObjectName(QStringLiteral("NewLectureCourse"));
    setLayoutDirection(kitDirection());
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, theme::background);
    setPalette(colours);

    // The controller is shared, so its values may still hold what an earlier form left. They are
    // blanked before fillLectureData(), since clearing them afterwards would wipe the lecture
    // being edited.
    NewCourseController& c = *m_controller;
    c.subNameEnController = QString();
    c.subNameArController = QString();
    c.priceController = QString();
    if (!m_isNew)
        c.fillLectureData(*m_lectureToEdit);
    // Set before the app bar is built, because the bar takes accessibleName() as one of its texts.
    setAccessibleName(tr_(m_isNew ? "New Lecture" : "Edit Lecture"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QString myCourses = tr_("My Courses");
    // The first crumb is a plain route name unless the course was reached from the see-all page;
    // then it carries a function that builds that page. The function copies myCourses, as it can
    // run long after this constructor has returned.
    CrumbTarget root = QString(RouteName::seeAllTeacher);
    if (teacherCourseFromSeeAll)
        root = CrumbPage{QString(RouteName::seeAllTeacher),
                         [myCourses] { return static_cast<QWidget*>(new SeeAllTeacher(myCourses, false)); }};
    MyCusAppbar::Options options;
    options.idCourses = currentCourseId; // the crumbs leave it as it is
    layout->addWidget(new MyCusAppbar(
        {root, QString(RouteName::detailsCourse), QString(RouteName::detailsSubCourse), tr_("New courses")},
        {myCourses, tree_pages::shortCourseTitle(m_courseName), m_subCourseName, tr_("New Lecture")},
        accessibleName(), options, this));

    QVBoxLayout* column = teacher_form::formColumn(this, layout);
    QWidget* body = column->parentWidget();
    m_nameEn = new Field(QStringLiteral("lectureNameField"), c.subNameEnController, Field::Text, body);
    m_nameEn->setLabel(tr_("Lecture Name"));
    m_nameAr =
        new Field(QStringLiteral("lectureArabicNameField"), c.subNameArController, Field::RightToLeft, body);
    m_nameAr->setLabel(tr_("Arabic Lecture name"));
    // A name of blanks alone is no name.
    const auto bothEmpty = [&c] {
        return c.subNameEnController.value().trimmed().isEmpty() &&
               c.subNameArController.value().trimmed().isEmpty();
    };
    // One name is enough, so each name field fails only when both are blank: "Algebra" with an
    // empty Arabic name passes in both fields, while two names of spaces fail in both. The lambdas
    // refer to the controller itself, not to a local, and m_controller keeps it alive for as long
    // as the form exists.
    m_nameEn->setCheck([bothEmpty] {
        return bothEmpty() ? Validator::validateValue(tr_("Lecture name"), QString()) : std::nullopt;
    });
    m_nameAr->setCheck([bothEmpty] {
        return bothEmpty() ? Validator::validateValue(tr_("Arabic Lecture name"), QString()) : std::nullopt;
    });
    m_price = new Field(QStringLiteral("lecturePriceField"), c.priceController, Field::Amount, body);
    m_price->setLabel(tr_("price"));
    m_price->setCheck([&c] { return Validator::validateprice(c.priceController.value()); });
    for (Field* f : {m_nameEn, m_nameAr, m_price})
        column->addWidget(f);
    m_save = teacher_form::saveButton(body);
    connect(m_save, &QAbstractButton::clicked, this, [this] { save(); });
    column->addSpacing(px(kitW() / 20));
    column->addWidget(m_save);
    column->addStretch();

    teacher_form::followChecks(this, {m_nameEn, m_nameAr, m_price});

    QPointer<NewLectureCourse> self = this;
    // The key belongs to the controller, which can outlive this form, hence the guarded pointer:
    // once the form is gone the check passes instead of calling into a deleted widget.
    c.lectureFormKey.setCheck([self] { return self ? self->validate() : true; });
}

// Members are destroyed before the QWidget base deletes its children. Without the explicit
// deletion here, the fields would still exist after m_controller had given up its hold on the
// values they use.
NewLectureCourse::~NewLectureCourse() {
    m_controller->lectureFormKey.setCheck({});
    engine::deleteChildren(this); // the links go before the controller they read
}

bool NewLectureCourse::validate() {
    bool valid = true;
    // check() stands before && so that it runs for each field even after one has failed. With a
    // blank name and a bad price, both are checked, not just the name.
    for (Field* f : {m_nameEn, m_nameAr, m_price})
        valid = f->check() && valid;
    if (!valid)
        teacher_form::showFirstError({m_nameEn, m_nameAr, m_price});
    return valid;
}

// Doesn't call validate() itself; that is reached through the check set on lectureFormKey. A new
// lecture is created under the sub-course id, an edit goes by the lecture's own id, with 0 when it
// has none.
void NewLectureCourse::save() {
    if (m_isNew)
        engine::detach(m_controller.get(), m_controller->createLecture(m_subCourseId));
    else
        engine::detach(m_controller.get(), m_controller->editLecture(m_lectureToEdit->id.value_or(0)));
}
