#include "pages/teacher/search/search_teacher_course.h"

#include "Controller/teacherController/course_teacher_controller.h"
#include "engine/registry/registry.h"
#include "pages/student/search/search_field.h"
#include "pages/teacher/search/teacher_search_hooks.h"
#include "widgets/app_image.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace teacher_search_hooks {
std::function<void(qint64 courseId)> openDetailsCourse;
std::function<void(qint64 subCourseId)> openDetailsSubCourse;
std::function<void(qint64 lectureId)> openDetailsLecture;
} // namespace teacher_search_hooks

void markTeacherDetailsLoading() {
    // Without a registered controller the details page registers its own.
    if (engine::registry().isRegistered<CourseTeacherController>())
        engine::registry().find<CourseTeacherController>()->isLoading = true;
}

SearchTeacherCourse::SearchTeacherCourse(models::courses::Courses course, QWidget* parent)
    : QWidget(parent)
    , m_course(std::move(course)) {
    setObjectName(QStringLiteral("SearchTeacherCourse"));
    const double w = kitW();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(px(w / 30), px(w / 80), px(w / 30), px(w / 80));
    auto* card = new SearchCard(this);
    const QString name = m_course.name.translated();
    card->setAccessibleName(name);
    outer->addWidget(card);
    connect(card, &SearchCard::tapped, this, &SearchTeacherCourse::onTap);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(px(w / 50), px(w / 50), px(w / 50), px(w / 50));
    const QList<models::cart::Media> media = m_course.media.value_or(QList<models::cart::Media>());
    const QString picture = media.isEmpty() ? QString() : media.first().url.value_or(QString());
    auto* image = new AppImage(picture, w / 4.5, w / 6, 8, nullptr, card);
    image->setFixedSize(px(w / 4.5), px(w / 6));
    row->addWidget(image);
    auto* column = new QVBoxLayout;
    column->addWidget(searchRowText(name, w / 26, QFont::Bold, theme::darkGrey, card));
    column->addWidget(universityLine(m_course.secondCategoryName.translated(), w / 32, card));
    row->addLayout(column, 1);
}

void SearchTeacherCourse::onTap() {
    if (teacher_search_hooks::openDetailsCourse)
        teacher_search_hooks::openDetailsCourse(m_course.id.value_or(0));
    markTeacherDetailsLoading();
}
