/*
 * Draws a still outline of the teacher page with blocks where the photo, counts, names, button,
 * categories and courses will go. Captions known beforehand are real labels. The sizes are the
 * same fractions of kitW() that the page's own build() uses for many of its parts, so a change to
 * one layout usually needs the same change here to keep the content from jumping when it arrives.
 */
#include "pages/student/teacher/teacher_details_loading.h"

#include "constants/app_state.h"
#include "pages/student/teacher/see_all_courses_loading.h"
#include "utils/translation.h"
#include "widgets/app_loading.h"
#include "widgets/kit_support.h"
#include "widgets/my_divider.h"
#include "widgets/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QLabel* fixedLabel(const QString& text, double size, int weight, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAccessibleName(text);
    label->setFont(theme::font(size, weight));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::darkGrey)));
    return label;
}

// Pairs a block for the unknown number with its real caption below, in the place where the loaded
// page has one two-line label.
QWidget* counter(const QString& key, double w, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new AppLoading(w / 10, w / 20, 8, {}, box), 0, Qt::AlignHCenter);
    auto* label = fixedLabel(Translation::translate(key), w / 28, QFont::Normal, box);
    label->setAlignment(Qt::AlignHCenter);
    column->addWidget(label);
    return box;
}

} // namespace

TeacherDetailsLoading::TeacherDetailsLoading(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("TeacherDetailsLoading"));
    setAccessibleName(QStringLiteral("Loading"));
    const double w = kitW();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* page = new QWidget(scroll);
    auto* layout = new QVBoxLayout(page);
    const int side = px(w / 25);
    layout->setContentsMargins(side, px(w / 40), side, px(w / 20));
    layout->setSpacing(px(w / 60));

    auto* top = new QHBoxLayout();
    // The side is the photo's w / 5, and the third value is half of it, as for the photo's image.
    top->addWidget(new AppLoading(w / 5, w / 5, w / 10, {}, page));
    top->addStretch(1);
    top->addWidget(counter(QStringLiteral("Courses"), w, page));
    top->addStretch(1);
    top->addWidget(counter(QStringLiteral("Followers"), w, page));
    top->addStretch(1);
    layout->addLayout(top);

    layout->addWidget(new AppLoading(w / 2, w / 22, 8, {}, page));
    layout->addWidget(new AppLoading(w / 3, w / 28, 8, {}, page));
    // Spans the page between its side margins at w / 9, the height value given to the follow
    // button.
    layout->addWidget(new AppLoading(w - 2 * side, w / 9, 10, {}, page));
    layout->addWidget(new MyDivider(false, false, page));

    layout->addWidget(fixedLabel(Translation::translate(QStringLiteral("Bio :")), w / 26, QFont::Bold, page));
    for (int i = 0; i < 3; ++i)
        layout->addWidget(new AppLoading(w - 2 * side, w / 30, 6, {}, page));

    // Three sample rows, since the number of categories is not known yet; the image block has the
    // w / 8 side of a real category image.
    for (int i = 0; i < 3; ++i) {
        auto* row = new QHBoxLayout();
        row->addWidget(new AppLoading(w / 8, w / 8, 10, {}, page));
        auto* texts = new QVBoxLayout();
        texts->addWidget(new AppLoading(w / 2.5, w / 28, 6, {}, page));
        texts->addWidget(new AppLoading(w / 6, w / 32, 6, {}, page));
        row->addLayout(texts);
        row->addStretch(1);
        layout->addLayout(row);
    }

    layout->addWidget(new MyDivider(false, false, page));
    layout->addWidget(fixedLabel(QStringLiteral("Courses"), w / 22, QFont::Bold, page));
    // Follows the page's two arrangements: one row of three blocks on a large screen, otherwise a
    // single column of three.
    if (isLargeScreen) {
        auto* flow = new QGridLayout();
        for (int i = 0; i < 3; ++i)
            flow->addWidget(new AppLoading(w / 3.6, w / 3, 20, {}, page), 0, i, Qt::AlignHCenter);
        layout->addLayout(flow);
    } else {
        layout->addWidget(new SeeAllCoursesLoading(3, page), 0, Qt::AlignHCenter);
    }
    // Keeps the blocks at the top when the viewport is taller than they are.
    layout->addStretch(1);
    scroll->setWidget(page);
    outer->addWidget(scroll);
}
