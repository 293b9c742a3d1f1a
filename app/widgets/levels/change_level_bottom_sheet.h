#pragma once

#include "Enums/levels.h"

#include <QFrame>

// The sheet of first- or second-level categories to choose from.
class ChangeLevelBottomSheet : public QFrame {
    Q_OBJECT

public:
    explicit ChangeLevelBottomSheet(Levels level, QWidget* parent = nullptr);
    ~ChangeLevelBottomSheet() override;

    Levels level() const { return m_level; }

private:
    Levels m_level;
};
