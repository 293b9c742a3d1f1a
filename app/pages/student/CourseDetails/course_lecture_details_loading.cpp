/*
 * Hands three tab titles with their icons, and the tab to start on, to the base class, then
 * restyles the bar the base holds. The base is constructed first, so the body can ask it for the
 * bar.
 */
#include "pages/student/CourseDetails/course_lecture_details_loading.h"

#include "constants/app_state.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QTabBar>

namespace {

const QColor indicatorBlue{0x2F, 0x6A, 0xDD};
const QColor labelGrey{0x35, 0x35, 0x35};

} // namespace

CourseLectureDetailsLoading::CourseLectureDetailsLoading(QWidget* parent)
    : LectureLoadingTabs({{QStringLiteral("Videos"), QStringLiteral("assets/images/video_icon.svg")},
                          {QStringLiteral("Quizzes"), QStringLiteral("assets/images/quiz_icon.svg")},
                          {QStringLiteral("Other"), QStringLiteral("assets/images/other_icon.svg")}},
                         lectureTabIndex, parent) {
    setObjectName(QStringLiteral("CourseLectureDetailsLoading"));
    QTabBar* tabs = tabBar();
    tabs->setFont(theme::font(kitW() / 30, QFont::Normal));
    // %1 is the label colour and %2 the underline of the selected tab, so the two arguments must
    // keep this order.
    tabs->setStyleSheet(QStringLiteral("QTabBar::tab { color: %1; background: transparent; padding: 6px; "
                                       "border: none; font-weight: normal; } QTabBar::tab:selected { "
                                       "border-bottom: 2px solid %2; }")
                            .arg(theme::css(labelGrey), theme::css(indicatorBlue)));
}
