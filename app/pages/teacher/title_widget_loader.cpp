/*
 * Builds what the teacher home shows before its data arrives: section titles that look live but
 * answer no click, and a strip of placeholder boxes. The title is an ordinary TitleWidget made
 * from fixed options, whose controls are cut off from it once the base constructor has run.
 */
#include "pages/teacher/title_widget_loader.h"

#include "constants/app_state.h"
#include "widgets/home_strip.h"
#include "widgets/kit_support.h"

#include <QAbstractButton>
#include <QLabel>

namespace {

// Exactly one of isCourse and isCourseActive is set, so the title never counts as both sections or
// neither.
TitleWidget::Options loaderOptions(bool activeClass) {
    TitleWidget::Options options;
    options.teacher = true;
    options.fromHome = true;
    options.isCourse = !activeClass;
    options.isCourseActive = activeClass;
    options.empty = true;
    return options;
}

} // namespace

TitleWidgetLoader::TitleWidgetLoader(const QString& title, bool activeClass, QWidget* parent)
    : TitleWidget(title, loaderOptions(activeClass), parent) {
    setObjectName(QStringLiteral("titleWidgetLoader"));
    // Shown while nothing is known yet: the buttons keep their look and open nothing.
    for (QObject* control : {static_cast<QObject*>(titleLabel()), static_cast<QObject*>(addButton()),
                             static_cast<QObject*>(button())})
        if (control)
            disconnect(control, nullptr, this, nullptr);
    // Either button can be null, depending on the section, hence the check.
    for (QAbstractButton* control : {addButton(), button()})
        if (control)
            control->setCursor(Qt::ArrowCursor);
    titleLabel()->setCursor(Qt::ArrowCursor);
}

QWidget* courseTeacherLoading(QWidget* parent) {
    const double w = kitW();
    // The sizes follow kitW(): at 1200 on a large screen they come to 1000, 360, 40 and px(20).
    auto* strip = placeholderStrip(5, w / 1.2, w * 0.3, isLargeScreen ? 40 : 20,
                                   px(w / (isLargeScreen ? 60 : 50)), parent);
    strip->setObjectName(QStringLiteral("courseTeacherLoading"));
    strip->setAccessibleName(QStringLiteral("Loading"));
    return strip;
}
