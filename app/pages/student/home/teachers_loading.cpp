/*
 * Fills itself with one placeholder strip whose card measures follow kitW(): at 400 they are 160
 * and about 267, or about 77 and 125 on a large screen.
 */
#include "pages/student/home/teachers_loading.h"

#include "constants/app_state.h"
#include "widgets/home_strip.h"
#include "widgets/kit_support.h"

#include <QVBoxLayout>

TeachersLoading::TeachersLoading(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("TeachersLoading"));
    setAccessibleName(QStringLiteral("Loading"));
    const double w = kitW();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(placeholderStrip(8, w / (isLargeScreen ? 5.2 : 2.5), w / (isLargeScreen ? 3.2 : 1.5),
                                       20, px(8), this));
}
