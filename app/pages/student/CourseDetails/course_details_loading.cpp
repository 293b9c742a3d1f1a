/*
 * Lays out the course page's placeholder once, in the constructor: a column with a header box a
 * third of the kit height, then six boxes a fifth of the width high. Nothing in it changes
 * afterwards.
 */
#include "pages/student/CourseDetails/course_details_loading.h"

#include "constants/app_state.h"
#include "utils/translation.h"
#include "widgets/app_loading.h"
#include "widgets/kit_support.h"

#include <QVBoxLayout>

CourseDetailsLoading::CourseDetailsLoading(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("CourseDetailsLoading"));
    setAccessibleName(QStringLiteral("Loading"));
    const double w = kitW();
    const double h = kitH();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(w / 40));
    auto* header = new AppLoading(w, h / 3, 0, {}, this);
    header->setObjectName(QStringLiteral("courseLoadingHeader"));
    const int side = px(isLargeScreen ? w / 23.8 : w / 10.35);
    auto* back = new IconButton(QStringLiteral("assets/images/course_back_button.svg"), {side, side},
                                Translation::translate(QStringLiteral("Back")), true, header);
    // The icon is only drawn here: clicks pass through it, and without a focus policy the keyboard
    // cannot reach it.
    back->setAttribute(Qt::WA_TransparentForMouseEvents);
    back->setFocusPolicy(Qt::NoFocus);
    back->move(px(w / 25), px(w / 25));
    column->addWidget(header);
    for (int i = 0; i < 6; ++i)
        column->addWidget(new AppLoading(w, w / 5, isLargeScreen ? 25 : 20, {}, this));
    column->addSpacing(px(w / 2));
    // Takes the surplus height, so the boxes stay together at the top.
    column->addStretch(1);
}
