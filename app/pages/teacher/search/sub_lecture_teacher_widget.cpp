/*
 * Builds one tappable search row for a lecture or a sub-course and opens that item's page when it
 * is tapped. The constructor picks the name and the second category id from one of the two
 * records, then lays out the text once; nothing here refreshes it later. The flag that chose the
 * record also decides which page hook the tap calls.
 */
#include "pages/teacher/search/sub_lecture_teacher_widget.h"

#include "pages/teacher/search/search_teacher_course.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/search_field.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QVBoxLayout>

SubLectureTeacherWidget::SubLectureTeacherWidget(std::optional<models::sub_courses::SubCourses> subCourse,
                                                 std::optional<models::lectures::Lectures> lecture,
                                                 bool isLecture, QWidget* parent)
    : QWidget(parent)
    , m_subCourse(std::move(subCourse))
    , m_lecture(std::move(lecture))
    , m_isLecture(isLecture) {
    setObjectName(QStringLiteral("SubLectureTeacherWidget"));
    const double w = kitW();
    QString name;
    std::optional<qint64> secondCategoryId;
    // With the flag set but no lecture given, the sub-course branch still supplies the name and
    // id. With neither record the name stays empty and the id unset.
    if (m_isLecture && m_lecture) {
        name = m_lecture->name.translated();
        secondCategoryId = m_lecture->secondCategoryId;
    } else if (m_subCourse) {
        name = m_subCourse->name.translated();
        secondCategoryId = m_subCourse->secondCategoryId;
    }
    auto* card = searchRowCard(this, name, [this] { onTap(); });
    auto* column = searchTextColumn(card);
    column->addWidget(searchRowText(name, w / 26, QFont::Bold, theme::darkGrey, card));
    if (!m_isLecture && m_subCourse) {
        auto* description = new QLabel(m_subCourse->description.translated(), card);
        description->setObjectName(QStringLiteral("description"));
        description->setAccessibleName(description->text());
        description->setWordWrap(true);
        description->setFont(theme::font(w / 32));
        description->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::subtleGrey)));
        column->addWidget(description);
    }
    // An id of 7 becomes the text "7"; an absent id becomes an empty string, not "0".
    column->addWidget(
        universityLine(secondCategoryId ? QString::number(*secondCategoryId) : QString(), w / 32, card));
}

void SubLectureTeacherWidget::onTap() {
    const KitPages& kit = kitPages();
    if (m_isLecture) {
        if (m_lecture && kit.openTeacherLecture)
            kit.openTeacherLecture(m_lecture->id.value_or(0));
    } else if (m_subCourse && kit.openTeacherSubCourse) {
        // The hook is tested before the call because it may be unset. A record without an id is
        // opened as 0.
        kit.openTeacherSubCourse(m_subCourse->id.value_or(0));
    }
    markTeacherDetailsLoading();
}
