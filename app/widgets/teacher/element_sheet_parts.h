#pragma once

#include "utils/upload_value.h"
#include "widgets/tap_frame.h"

#include <QAbstractButton>
#include <QProperty>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

class ManagerInnerElementLectureController;
class QLineEdit;
class QVBoxLayout;

// What the add and edit sheets of a lecture's elements share: the words and limits of each kind,
// the file area, the hints, the name fields and the queueing of a chosen file.
namespace element_sheet {

struct Kind {
    int number = 0;
    // The file checks' and the queue's word: "video", "note" or "file".
    QString word;
    // The server's type of an element: "Video", "Note" or "OtherFile".
    QString typeWord;
    QString titleKey;
    QString uploadKey;
    QString sizeHint;
    QString extensionHint;
    QString englishLabelKey;
    QString arabicLabelKey;
};

// Kinds 1 video, 2 note, 3 other file; null for any other number.
std::optional<Kind> kindOf(int number);

// The text after the last "." of the path's last segment (the whole segment without one), in lower case.
using ::extensionOf;

// The element manager the lecture page registered, or a new one registered here.
std::shared_ptr<ManagerInnerElementLectureController> elementController();

// The sheet's own title, in the kit's heading look.
QWidget* heading(const QString& text, QWidget* parent);

// A switch: a rounded track with a knob, checkable.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(const QString& accessibleName, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};

// A frame with a dashed rounded border; a tap runs tapped() when it has an action.
class DashedBox : public TapFrame {
    Q_OBJECT
public:
    explicit DashedBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

struct FileAreaActions {
    std::function<void()> otherFiles;
    std::function<void()> gallery;
    // The notes' upload box.
    std::function<void()> uploadBox;
};

// The chosen file's box (a tap removes it) or, without a file, the ways to choose one: the tiles
// of a video or other file, the upload box of a note. Follows the controller's file fields;
// `showFile` says whether the file box is shown.
QWidget* fileArea(const Kind& kind, std::shared_ptr<ManagerInnerElementLectureController> controller,
                  std::function<bool()> showFile, FileAreaActions actions, QWidget* parent);

// The kind's size hint at the start and extension hint at the end.
QWidget* hints(const Kind& kind, QWidget* parent);

// A labelled name field that writes into `text` (and `focused`) and follows it.
QLineEdit* nameField(const QString& label, QProperty<QString>& text, QProperty<bool>& focused,
                     std::shared_ptr<ManagerInnerElementLectureController> controller, QVBoxLayout* column,
                     QWidget* parent);

// The "Can Share" box of a note, bound to the controller's isChecked.
QAbstractButton* canShareBox(std::shared_ptr<ManagerInnerElementLectureController> controller,
                             QWidget* parent);

// The sheet's main button.
QAbstractButton* mainButton(const QString& text, const QColor& ground, QWidget* parent);

// Puts one entry of the chosen file into the upload queue.
struct QueueEntry {
    QString funType;
    QString id;
    qint64 classId = 0;
    QString nameEn;
    QString nameAr;
    QString type;
};
void enqueue(const Kind& kind, const ManagerInnerElementLectureController& controller,
             const QueueEntry& entry);
// The extension and then the size of the file at `path`, stopping at the first refusal (which has
// closed the sheet) with its message in a snack bar. A file that cannot be read says so and lowers
// `saving`, so the teacher may choose another. True when both pass.
bool checkFile(const Kind& kind, ManagerInnerElementLectureController& controller, const QString& path,
               bool& saving);

} // namespace element_sheet
