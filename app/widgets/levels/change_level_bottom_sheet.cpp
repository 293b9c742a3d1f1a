#include "widgets/levels/change_level_bottom_sheet.h"

ChangeLevelBottomSheet::ChangeLevelBottomSheet(Levels level, QWidget* parent)
    : QFrame(parent)
    , m_level(level) {
    setObjectName(QStringLiteral("ChangeLevelBottomSheet"));
}

ChangeLevelBottomSheet::~ChangeLevelBottomSheet() = default;
