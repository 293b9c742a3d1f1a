#include "pages/student/notifications/notifications_loading.h"

#include "constants/app_state.h"
#include "widgets/app_loading.h"
#include "widgets/kit_support.h"

#include <QVBoxLayout>

NotificationsLoading::NotificationsLoading(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("NotificationsLoading"));
    setAccessibleName(QStringLiteral("Loading"));
    const double w = kitW();
    const double h = kitH();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 7; ++i)
        layout->addWidget(new AppLoading(w / 1.1, h / 8, isLargeScreen ? 40 : 20, QMargins(0, 4, 0, 4), this),
                          0, Qt::AlignHCenter);
    layout->addStretch(1);
}
