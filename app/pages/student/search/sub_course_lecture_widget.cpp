/*
 * Lays out one row for a lecture or sub-course and, on a tap, passes its ids on to the course
 * page. The constructor takes over the item and builds every label from it once; the tap handler
 * reads the same item again, so the lock icon and the refusal to open follow the same flags. A tap
 * first writes the origin and the chosen ids to app-wide variables and then calls the kit's
 * opener, so those values are in place before the page exists.
 */
#include "pages/student/search/sub_course_lecture_widget.h"

#include "Controller/course_controller.h"
#include "constants/app_state.h"
#include "engine/registry/registry.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/search_field.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

SubCourseLectureWidget::SubCourseLectureWidget(models::search::Lecture item, bool onSubscriptionsPage,
                                               bool fromSearch, bool isLecture, QWidget* parent)
    : QWidget(parent)
    , m_item(std::move(item))
    , m_onSubscriptionsPage(onSubscriptionsPage)
    , m_fromSearch(fromSearch)
    , m_isLecture(isLecture) {
    setObjectName(QStringLiteral("SubCourseLectureWidget"));
    const double w = kitW();
    const QString name = m_item.name.translated();
    auto* card = searchRowCard(this, name, [this] { onTap(); });
    auto* column = searchTextColumn(card);
    auto* top = new QHBoxLayout;
    if (m_item.isBlocked.value_or(0) == 1 || m_item.isLocked.value_or(0) == 1) {
        auto* lock = new QLabel(card);
        lock->setObjectName(QStringLiteral("lockIcon"));
        lock->setAccessibleName(QStringLiteral("Locked"));
        lock->setPixmap(assetPixmap(QStringLiteral("assets/images/lockIcon.svg"), {px(w / 24), px(w / 24)}));
        top->addWidget(lock);
    }
    top->addWidget(searchRowText(name, w / 26, QFont::Bold, theme::darkGrey, card), 1);
    column->addLayout(top);
    QString course = shortCourseName(m_item.courseName.translated());
    if (m_isLecture)
        course += QStringLiteral(" - ") + m_item.subCourseName.translated();
    column->addWidget(searchRowText(course, w / 30, QFont::Normal, theme::subtleGrey, card));
    column->addLayout(searchTeacherLine(m_item.teacherImage.value_or(QString()),
                                        searchPersonName(m_item.teacherFirstName, m_item.teacherLastName),
                                        m_item.secondCategoryName.translated(), card));
}

// "Physics (Grade 10) A" has its parentheses at 8 and 17, so mid(9, 8) gives "Grade 10". An
// unclosed "(" returns the whole name.
QString SubCourseLectureWidget::shortCourseName(const QString& courseName) {
    const qsizetype open = courseName.indexOf(u'(');
    const qsizetype close = open < 0 ? -1 : courseName.indexOf(u')', open + 1);
    return close < 0 ? courseName : courseName.mid(open + 1, close - open - 1);
}

void SubCourseLectureWidget::onTap() {
    if (m_item.isBlocked.value_or(0) == 1 || m_item.isLocked.value_or(0) == 1 ||
        m_item.isEmpty.value_or(0) == 1)
        return;
    if (m_onSubscriptionsPage) {
        fromSubscription = true;
        fromSearchPur = false;
        fromFav = false;
        fromHome = false;
    }
    // This runs after the subscriptions block, so with both flags set the search origin wins.
    if (m_fromSearch) {
        fromSearchPage = true;
        fromSubscription = false;
        fromFav = false;
        fromHome = false;
    }
    const qint64 courseId = m_item.courseId.value_or(0);
    // An item with id 7 and subCourseId 3 opens as sub-course 3, class 7 when it is a lecture, and
    // as sub-course 7, class -1 otherwise.
    const qint64 subCourseId = m_isLecture ? m_item.subCourseId.value_or(0) : m_item.id.value_or(0);
    const qint64 classId = m_isLecture ? m_item.id.value_or(0) : -1;
    currentCourseId = int(courseId);
    currentSubCourseId = int(subCourseId);
    if (m_isLecture)
        currentLectureId = int(classId);
    if (const auto& open = kitPages().openCourseDetails)
        open(courseId, subCourseId, classId);
}
