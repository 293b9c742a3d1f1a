/*
 * Makes the round back button and places it in a header's grid, with the caller's hook run on each
 * click.
 */
#include "pages/student/CourseDetails/page_failure.h"

#include "constants/app_state.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>

QWidget* pageBackButton(const QString& name, std::function<void()> onBack, QWidget* parent) {
    const double w = kitW();
    // The side follows the window width: 1190 on a large screen gives 50, 414 on a small one gives
    // 40.
    const int side = px(isLargeScreen ? w / 23.8 : w / 10.35);
    auto* back = new IconButton(QStringLiteral("assets/images/course_back_button.svg"), {side, side},
                                Translation::translate(QStringLiteral("Back")), true, parent);
    back->setObjectName(name);
    QObject::connect(back, &QAbstractButton::clicked, back, [onBack] { card_parts::runHook(onBack); });
    return back;
}

void addHeaderBackButton(QGridLayout* grid, QWidget* ground, const QString& name,
                         std::function<void()> onBack) {
    const double w = kitW();
    // The margins sit on a wrapper, so the grid's other cells keep theirs. AlignLeading puts it on
    // the right in a right-to-left layout.
    auto* corner = new QWidget(ground);
    auto* cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(px(w / 25), px(w / 25), px(w / 25), 0);
    cornerLayout->addWidget(pageBackButton(name, std::move(onBack), corner));
    grid->addWidget(corner, 0, 0, Qt::AlignLeading | Qt::AlignTop);
}
