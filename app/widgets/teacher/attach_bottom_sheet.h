#pragma once

#include <QWidget>

#include <memory>

class ManagerInnerElementLectureController;
class QAbstractButton;
class QLineEdit;
namespace element_sheet {
struct Kind;
}

// The sheet in which a teacher adds a video, a note or another file to a lecture, or starts a live
// video: the names, one chosen file and, for a note, the share flag. Save tests the file and queues
// it for upload; a live video asks for a confirmation first. Opening it clears the element manager
// it shares with the other element sheets, so nothing of an earlier element shows, save the names
// typed in this sheet's last opening when a refused file closed it.
class AttachBottomSheet : public QWidget {
    Q_OBJECT

public:
    // `elementKind` 1 video, 2 note, 3 other file.
    AttachBottomSheet(int elementKind, qint64 lectureId, QWidget* parent = nullptr);
    ~AttachBottomSheet() override;

    void save();

    QWidget* form() const { return m_form; }
    QWidget* confirmStreamingBackDrop() const { return m_confirm; }
    // Null unless the sheet is a video's.
    QAbstractButton* liveSwitch() const { return m_live; }
    QAbstractButton* saveButton() const { return m_save; }
    QAbstractButton* startButton() const { return m_start; }
    QLineEdit* englishName() const { return m_english; }
    QLineEdit* arabicName() const { return m_arabic; }
    // Null unless the sheet is a note's.
    QAbstractButton* canShare() const { return m_canShare; }
    QAbstractButton* okButton() const { return m_ok; }
    QAbstractButton* cancelButton() const { return m_cancel; }

private:
    void buildForm(const element_sheet::Kind& kind);
    void buildConfirmation();
    void startLive();

    int m_kind;
    qint64 m_lectureId;
    std::shared_ptr<ManagerInnerElementLectureController> m_controller;
    // Save got past the name and file tests: a second tap queues nothing.
    bool m_saving = false;
    // The file came through the "Other Files" tile, whose files are refused.
    bool m_fromOtherFiles = false;
    bool m_liveStarted = false;
    QWidget* m_form = nullptr;
    QWidget* m_confirm = nullptr;
    QAbstractButton* m_live = nullptr;
    QAbstractButton* m_save = nullptr;
    QAbstractButton* m_start = nullptr;
    QLineEdit* m_english = nullptr;
    QLineEdit* m_arabic = nullptr;
    QAbstractButton* m_canShare = nullptr;
    QAbstractButton* m_ok = nullptr;
    QAbstractButton* m_cancel = nullptr;
};
