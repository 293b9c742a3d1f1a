/*
 * Runs the sheet that adds an element to a lecture: a form and a live-streaming confirmation share
 * one frame, and the controller's confirmLive flag decides which of them shows. The form works on
 * the controller's values, so save() reads names, file and live mode from there. A live video goes
 * from save() to the confirmation and on to startLive(); other elements have their file checked
 * and are put in the queue. Watches on the controller's values keep the visible parts in step, so
 * handlers change a value instead of showing or hiding widgets.
 */
#include "widgets/teacher/attach_bottom_sheet.h"

#include "Controller/teacherController/manager_inner_element_lecture_controller.h"
#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/observable/observable.h"
#include "utils/translation.h"
#include "utils/validator.h"
#include "widgets/cards/card_parts.h"
#include "widgets/kit_support.h"
#include "widgets/teacher/element_sheet_parts.h"
#include "widgets/theme.h"
#include "widgets/view_helpers.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRandomGenerator>
#include <QVBoxLayout>

namespace {

QString translated(const char* key) {
    return Translation::translate(QString::fromUtf8(key));
}

} // namespace

AttachBottomSheet::AttachBottomSheet(int elementKind, qint64 lectureId, QWidget* parent)
    : QWidget(parent)
    , m_kind(elementKind)
    , m_lectureId(lectureId)
    , m_controller(element_sheet::elementController()) {
    setObjectName(QStringLiteral("AttachBottomSheet"));
    setLayoutDirection(kitDirection());
    // An unknown kind falls back to kind 1, and m_kind takes the number really used. save() relies
    // on this when it looks the kind up again and dereferences it without a test.
    const element_sheet::Kind kind = element_sheet::kindOf(elementKind).value_or(*element_sheet::kindOf(1));
    m_kind = kind.number;
    // Every sheet starts empty: no name, file, size, switch or tick of another element; only the
    // names of this sheet's last opening, when a refused file closed it, come back.
    m_controller->resetForm();
    m_controller->restoreNames(m_kind, 0);

    SheetFrame* sheet = fillWithSheet(this, 30, px(kitW() / 20));
    // The cast holds as long as the sheet's layout is a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(sheet->layout());
    m_form = new QWidget(sheet);
    m_form->setObjectName(QStringLiteral("elementForm"));
    column->addWidget(m_form);
    m_confirm = new QWidget(sheet);
    m_confirm->setObjectName(QStringLiteral("confirmStreamingBackDrop"));
    column->addWidget(m_confirm);
    buildForm(kind);
    buildConfirmation();

    const auto controller = m_controller;
    QPointer<QWidget> form = m_form;
    QPointer<QWidget> confirm = m_confirm;
    engine::watch(this, [controller, form, confirm] {
        // Read outside untracked() so that a change of the flag runs this again; values read while
        // setVisible() does its work do not become dependencies.
        const bool confirming = controller->confirmLive.value();
        engine::untracked([&] {
            if (form)
                form->setVisible(!confirming);
            if (confirm)
                confirm->setVisible(confirming);
        });
    });
}

AttachBottomSheet::~AttachBottomSheet() {
    // Left to the base class, the children would go after this class's members. The file tiles'
    // handlers capture `this` and write m_fromOtherFiles, so they are deleted while it still
    // exists.
    engine::deleteChildren(this);
}

// Builds the form for one kind: number 1 adds the live switch and number 2 the sharing box, while
// the file area, the two names and the buttons are built for any kind.
void AttachBottomSheet::buildForm(const element_sheet::Kind& kind) {
    const double w = kitW();
    auto* column = new QVBoxLayout(m_form);
    column->setContentsMargins(0, px(w / 40), 0, 0);
    column->setSpacing(px(w / 40));
    const auto controller = m_controller;
    const bool video = kind.number == 1;
    const bool note = kind.number == 2;

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(element_sheet::heading(Translation::translate(kind.titleKey), m_form));
    titleRow->addStretch(1);
    if (video) {
        const QString liveText = translated("Live streaming");
        QLabel* liveLabel = card_parts::text(liveText, w / 30, QFont::DemiBold, theme::darkGrey, m_form);
        liveLabel->setAccessibleName(liveText);
        titleRow->addWidget(liveLabel);
        auto* live = new element_sheet::ToggleSwitch(liveText, m_form);
        live->setObjectName(QStringLiteral("liveSwitch"));
        live->setChecked(controller->liveMode.value());
        // The handler only writes the value; the watch at the end of this method reacts to it.
        connect(live, &QAbstractButton::toggled, live, [controller](bool on) { controller->liveMode = on; });
        m_live = live;
        titleRow->addWidget(live);
    }
    column->addLayout(titleRow);

    // The file area and its hints; a live video needs no file.
    auto* files = new QWidget(m_form);
    files->setObjectName(QStringLiteral("fileBlock"));
    auto* filesColumn = new QVBoxLayout(files);
    filesColumn->setContentsMargins(0, 0, 0, 0);
    filesColumn->setSpacing(px(w / 60));
    // The tiles live in the sheet: `this` outlives them.
    element_sheet::FileAreaActions actions;
    // Each tile notes in m_fromOtherFiles where the file is to come from before the picking
    // starts. save() reads the note later and does not queue a file from this tile.
    actions.otherFiles = [this, controller] {
        m_fromOtherFiles = true;
        engine::detach(controller.get(), controller->uploadIntro());
    };
    if (video)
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
    // A file is shown only when it is attached and has a name; either one alone is not enough.
    const auto showFile = [controller] {
        return controller->attach.value() && !controller->fileName.value().isEmpty();
    };
    filesColumn->addWidget(element_sheet::fileArea(kind, controller, showFile, actions, files));
    filesColumn->addWidget(element_sheet::hints(kind, files));
    column->addWidget(files);

    m_english = element_sheet::nameField(Translation::translate(kind.englishLabelKey),
                                         controller->elementNameEnController, controller->isFocusedName,
                                         controller, column, m_form);
    m_english->setObjectName(QStringLiteral("englishName"));
    m_arabic = element_sheet::nameField(Translation::translate(kind.arabicLabelKey),
                                        controller->elementNameArController, controller->isFocusedArabicName,
                                        controller, column, m_form);
    m_arabic->setObjectName(QStringLiteral("arabicName"));
    // Arabic reads from the right, whatever the direction of the sheet.
    m_arabic->setLayoutDirection(Qt::RightToLeft);
    if (note) {
        m_canShare = element_sheet::canShareBox(controller, m_form);
        column->addWidget(m_canShare, 0, Qt::AlignLeading);
    }

    column->addSpacing(px(w / 40));
    m_save = element_sheet::mainButton(translated("Save"), theme::darkBlue, m_form);
    m_save->setObjectName(QStringLiteral("saveElement"));
    connect(m_save, &QAbstractButton::clicked, this, &AttachBottomSheet::save);
    column->addWidget(m_save);
    // Start and Save lead to the same slot. save() tells the cases apart by the live mode, which
    // also decides which of the two buttons is visible.
    m_start = element_sheet::mainButton(translated("Start"), theme::deleteRed, m_form);
    m_start->setObjectName(QStringLiteral("startLive"));
    connect(m_start, &QAbstractButton::clicked, this, &AttachBottomSheet::save);
    column->addWidget(m_start);

    QPointer<QWidget> block = files;
    QPointer<QAbstractButton> save = m_save;
    QPointer<QAbstractButton> start = m_start;
    QPointer<QAbstractButton> liveSwitch = m_live;
    engine::watch(m_form, [controller, video, block, save, start, liveSwitch] {
        // For kinds other than video the && stops before liveMode is read, so the file block and
        // Save stay visible whatever its value.
        const bool live = video && controller->liveMode.value();
        engine::untracked([&] {
            if (block)
                block->setVisible(!live);
            if (save)
                save->setVisible(!live);
            if (start)
                start->setVisible(live);
            // Covers a liveMode changed from elsewhere. The comparison skips a switch that already
            // agrees, as it does after the user's own click.
            if (liveSwitch && liveSwitch->isChecked() != live)
                liveSwitch->setChecked(live);
        });
    });
}

void AttachBottomSheet::buildConfirmation() {
    const double w = kitW();
    auto* column = new QVBoxLayout(m_confirm);
    column->setContentsMargins(0, px(w / 40), 0, px(w / 40));
    column->setSpacing(px(w / 30));
    column->addWidget(element_sheet::heading(translated("Live streaming"), m_confirm), 0, Qt::AlignHCenter);
    const QString question = translated("Are you sure you want to start live streaming ?");
    QLabel* text = card_parts::text(question, w / 26, QFont::Normal, theme::darkGrey, m_confirm);
    text->setObjectName(QStringLiteral("confirmLiveText"));
    text->setAccessibleName(question);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignHCenter);
    column->addWidget(text);
    const double height = kitH() / 16;
    m_ok = kitButton(translated("OK"), theme::deleteRed, Qt::white, theme::deleteRed, height, w / 24, 10,
                     QFont::Bold, m_confirm);
    m_ok->setObjectName(QStringLiteral("confirmLiveOk"));
    connect(m_ok, &QAbstractButton::clicked, this, &AttachBottomSheet::startLive);
    column->addWidget(m_ok);
    m_cancel = kitButton(translated("Cancel"), Qt::white, theme::deleteRed, theme::deleteRed, height, w / 24,
                         10, QFont::Bold, m_confirm);
    m_cancel->setObjectName(QStringLiteral("confirmLiveCancel"));
    const auto controller = m_controller;
    // Lowering the flag brings the form back through the watch. The form was hidden, not rebuilt,
    // so its fields are still there.
    connect(m_cancel, &QAbstractButton::clicked, this, [controller] { controller->confirmLive = false; });
    column->addWidget(m_cancel);
    // Hidden from the start, so that it does not stand beside the form before the watch has run.
    m_confirm->hide();
}

// The order of the checks matters: a save under way ends the call, then a name is required, then
// live mode branches off, and only after that is a file asked for, since a live video needs none.
void AttachBottomSheet::save() {
    // A random number from 0 to 9999999, as text, that becomes the id of the queued entry.
    const QString id = QString::number(QRandomGenerator::global()->bounded(10000000));
    if (m_saving)
        return;
    const std::optional<element_sheet::Kind> kind = element_sheet::kindOf(m_kind);
    ManagerInnerElementLectureController& controller = *m_controller;
    const QString en = controller.elementNameEnController.value();
    const QString ar = controller.elementNameArController.value();
    // One name in either language is enough; the message for two blanks uses the English label.
    if (en.isEmpty() && ar.isEmpty()) {
        showCustomSnackBar(Validator::validateValue(Translation::translate(kind->englishLabelKey), QString())
                               .value_or(QString()));
        return;
    }
    if (m_kind == 1 && controller.liveMode.value()) {
        controller.confirmLive = true;
        return;
    }
    const QString path = controller.filePath.value();
    if (path.isEmpty()) {
        showCustomSnackBar(kind->word + QStringLiteral(" is required "));
        return;
    }
    // Raised before the check, which gets the latch by reference and can lower it again so that
    // the user may retry.
    m_saving = true;
    if (!element_sheet::checkFile(*kind, controller, path, m_saving)) {
        // A refusal closed the sheet (an unreadable file lowered the latch and left it open).
        if (m_saving)
            controller.keepNames(m_kind, 0);
        return;
    }
    if (m_fromOtherFiles) {
        // Nothing of "Other Files" is queued: the lecture page says so on its next build.
        controller.keepNames(m_kind, 0);
        uploadTooLargePending = true;
        closeSheet(this);
        return;
    }
    element_sheet::QueueEntry entry;
    entry.funType = QStringLiteral("create");
    entry.id = id;
    entry.classId = m_lectureId;
    // A blank name takes the other one: with only the Arabic "X" given, both fields hold "X".
    entry.nameEn = en.isEmpty() ? ar : en;
    entry.nameAr = ar.isEmpty() ? en : ar;
    entry.type = kind->word;
    element_sheet::enqueue(*kind, controller, entry);
    closeSheet(this);
}

void AttachBottomSheet::startLive() {
    // One creation, however often OK is pressed.
    if (m_liveStarted)
        return;
    m_liveStarted = true;
    const QString en = m_controller->elementNameEnController.value();
    const QString ar = m_controller->elementNameArController.value();
    const auto controller = m_controller;
    closeSheet(this);
    // Arabic goes in first, then English, each replaced by the other when blank. save() raises the
    // confirmation only with at least one name present, so there is one to fall back on.
    engine::detach(controller.get(),
                   controller->createLiveVideo(m_lectureId, ar.isEmpty() ? en : ar, en.isEmpty() ? ar : en));
}
