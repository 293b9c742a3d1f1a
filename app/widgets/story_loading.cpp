/*
 * Lays out a single strip of five square placeholders, rounded by half their side into circles and
 * sized as a fraction of the kit width.
 */
#include "widgets/story_loading.h"

#include "constants/app_state.h"
#include "widgets/home_strip.h"
#include "widgets/kit_support.h"

#include <QVBoxLayout>

StoryLoading::StoryLoading(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("StoryLoading"));
    setAccessibleName(QStringLiteral("Loading"));
    const double side = kitW() / (isLargeScreen ? 9.5 : 5.5);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, px(8), 0, px(8));
    layout->addWidget(placeholderStrip(5, side, side, side / 2, px(8), this));
}
