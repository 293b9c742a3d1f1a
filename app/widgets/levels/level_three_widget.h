#pragma once

#include <QFrame>

// The strip of third-level category chips of the chosen second level.
class LevelThreeWidget : public QFrame {
    Q_OBJECT

public:
    explicit LevelThreeWidget(QWidget* parent = nullptr);
    ~LevelThreeWidget() override;
};
