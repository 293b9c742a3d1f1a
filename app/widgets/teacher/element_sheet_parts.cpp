/*
 * Supplies the building blocks of the lecture element sheets, from the words and limits of each
 * kind to the queueing of a chosen file. The widgets share one controller: the file area is
 * rebuilt when the file fields it reads change, and the name fields and share box are linked to
 * their properties in both directions. A chosen file goes through checkFile(), and enqueue() later
 * copies the controller's file data into an upload record. The lambdas hold the controller by
 * shared pointer, so it lives as long as the widgets linked to it.
 */
#include "widgets/teacher/element_sheet_parts.h"

#include "Controller/teacherController/manager_inner_element_lecture_controller.h"
#include "Controller/teacherController/upload_worker.h"
#include "engine/async/detach.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"
#include "widgets/view_helpers.h"

#include <QCheckBox>

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

namespace element_sheet {

namespace {

// Looks the key up at each call, so the result follows the language in force at that moment.
QString translated(const char* key) {
    return Translation::translate(QString::fromUtf8(key));
}

QLabel* wrappedText(const QString& value, double size, int weight, const QColor& colour, QWidget* parent) {
    QLabel* label = card_parts::text(value, size, weight, colour, parent);
    label->setAccessibleName(value);
    label->setWordWrap(true);
    return label;
}

// One way to choose a file: its icon over its label; null `tap` shows it disabled.
TapFrame* tile(const char* key, const char* icon, const char* objectName, std::function<void()> tap,
               QWidget* parent) {
    const double w = kitW();
    auto* frame = new TapFrame(parent);
    frame->setObjectName(QString::fromLatin1(objectName));
    // The label serves as visible text and as the accessible name of both the frame and the text.
    const QString label = translated(key);
    frame->setAccessibleName(label);
    frame->setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(w / 80));
    const int side = px(w / 10);
    column->addWidget(card_parts::picture(QString::fromLatin1(icon), {side, side}, QString(), frame), 0,
                      Qt::AlignHCenter);
    QLabel* text = card_parts::text(label, w / 32, QFont::Normal, theme::darkGrey, frame);
    text->setAccessibleName(label);
    text->setAlignment(Qt::AlignHCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    // The frame is the context object of the connection, so the action is dropped together with
    // the tile. An empty function is tested for here and never connected, since calling one would
    // throw.
    if (tap)
        QObject::connect(frame, &TapFrame::tapped, frame, std::move(tap));
    else
        frame->setEnabled(false);
    return frame;
}

} // namespace

// Each call builds a new Kind, so callers hold their own copy and a later language change does not
// alter the hints inside it.
std::optional<Kind> kindOf(int number) {
    // The hints are texts of the current language, made at each call.
    switch (number) {
    case 1:
        // The values follow the order of Kind's members: number, check word, server type, title
        // key, upload key, the two hints and the two label keys. Moving a member in the struct
        // would silently shift the strings, as most are of the same type.
        return Kind{1,
                    QStringLiteral("video"),
                    QStringLiteral("Video"),
                    QStringLiteral("Video"),
                    QStringLiteral("  Video"),
                    translated("Max Size ") + QStringLiteral("2 Gb"),
                    QStringLiteral("MOV.MP4.MPEG.MPG.AVI"),
                    QStringLiteral("Name Video"),
                    QStringLiteral("Arabic Video Name")};
    case 2:
        // The check word, the server type and the title key differ here: "note", "Note" and
        // "Notes". They are not interchangeable, because enqueue() and checkFile() use the first.
        return Kind{2,
                    QStringLiteral("note"),
                    QStringLiteral("Note"),
                    QStringLiteral("Notes"),
                    QStringLiteral("  Notes"),
                    translated("Max Size ") + QStringLiteral("100 Mb"),
                    QStringLiteral("PDF"),
                    QStringLiteral("Name Note"),
                    QStringLiteral("Arabic Note Name")};
    case 3:
        // Unlike the other two kinds, the amount and the list of extensions are translated here as
        // well.
        return Kind{3,
                    QStringLiteral("file"),
                    QStringLiteral("OtherFile"),
                    QStringLiteral("Other File"),
                    QStringLiteral("  File"),
                    translated("Max Size ") + translated("2 Gb"),
                    translated("(jpg,png,zip,doc,xls,xlsx,ppt,pptx,docx,jpeg,bmp,gif)"),
                    QStringLiteral("Name File"),
                    QStringLiteral("Arabic File Name ")};
    default:
        return std::nullopt;
    }
}

std::shared_ptr<ManagerInnerElementLectureController> elementController() {
    return engine::registry().find<ManagerInnerElementLectureController>(); // the page's binding registers it
}

QWidget* heading(const QString& text, QWidget* parent) {
    QLabel* label = card_parts::text(text, kitW() / 20, QFont::Bold, theme::darkGrey, parent);
    label->setObjectName(QStringLiteral("elementSheetTitle"));
    label->setAccessibleName(text);
    return label;
}

// Being checkable makes QAbstractButton flip the state on a click or the space key, so this class
// only has to paint. Strong focus lets both Tab and a click reach the switch.
ToggleSwitch::ToggleSwitch(const QString& accessibleName, QWidget* parent)
    : QAbstractButton(parent) {
    setCheckable(true);
    setAccessibleName(accessibleName);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

// Twice as wide as high, which leaves the knob room to move from one end to the other.
QSize ToggleSwitch::sizeHint() const {
    const int height = px(kitW() / 16);
    return {height * 2, height};
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of 1 keeps the focus outline inside the widget: its pen of 1.5 reaches 0.75 beyond
    // the track.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    // Half the height as radius makes both ends of the track full half circles.
    const qreal radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? theme::deleteRed : theme::shimmerBase);
    painter.drawRoundedRect(track, radius, radius);
    // The knob leaves 2 free above and below. A widget of 40 by 20 has a track of 38 by 18
    // starting at 1, so the knob is 14 wide and sits at x 3 on the left or at 39 - 14 - 2 = 23 on
    // the right.
    const qreal knob = track.height() - 4;
    // The comparison mirrors the switch for right-to-left layouts: the knob is at the right when
    // checked in left-to-right or unchecked in right-to-left.
    const bool atEnd = isChecked() != (layoutDirection() == Qt::RightToLeft);
    const qreal x = atEnd ? track.right() - knob - 2 : track.left() + 2;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    // Drawn last, so that the outline lies over the track and the knob.
    if (hasFocus()) {
        painter.setPen(QPen(theme::primary, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track, radius, radius);
    }
}

DashedBox::DashedBox(QWidget* parent)
    : TapFrame(parent) {}

void DashedBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(theme::subtleGrey, 1.2, Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The inset of 1 leaves room for the outer half of the 1.2 pen, which the widget's edge would
    // otherwise cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
}

QWidget* fileArea(const Kind& kind, std::shared_ptr<ManagerInnerElementLectureController> controller,
                  std::function<bool()> showFile, FileAreaActions actions, QWidget* parent) {
    auto* area = new QWidget(parent);
    area->setObjectName(QStringLiteral("fileArea"));
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    const double w = kitW();
    // This flag and the upload text are worked out once, so the rebuild lambda below copies them
    // and does not depend on the caller's Kind staying alive.
    const bool isNote = kind.number == 2;
    const QString upload = translated("Upload") + Translation::translate(kind.uploadKey);
    // The rebuild is put off because a tap on the chosen file changes the controller from inside
    // the very box that is about to be replaced. Everything is captured by copy, since the lambda
    // runs again long after this function has returned.
    engine::rebuildLater(area, [=](QWidget* box) {
        // What showFile() reads and the file name are the values the area follows. They are read
        // before the untracked block on purpose; a property read only inside it would not cause a
        // rebuild.
        const bool file = showFile();
        const QString name = controller->fileName.value();
        // Making the widgets may read other properties, and those must not become reasons to
        // rebuild the area.
        engine::untracked([&] {
            auto* dashed = new DashedBox(box);
            dashed->setCursor(Qt::PointingHandCursor);
            auto* inner = new QVBoxLayout(dashed);
            const int inset = px(w / 30);
            inner->setContentsMargins(inset, inset, inset, inset);
            inner->setSpacing(px(w / 40));
            if (file) {
                dashed->setObjectName(QStringLiteral("chosenFile"));
                dashed->setAccessibleName(Translation::translate(QStringLiteral("Remove %1")).arg(name));
                auto* row = new QHBoxLayout;
                // The name takes the spare width and is shortened when too long, so the delete
                // picture keeps its size; the accessible name still holds the whole name.
                auto* shown = new ElidedLabel(name, dashed);
                shown->setObjectName(QStringLiteral("chosenFileName"));
                shown->setAccessibleName(name);
                shown->setFont(theme::font(w / 28));
                row->addWidget(shown, 1);
                const int side = px(w / 16);
                row->addWidget(card_parts::picture(QStringLiteral("assets/images/deletefile.svg"),
                                                   {side, side}, QString(), dashed));
                inner->addLayout(row);
                // The whole box reacts to the tap, not just the delete picture. The connection
                // goes away with the box at the next rebuild.
                QObject::connect(dashed, &TapFrame::tapped, dashed,
                                 [controller] { controller->removeFile(); });
            } else {
                auto* row = new QHBoxLayout;
                // Equal stretches on both sides keep the picture and its label in the middle.
                row->addStretch(1);
                const int side = px(w / 14);
                row->addWidget(card_parts::picture(QStringLiteral("assets/images/attach.svg"), {side, side},
                                                   QString(), dashed));
                QLabel* label = card_parts::text(upload, w / 26, QFont::DemiBold, theme::darkGrey, dashed);
                label->setAccessibleName(upload);
                row->addWidget(label);
                row->addStretch(1);
                inner->addLayout(row);
                if (isNote) {
                    dashed->setObjectName(QStringLiteral("uploadBox"));
                    dashed->setAccessibleName(upload);
                    // The caller must set uploadBox for a note: it is connected as given, whereas
                    // tile() turns an empty action into a disabled tile.
                    QObject::connect(dashed, &TapFrame::tapped, dashed, actions.uploadBox);
                } else {
                    // The box itself has no action: the tiles under it choose the file.
                    dashed->setObjectName(QStringLiteral("uploadArea"));
                    // Undoes the pointing hand set above and takes the box out of the Tab order,
                    // so only the tiles look and act like buttons.
                    dashed->setCursor(Qt::ArrowCursor);
                    dashed->setFocusPolicy(Qt::NoFocus);
                    auto* tiles = new QHBoxLayout;
                    tiles->setSpacing(px(w / 30));
                    tiles->addWidget(tile("Other Files", "assets/images/otherfiles.svg", "otherFilesTile",
                                          actions.otherFiles, dashed));
                    tiles->addWidget(tile("Gallery", "assets/images/gallaryicon.svg", "galleryTile",
                                          actions.gallery, dashed));
                    // The null action makes this tile permanently disabled; it is shown but cannot
                    // be tapped.
                    tiles->addWidget(tile("Link", "assets/images/linkicon.svg", "linkTile", nullptr, dashed));
                    inner->addLayout(tiles);
                }
            }
            box->layout()->addWidget(dashed);
        });
    });
    return area;
}

QWidget* hints(const Kind& kind, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("fileHints"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const double w = kitW();
    // Each at its own end of the row, whatever the language of its text.
    QLabel* size = card_parts::text(kind.sizeHint, w / 34, QFont::Normal, theme::subtleGrey, row);
    size->setObjectName(QStringLiteral("sizeHint"));
    size->setAccessibleName(kind.sizeHint);
    layout->addWidget(size);
    layout->addStretch(1);
    QLabel* extensions = card_parts::text(kind.extensionHint, w / 34, QFont::Normal, theme::subtleGrey, row);
    extensions->setObjectName(QStringLiteral("extensionHint"));
    extensions->setAccessibleName(kind.extensionHint);
    // Every kind the check takes is named, on the row's one line: a long list gets smaller type.
    const int room = px(w * 0.85) - QFontMetrics(size->font()).horizontalAdvance(kind.sizeHint) - px(w / 20);
    const int needed = QFontMetrics(extensions->font()).horizontalAdvance(kind.extensionHint);
    // A room of zero or less would give a useless type size, so the font is then left alone. When
    // both tests pass, needed is above zero and the division below is valid.
    if (needed > room && room > 0) {
        QFont smaller = extensions->font();
        // Scales the type by room over needed, multiplying first so that integer division loses
        // little: 15 pixels with room 200 and needed 250 give 15 * 200 / 250 = 12. The lower bound
        // of 1 is there because Qt takes only pixel sizes above zero.
        smaller.setPixelSize(std::max(1, smaller.pixelSize() * room / needed));
        extensions->setFont(smaller);
    }
    layout->addWidget(extensions);
    return row;
}

// The two properties are kept by address in lambdas that hold only the controller, so they must
// live at least as long as it does, as its own members do.
QLineEdit* nameField(const QString& label, QProperty<QString>& text, QProperty<bool>& focused,
                     std::shared_ptr<ManagerInnerElementLectureController> controller, QVBoxLayout* column,
                     QWidget* parent) {
    const double w = kitW();
    QLabel* caption = wrappedText(label, w / 30, QFont::DemiBold, theme::darkGrey, parent);
    caption->setObjectName(QStringLiteral("nameCaption"));
    column->addWidget(caption);
    auto* field = new QLineEdit(parent);
    field->setAccessibleName(label);
    field->setPlaceholderText(label);
    field->setFont(theme::font(w / 28));
    field->setMinimumHeight(px(kitH() / 20));
    field->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #E0E0E0; border-radius: 10px;"
                                        " padding: 0 10px; }"
                                        "QLineEdit:focus { border-color: %1; }")
                             .arg(theme::css(theme::primary)));
    // The text is set before the signal is connected, so filling the field at opening leaves
    // `focused` as it was.
    field->setText(text.value());
    QProperty<QString>* held = &text;
    // The flag says whether the field has text, not whether it has the keyboard focus: typing "A"
    // raises it and clearing the field lowers it. A text set by the program counts too, since
    // textChanged fires for both.
    QProperty<bool>* typed = &focused;
    // The controller outlives the field: both links hold it.
    QObject::connect(field, &QLineEdit::textChanged, field, [controller, held, typed](const QString& now) {
        *held = now;
        *typed = !now.isEmpty();
    });
    QPointer<QLineEdit> shown = field;
    // Carries changes made elsewhere into the field. The comparison ends the circle of field to
    // property to field, and it also keeps the cursor in place while typing, because setText()
    // moves it to the end.
    engine::watch(field, [controller, held, shown] {
        const QString value = held->value();
        if (shown && shown->text() != value)
            shown->setText(value);
    });
    column->addWidget(field);
    return field;
}

QAbstractButton* canShareBox(std::shared_ptr<ManagerInnerElementLectureController> controller,
                             QWidget* parent) {
    auto* box = new QCheckBox(translated("Can Share"), parent);
    box->setObjectName(QStringLiteral("canShare"));
    box->setAccessibleName(box->text());
    box->setFont(theme::font(kitW() / 28));
    // The box and the gap scale with the kit width; a tick of 15 gives a gap of 7 by integer
    // division. The second argument fills both width and height, which keeps the indicator square.
    const int tick = px(kitW() / 26);
    box->setStyleSheet(
        QStringLiteral("QCheckBox { spacing: %1px; } QCheckBox::indicator { width: %2px; height: %2px; }")
            .arg(tick / 2)
            .arg(tick));
    // Set before toggled is connected, so showing the current state does not write it back.
    box->setChecked(controller->isChecked.value());
    QObject::connect(box, &QCheckBox::toggled, box, [controller](bool on) { controller->isChecked = on; });
    QPointer<QCheckBox> shown = box;
    // Follows changes made outside the box; setChecked() is called only on a real difference, so
    // the two links do not chase each other.
    engine::watch(box, [controller, shown] {
        const bool on = controller->isChecked.value();
        if (shown && shown->isChecked() != on)
            shown->setChecked(on);
    });
    return box;
}

QAbstractButton* mainButton(const QString& text, const QColor& ground, QWidget* parent) {
    return kitButton(text, ground, Qt::white, ground, kitH() / 16, kitW() / 24, 10, QFont::Bold, parent);
}

bool checkFile(const Kind& kind, ManagerInnerElementLectureController& controller, const QString& path,
               bool& saving) {
    // Must come first: an empty message after a failed size check is taken to mean an unreadable
    // file, and an old message left here would hide that case.
    controller.errorMessage.clear();
    // The extension comes from the path alone, so a file of the wrong type is refused before its
    // size is looked at.
    if (!controller.checkExt(kind.word, extensionOf(path))) {
        showCustomSnackBar(controller.errorMessage);
        return false;
    }
    if (!controller.checkSize(kind.word, QFileInfo(path))) {
        // Only this case lowers `saving`. A refusal with a message of its own leaves the flag as
        // it was.
        if (controller.errorMessage.isEmpty()) {
            saving = false;
            showCustomSnackBar(translated("The file cannot be read"));
        } else {
            showCustomSnackBar(controller.errorMessage);
        }
        return false;
    }
    return true;
}

// The size, path and share flag are read from the controller at this moment, while the ids and
// names come from the entry. Call it while the controller still holds the chosen file.
void enqueue(const Kind& kind, const ManagerInnerElementLectureController& controller,
             const QueueEntry& entry) {
    models::UploadFileModel record;
    record.funType = entry.funType;
    record.id = entry.id;
    record.classId = entry.classId;
    record.size = controller.fileSize;
    record.nameEn = entry.nameEn;
    record.nameAr = entry.nameAr;
    record.path = controller.filePath.value();
    // This is the lower-case check word, such as "video"; the record's type is a separate value
    // that the caller gives in the entry.
    record.fileNameToSend = kind.word;
    // The record carries the flag as text, "1" for shared and "0" for not.
    record.canShare = controller.isChecked.value() ? QStringLiteral("1") : QStringLiteral("0");
    record.type = entry.type;
    engine::registry().find<UploadWorker>()->enqueue(std::move(record));
}

} // namespace element_sheet
