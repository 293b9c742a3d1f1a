/*
 * Stacks count placeholder blocks in one centred column, sized from kitW() so they scale with the
 * kit width. The gaps come from the margins handed to the blocks, as the layout's own spacing is
 * zero; a count of zero leaves the column empty.
 */
#include "pages/student/teacher/see_all_courses_loading.h"

#include "constants/app_state.h"
#include "widgets/app_loading.h"
#include "widgets/kit_support.h"

#include <QVBoxLayout>

SeeAllCoursesLoading::SeeAllCoursesLoading(int count, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("SeeAllCoursesLoading"));
    setAccessibleName(QStringLiteral("Loading"));
    const double w = kitW();
    const int space = px(w / 40);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < count; ++i)
        layout->addWidget(
            new AppLoading(w / 1.2, w / 1.5, isLargeScreen ? 40 : 20, QMargins(0, space, 0, space), this), 0,
            Qt::AlignHCenter);
}
