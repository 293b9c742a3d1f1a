#pragma once

#include "widgets/tap_frame.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class QLabel;

// One entry of the item settings sheet and of the lecture's element-kind chooser: its icon, then its
// label, in a framed row. A tap does what the entry stands for, on the registered
// CourseTeacherController; the entries start the operations and do not wait for them.
class SettingWidget : public TapFrame {
    Q_OBJECT

public:
    enum class Entry {
        Edit,       // the item's form, or an element's edit sheet or the quiz editor
        Visibility, // the server flips the item's visibility
        Delete,     // after the delete confirmation
        Kind,       // the chooser's add-element entry of `elementKind`
    };

    struct Options {
        QString entryLabel; // already translated
        QString entryIcon;
        std::optional<int> elementKind; // 1 video, 2 note, 3 other file, 4 quiz
        std::optional<qint64> lectureId;
        std::optional<qint64> itemId;
        QString itemType;
        std::optional<bool> isCurrentCourse; // the Delete entry's
        std::function<void()> editAction;    // the Edit entry's
    };

    SettingWidget(Entry entry, Options options, QWidget* parent = nullptr);

    // In place of the entry's own tap (the chooser's quiz entry opens the quiz editor).
    void setOwnTap(std::function<void()> tap);

    Entry entry() const { return m_entry; }
    const Options& options() const { return m_options; }
    QLabel* label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tap();
    void edit();
    void confirmDelete();

    Entry m_entry;
    Options m_options;
    std::function<void()> m_ownTap;
    QLabel* m_label;
};
