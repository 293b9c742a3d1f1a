/*
 * Builds a row of four placeholder pages, each given the full kitW(), and fixes its height at
 * kitW() / 2.6: at a width of 520 the row is 200 high.
 */
#include "pages/student/home/home_ads_loading.h"

#include "widgets/home_strip.h"
#include "widgets/kit_support.h"

#include <QVBoxLayout>

HomeAdsLoading::HomeAdsLoading(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("HomeAdsLoading"));
    setAccessibleName(QStringLiteral("Loading"));
    const double w = kitW();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* pages = placeholderStrip(4, w, w / 2.6, 15, 0, this);
    // One page at a time; the rest are reached by swiping.
    pages->setFixedHeight(qRound(w / 2.6));
    layout->addWidget(pages);
}
