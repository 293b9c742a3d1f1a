#pragma once

#include "widgets/cards/teacher_item_settings_request.h"

#include <QWidget>

#include <memory>

class CourseTeacherController;
class SettingWidget;

// The sheet of actions on one item of the teacher's course tree: Edit, the visibility switch
// (neither for an active class nor on the current-courses page) and Delete. Opening it sets the
// controller's isVisible to the item's visibility; the switch's label names the action a tap takes
// and follows isVisible.
class SettingBottomSheet : public QWidget {
    Q_OBJECT

public:
    explicit SettingBottomSheet(TeacherItemSettingsRequest request, QWidget* parent = nullptr);
    ~SettingBottomSheet() override;

    SettingWidget* editEntry() const { return m_edit; }
    // Null when the sheet has no visibility switch.
    SettingWidget* visibilityEntry() const;
    SettingWidget* deleteEntry() const { return m_delete; }

private:
    void editAction();

    TeacherItemSettingsRequest m_request;
    std::shared_ptr<CourseTeacherController> m_course;
    SettingWidget* m_edit = nullptr;
    QWidget* m_visibility = nullptr;
    SettingWidget* m_delete = nullptr;
};
