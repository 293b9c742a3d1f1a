#pragma once

#include "models/teacherModels/lectures.h"

#include <QList>
#include <QWidget>

class SettingWidget;

// The lecture page's chooser of what to add: videos, notes, quizzes and other files. The entries of
// a video, a note and an other file close the chooser and open the new-element sheet of that kind;
// the quiz entry opens the quiz editor over the open chooser.
class SettingLectureBottomSheet : public QWidget {
    Q_OBJECT

public:
    explicit SettingLectureBottomSheet(models::lectures::Lectures lecture, QWidget* parent = nullptr);

    // In the chooser's order: videos, notes, quiz, other file.
    const QList<SettingWidget*>& entries() const { return m_entries; }

private:
    models::lectures::Lectures m_lecture;
    QList<SettingWidget*> m_entries;
};
