#pragma once

#include "Enums/levels.h"
#include "models/name_model.h"
#include "models/sections.h"
#include "widgets/levels/level_chip.h"

#include <QPropertyNotifier>
#include <QString>

#include <memory>

class HomeController;
class QLabel;

// One category of the level sheet: its picture above its name. A tap hands its level and position
// to the level filter and closes the sheet.
class ChangeLevelBox : public LevelChoice {
    Q_OBJECT

public:
    ChangeLevelBox(const models::sections::Sections& category, Levels level, int index,
                   QWidget* parent = nullptr);
    ChangeLevelBox(const models::sections::DCategory& category, Levels level, int index,
                   QWidget* parent = nullptr);
    ~ChangeLevelBox() override;

    Levels level() const { return m_level; }
    int index() const { return m_index; }

private:
    ChangeLevelBox(const models::Name& name, const QString& picture, Levels level, int index,
                   QWidget* parent);
    // Current while its position is the chosen index of its level.
    void follow();
    void choose();

    Levels m_level;
    int m_index;
    std::shared_ptr<HomeController> m_home;
    QLabel* m_name = nullptr;
    QPropertyNotifier m_notifier;
};
