/*
 * Builds the sheet of actions for one teacher item: an edit entry, a delete entry and, for some
 * items, a visibility switch. The request given at construction decides which entries appear and
 * what they act on. The switch follows isVisible on the course controller, which the constructor
 * sets from the request, and is built anew from that value. The edit entry calls back into
 * editAction, which picks a page or form by the item's type and closes the sheet on the way.
 */
#include "widgets/teacher/setting_bottom_sheet.h"

#include "Controller/teacherController/course_teacher_controller.h"
#include "constants/route_names.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/teacher/setting_widget.h"

#include <QDebug>
#include <QVBoxLayout>

SettingBottomSheet::SettingBottomSheet(TeacherItemSettingsRequest request, QWidget* parent)
    : QWidget(parent)
    , m_request(std::move(request))
    , m_course(engine::registry().find<CourseTeacherController>()) {
    setObjectName(QStringLiteral("SettingBottomSheet"));
    setLayoutDirection(kitDirection());
    // An item without a visibility of its own shows as visible, as its card does.
    m_course->isVisible = m_request.visible.value_or(true);

    const double w = kitW();
    SheetFrame* sheet = fillWithSheet(this, 30, px(w / 20));
    // The cast is unchecked and relies on fillWithSheet giving the sheet a vertical box layout.
    auto* column = static_cast<QVBoxLayout*>(sheet->layout());
    column->setSpacing(px(w / 40));
    column->addSpacing(px(w / 40));

    const qint64 id = m_request.id;
    const QString type = m_request.type;
    SettingWidget::Options edit;
    edit.entryLabel = Translation::translate(QStringLiteral("Edit"));
    edit.entryIcon = QStringLiteral("assets/images/editGroup.svg");
    edit.elementKind = m_request.typeFile;
    edit.lectureId = m_request.classid;
    edit.itemId = id;
    edit.itemType = type;
    edit.editAction = [this] { editAction(); };
    m_edit = new SettingWidget(SettingWidget::Entry::Edit, edit, sheet);
    m_edit->setObjectName(QStringLiteral("settingEdit"));
    column->addWidget(m_edit);

    // Active courses and the current course get no switch. m_visibility is given a box only here,
    // which is why visibilityEntry tests it first.
    if (type != CourseTeacherController::activeCourseType && !m_request.currentCourse) {
        m_visibility = new QWidget(sheet);
        m_visibility->setObjectName(QStringLiteral("settingVisibilityBox"));
        column->addWidget(m_visibility);
        // The layout is made once, outside the builder, because the builder adds its entry through
        // box->layout() and needs it to exist.
        auto* box = new QVBoxLayout(m_visibility);
        box->setContentsMargins(0, 0, 0, 0);
        engine::rebuildLater(m_visibility, [this, id, type](QWidget* box) {
            // This read sits outside the untracked part on purpose: it ties the rebuild to
            // isVisible. What building the entry reads is kept untracked, so other properties do
            // not cause a rebuild.
            const bool visible = m_course->isVisible.value();
            engine::untracked([&] {
                SettingWidget::Options options;
                // The label names what a tap does.
                options.entryLabel =
                    Translation::translate(visible ? QStringLiteral("Invisible") : QStringLiteral("Visible"));
                // The icon shows the present state while the label names the change: a visible
                // item gets visible.svg beside "Invisible".
                options.entryIcon = visible ? QStringLiteral("assets/images/visible.svg")
                                            : QStringLiteral("assets/images/invisible.svg");
                options.itemId = id;
                options.itemType = type;
                auto* entry = new SettingWidget(SettingWidget::Entry::Visibility, options, box);
                entry->setObjectName(QStringLiteral("settingVisibility"));
                box->layout()->addWidget(entry);
            });
        });
    }

    SettingWidget::Options remove;
    remove.entryLabel = Translation::translate(QStringLiteral("Delete"));
    remove.entryIcon = QStringLiteral("assets/images/delete.svg");
    remove.itemId = id;
    remove.itemType = type;
    // The delete entry is the one told whether this is the current course; the other two leave
    // that option at its default.
    remove.isCurrentCourse = m_request.currentCourse;
    m_delete = new SettingWidget(SettingWidget::Entry::Delete, remove, sheet);
    m_delete->setObjectName(QStringLiteral("settingDelete"));
    column->addWidget(m_delete);
}

SettingBottomSheet::~SettingBottomSheet() {
    // The switch's link reads the controller: it goes first.
    engine::deleteChildren(this);
}

SettingWidget* SettingBottomSheet::visibilityEntry() const {
    // The builder creates a new entry on each run, so it is looked up at every call; a stored
    // pointer could go stale. The result is also null while the box is still empty.
    return m_visibility ? m_visibility->findChild<SettingWidget*>() : nullptr;
}

void SettingBottomSheet::editAction() {
    const QString type = m_request.type;
    auto& navigator = engine::navigator();
    if (type == CourseTeacherController::activeCourseType) {
        closeSheet(this);
        engine::detach(nullptr, navigator.pushNamed(RouteName::newActiveCourse,
                                                    QVariantList{false, QVariant::fromValue(m_request.id)}));
        return;
    }
    if (type == CourseTeacherController::courseType) {
        // The course is copied out of the request before the sheet closes. When there is none, an
        // invalid QVariant takes its place, so the page still receives two arguments.
        const QVariant course =
            m_request.coursesData ? QVariant::fromValue(*m_request.coursesData) : QVariant();
        closeSheet(this);
        engine::detach(nullptr, navigator.pushNamed(RouteName::newCourse, QVariantList{false, course}));
        return;
    }
    if (type == CourseTeacherController::subCourseType) {
        // The form also needs the course the term belongs to, which comes from the controller and
        // not from the request. It is copied with the term and its position before the sheet
        // closes, and a course without an id is passed as 0.
        const models::courses::Courses course = m_course->currentCourse.value();
        const auto subCourse = m_request.subCoursesData;
        const auto position = m_request.i;
        closeSheet(this);
        // The form opens through a hook in kitPages that may be unset. The sheet is closed by
        // then, so an unset hook leaves just a log line.
        if (const auto& open = kitPages().openSubCourseForm)
            open(course.name.translated(), course.id.value_or(0), subCourse, position);
        else
            qInfo().noquote() << "no view for the term form";
        return;
    }
    if (type == CourseTeacherController::lectureType) {
        // A lecture form needs two parents, the course for its name and the term for its name and
        // id, so both are read from the controller before closing. The hook is tested as for the
        // term form.
        const models::courses::Courses course = m_course->currentCourse.value();
        const models::sub_courses::SubCourses term = m_course->currentSubCourser.value();
        const auto lecture = m_request.lectureData;
        closeSheet(this);
        if (const auto& open = kitPages().openLectureForm)
            open(course.name.translated(), term.name.translated(), term.id.value_or(0), lecture);
        else
            qInfo().noquote() << "no view for the lecture form";
    }
    // An element's Edit entry opens its edit sheet itself.
}
