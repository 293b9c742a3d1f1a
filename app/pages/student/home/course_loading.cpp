/*
 * Builds a placeholder row whose card size is worked out once from kitW(), divided by 2.76 and 3.2
 * on a large screen and by 1.49 and 1.8 otherwise.
 */
#include "pages/student/home/course_loading.h"

#include "constants/app_state.h"
#include "widgets/home_strip.h"
#include "widgets/kit_support.h"

#include <QVBoxLayout>

CourseLoading::CourseLoading(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("CourseLoading"));
    setAccessibleName(QStringLiteral("Loading"));
    const double w = kitW();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(placeholderStrip(5, w / (isLargeScreen ? 2.76 : 1.49), w / (isLargeScreen ? 3.2 : 1.8),
                                       20, px(8), this));
}
