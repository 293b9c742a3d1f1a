#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class CourseTeacherController;
class ManagerInnerElementLectureController;
class QAbstractButton;
class QLineEdit;
namespace element_sheet {
struct Kind;
}

// The sheet in which a teacher edits one element of a lecture: its names, a note's share flag and,
// optionally, a replacement file. Without a new file Save renames the element on the server; a
// replacement file is tested and queued for upload. Opening it clears the element manager it shares
// with the other element sheets and fills it from the element.
class updateFileBottomSheet : public QWidget {
    Q_OBJECT

public:
    // `elementKind` 1 video, 2 note, 3 other file.
    updateFileBottomSheet(int elementKind, qint64 lectureId, qint64 elementId, QWidget* parent = nullptr);
    ~updateFileBottomSheet() override;

    void save();

    QAbstractButton* saveButton() const { return m_save; }
    QLineEdit* englishName() const { return m_english; }
    QLineEdit* arabicName() const { return m_arabic; }
    // Null unless the sheet is a note's.
    QAbstractButton* canShare() const { return m_canShare; }
    QString currentFileUrl() const { return m_currentFileUrl; }

private:
    void fillFromElement();
    void buildForm(const element_sheet::Kind& kind);

    int m_kind;
    qint64 m_lectureId;
    qint64 m_elementId;
    std::shared_ptr<CourseTeacherController> m_course;
    std::shared_ptr<ManagerInnerElementLectureController> m_controller;
    // A replacement file is being tested: a second tap queues nothing.
    bool m_saving = false;
    // The replacement came through the "Other Files" tile, whose files are refused.
    bool m_fromOtherFiles = false;
    QString m_currentFileUrl;
    QAbstractButton* m_save = nullptr;
    QLineEdit* m_english = nullptr;
    QLineEdit* m_arabic = nullptr;
    QAbstractButton* m_canShare = nullptr;
};
