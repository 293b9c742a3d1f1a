#include "pages/student/notifications/notifications_loading.h"

#include "constants/app_state.h"
#include "widgets/app_loading.h"
#include "widgets/kit_support.h"

#include <QScrollArea>
#include <QVBoxLayout>

NotificationsLoading::NotificationsLoading(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("NotificationsLoading"));
    setAccessibleName(QStringLiteral("Loading"));
    const double w = kitW();
    const double h = kitH();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Seven bars of an eighth of the window are taller than the room under the app bar: they scroll
    // rather than being pressed over one another.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget(scroll);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 7; ++i)
        layout->addWidget(
            new AppLoading(w / 1.1, h / 8, isLargeScreen ? 40 : 20, QMargins(0, 4, 0, 4), column), 0,
            Qt::AlignHCenter);
    layout->addStretch(1);
    scroll->setWidget(column);
    outer->addWidget(scroll);
}
