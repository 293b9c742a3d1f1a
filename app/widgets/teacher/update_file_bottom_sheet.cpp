/*
 * Edits one stored element of a lecture. The constructor fills the element controller from the
 * lecture elements held by the course controller, then builds the form over it; save() reads the
 * names, file name and path back from that controller, not from the widgets. If no new file was
 * picked, the change is sent at once; otherwise the file is checked and put in the upload queue,
 * and the sheet closes. The widget itself keeps the element's identity, its stored url, the way
 * the last file was picked and a latch against a second save.
 */
#include "widgets/teacher/update_file_bottom_sheet.h"

#include "Controller/teacherController/course_teacher_controller.h"
#include "Controller/teacherController/manager_inner_element_lecture_controller.h"
#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/observable/observable.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "utils/validator.h"
#include "widgets/kit_support.h"
#include "widgets/teacher/element_sheet_parts.h"
#include "widgets/theme.h"
#include "widgets/view_helpers.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QString translated(const char* key) {
    return Translation::translate(QString::fromUtf8(key));
}

// The kind's word in the edit sheet's labels: "Video", "Note" or the translation of "File".
QString labelWord(int kind) {
    switch (kind) {
    case 1:
        return QStringLiteral("Video");
    case 2:
        return QStringLiteral("Note");
    default:
        return translated("File");
    }
}

// Validates an empty value on purpose, to get the validator's own message for a missing field.
QString required(const QString& label) {
    return Validator::validateValue(label, QString()).value_or(QString());
}

// The result points into the given list, so it must not outlive it; fillFromElement holds a local
// copy of the lecture for that reason. A missing list and an unknown id both give null.
template <typename Element> const Element* findIn(const std::optional<QList<Element>>& elements, qint64 id) {
    if (elements)
        for (const Element& element : *elements)
            if (element.id == id)
                return &element;
    return nullptr;
}

} // namespace

// CourseTeacherController must be registered before the sheet is made, as fillFromElement uses it
// during construction.
updateFileBottomSheet::updateFileBottomSheet(int elementKind, qint64 lectureId, qint64 elementId,
                                             QWidget* parent)
    : QWidget(parent)
    , m_kind(elementKind)
    , m_lectureId(lectureId)
    , m_elementId(elementId)
    , m_course(engine::registry().find<CourseTeacherController>())
    , m_controller(element_sheet::elementController()) {
    setObjectName(QStringLiteral("updateFileBottomSheet"));
    setLayoutDirection(kitDirection());
    // A number that kindOf does not know becomes kind 1. Writing the result back to m_kind keeps
    // the element search, the form and save() on one kind, and save() relies on it when it
    // dereferences kindOf(m_kind) unchecked.
    const element_sheet::Kind kind = element_sheet::kindOf(elementKind).value_or(*element_sheet::kindOf(1));
    m_kind = kind.number;
    // Nothing of another element stays: the fields are cleared, then filled from this one.
    m_controller->resetForm();
    // Has to run before restoreNames, or the stored names would overwrite the ones the teacher had
    // typed. The form comes last, since its fields are made from the controller's values.
    fillFromElement();
    // What was typed before a refused replacement closed this element's sheet.
    m_controller->restoreNames(m_kind, m_elementId);
    buildForm(kind);
}

updateFileBottomSheet::~updateFileBottomSheet() {
    // Left to QWidget's destructor, the children would go after m_controller and the other
    // members; here they go while those still exist.
    engine::deleteChildren(this);
}

// If the element is not in the lecture, the names and the file name stay as resetForm left them.
void updateFileBottomSheet::fillFromElement() {
    ManagerInnerElementLectureController& controller = *m_controller;
    // Read by the file area through showFile, so the form starts in its attached state although no
    // file has been picked yet.
    controller.attach = true;
    const auto lecture = m_course->lectureElements.value();
    const auto fill = [&](const models::Name& name, const std::optional<QString>& url) {
        controller.elementNameEnController = name.en.value_or(QString());
        controller.elementNameArController = name.ar.value_or(QString());
        m_currentFileUrl = url.value_or(QString());
        // Keeps what follows the last slash: "files/7/intro.mp4" gives "intro.mp4", and a url
        // without a slash is kept whole. An empty url gives an empty name, which save() refuses
        // unless a file is picked.
        controller.fileName = m_currentFileUrl.section(u'/', -1);
    };
    switch (m_kind) {
    case 1:
        if (const auto* video = findIn(lecture.videos, m_elementId))
            fill(video->name, video->url);
        break;
    case 2:
        if (const auto* note = findIn(lecture.notes, m_elementId)) {
            fill(note->name, note->url);
            // A missing share flag counts as not shared.
            controller.isChecked = note->canShare.value_or(0) != 0;
        }
        break;
    default:
        if (const auto* other = findIn(lecture.others, m_elementId))
            fill(other->name, other->url);
        break;
    }
}

void updateFileBottomSheet::buildForm(const element_sheet::Kind& kind) {
    const double w = kitW();
    SheetFrame* sheet = fillWithSheet(this, 30, px(w / 20));
    auto* column = static_cast<QVBoxLayout*>(sheet->layout());
    column->setSpacing(px(w / 40));
    column->addSpacing(px(w / 40));
    const auto controller = m_controller;
    const QString title = kind.number == 3 ? translated("Other File") : kind.titleKey;
    column->addWidget(element_sheet::heading(title, sheet), 0, Qt::AlignLeading);

    // The tiles live in the sheet: `this` outlives them.
    element_sheet::FileAreaActions actions;
    // Each action notes how the file is being picked before it starts the operation, because
    // save() treats a replacement from other files differently. The captured controller pointer
    // keeps the controller alive for the callback.
    actions.otherFiles = [this, controller] {
        m_fromOtherFiles = true;
        engine::detach(controller.get(), controller->uploadIntro());
    };
    if (kind.number == 1)
        actions.gallery = [this, controller] {
            m_fromOtherFiles = false;
            engine::detach(controller.get(), controller->uploadIntroFromGallary());
        };
    else
        actions.gallery = [this, controller] {
            m_fromOtherFiles = false;
            engine::detach(controller.get(), controller->uploadOtherFromGallary());
        };
    actions.uploadBox = [this, controller] {
        m_fromOtherFiles = false;
        engine::detach(controller.get(), controller->pickFile());
    };
    const auto showFile = [controller] { return controller->attach.value(); };
    column->addWidget(element_sheet::fileArea(kind, controller, showFile, actions, sheet));
    column->addWidget(element_sheet::hints(kind, sheet));

    // For a note, with the keys left untranslated, the labels read "Note Name" and "Arabic Name
    // Note".
    const QString word = labelWord(kind.number);
    m_english = element_sheet::nameField(word + translated(" Name"), controller->elementNameEnController,
                                         controller->isFocusedName, controller, column, sheet);
    m_english->setObjectName(QStringLiteral("englishName"));
    m_arabic = element_sheet::nameField(translated("Arabic ") + translated("Name") + QLatin1Char(' ') + word,
                                        controller->elementNameArController, controller->isFocusedArabicName,
                                        controller, column, sheet);
    m_arabic->setObjectName(QStringLiteral("arabicName"));
    if (kind.number == 2) {
        m_canShare = element_sheet::canShareBox(controller, sheet);
        column->addWidget(m_canShare, 0, Qt::AlignLeading);
    }
    column->addSpacing(px(w / 40));
    m_save = element_sheet::mainButton(translated("Save"), theme::darkBlue, sheet);
    m_save->setObjectName(QStringLiteral("saveElement"));
    connect(m_save, &QAbstractButton::clicked, this, &updateFileBottomSheet::save);
    column->addWidget(m_save);
}

// The names are checked first, English before Arabic, then the file name. The first one that is
// empty shows its message and leaves the sheet open with nothing sent.
void updateFileBottomSheet::save() {
    // Raised only when a new file is being saved, so a second tap cannot queue the same file
    // twice.
    if (m_saving)
        return;
    const std::optional<element_sheet::Kind> kind = element_sheet::kindOf(m_kind);
    ManagerInnerElementLectureController& controller = *m_controller;
    const QString en = controller.elementNameEnController.value();
    const QString ar = controller.elementNameArController.value();
    if (en.isEmpty()) {
        showCustomSnackBar(required(Translation::translate(kind->englishLabelKey)));
        return;
    }
    if (ar.isEmpty()) {
        showCustomSnackBar(required(Translation::translate(kind->arabicLabelKey)));
        return;
    }
    if (controller.fileName.value().isEmpty()) {
        showCustomSnackBar(required(kind->typeWord));
        return;
    }
    // fillFromElement sets fileName but not filePath, so an empty path means that no replacement
    // was picked.
    const QString path = controller.filePath.value();
    if (path.isEmpty()) {
        // The stored file stays: only the names (and a note's share flag) change.
        engine::detach(m_controller.get(),
                       m_controller->updateElement(kind->typeWord, m_elementId, m_currentFileUrl));
        return;
    }
    // Has to be up before checkFile, which takes it by reference: after a false result, its value
    // tells a refusal from an unreadable file.
    m_saving = true;
    if (!element_sheet::checkFile(*kind, controller, path, m_saving)) {
        // A refusal closed the sheet (an unreadable file lowered the latch and left it open).
        if (m_saving)
            controller.keepNames(m_kind, m_elementId);
        return;
    }
    // The names are kept under the kind and the element's id, the same pair the constructor hands
    // to restoreNames, so reopening this element brings them back.
    if (m_fromOtherFiles) {
        // Refused as the add sheet refuses it: nothing queued, the lecture page says so.
        controller.keepNames(m_kind, m_elementId);
        uploadTooLargePending = true;
        closeSheet(this);
        return;
    }
    element_sheet::QueueEntry entry;
    // Marks the entry as a change to an existing element, and the id below says which one; classId
    // carries the lecture.
    entry.funType = QStringLiteral("update");
    entry.id = QString::number(m_elementId);
    entry.classId = m_lectureId;
    entry.nameEn = en;
    entry.nameAr = ar;
    entry.type = kind->number == 3 ? kind->typeWord : kind->word;
    element_sheet::enqueue(*kind, controller, entry);
    // Comes last because closing the sheet can take this widget with it; the entry has been queued
    // by then.
    closeSheet(this);
}
