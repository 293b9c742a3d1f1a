#include "widgets/levels/level_three_widget.h"

LevelThreeWidget::LevelThreeWidget(QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("LevelThreeWidget"));
}

LevelThreeWidget::~LevelThreeWidget() = default;
