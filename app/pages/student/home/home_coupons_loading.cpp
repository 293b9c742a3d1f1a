/*
 * Shows a single AppLoading placeholder in a column without margins, sized once from kitW(): a
 * width of 970 gives a height of 100.
 */
#include "pages/student/home/home_coupons_loading.h"

#include "widgets/app_loading.h"
#include "widgets/kit_support.h"

#include <QVBoxLayout>

HomeCouponsLoading::HomeCouponsLoading(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("HomeCouponsLoading"));
    setAccessibleName(QStringLiteral("Loading"));
    const double w = kitW();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppLoading(w, w / 9.7, 0.0, {}, this));
}
