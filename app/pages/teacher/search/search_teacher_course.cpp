/*
 * Draws a found course as a tappable card and opens its details through a hook in kitPages(), so
 * the row does not depend on the details page itself. After the hook it puts the registered course
 * controller into its loading state.
 */
#include "pages/teacher/search/search_teacher_course.h"

#include "Controller/teacherController/course_teacher_controller.h"
#include "engine/registry/registry.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/search_field.h"
#include "widgets/theme.h"

#include <QVBoxLayout>

void markTeacherDetailsLoading() {
    // Without a registered controller the details page registers its own.
    if (engine::registry().isRegistered<CourseTeacherController>())
        engine::registry().find<CourseTeacherController>()->treeLoad = engine::LoadState::loading();
}

SearchTeacherCourse::SearchTeacherCourse(models::courses::Courses course, QWidget* parent)
    : QWidget(parent)
    , m_course(std::move(course)) {
    setObjectName(QStringLiteral("SearchTeacherCourse"));
    const double w = kitW();
    const QString name = m_course.name.translated();
    auto* card = searchRowCard(this, name, [this] { onTap(); });
    const QList<models::cart::Media> media = m_course.media.value_or(QList<models::cart::Media>());
    // Just the first media entry is considered. An empty list, or a first entry without a url,
    // gives an empty picture path.
    const QString picture = media.isEmpty() ? QString() : media.first().url.value_or(QString());
    const SearchPictureRow row = searchPictureRow(card, picture, w / 4.5, w / 6, 8, name);
    row.column->addWidget(universityLine(m_course.secondCategoryName.translated(), w / 32, card));
}

void SearchTeacherCourse::onTap() {
    // An unset hook opens nothing, and a course without an id is passed on as 0. The loading mark
    // below is set in either case.
    if (const auto& open = kitPages().openTeacherCourse)
        open(m_course.id.value_or(0));
    markTeacherDetailsLoading();
}
