/*
 * Draws a framed row of icon and label and turns its tap into an action. tap() runs the
 * replacement tap if one was set, and otherwise branches on the entry to edit(), confirmDelete(),
 * a visibility change or the new-element sheet. The controller is looked up in the registry at the
 * moment of use and its operations are detached, so no reply is awaited here. Closing the sheet
 * takes the entry with it, so values needed afterwards are copied out of the options first.
 */
#include "widgets/teacher/setting_widget.h"

#include "Controller/teacherController/course_teacher_controller.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/registry/registry.h"
#include "widgets/cards/card_parts.h"
#include "widgets/delete_conformation.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

namespace {

// Compared with itemType exactly, case included.
const QString videoType = QStringLiteral("Video");
const QString noteType = QStringLiteral("Note");
const QString otherFileType = QStringLiteral("OtherFile");
const QString quizType = QStringLiteral("Quizz");

// Tests the registration before find, so a missing controller ends in a warning and a null
// pointer. The callers check for null and then start nothing.
std::shared_ptr<CourseTeacherController> treeController() {
    engine::Registry& registry = engine::registry();
    if (!registry.isRegistered<CourseTeacherController>()) {
        qWarning().noquote() << "item settings: no course tree controller is registered";
        return nullptr;
    }
    return registry.find<CourseTeacherController>();
}

// Shows the delete confirmation; `onDelete` runs on its Delete button, before it closes.
void showConfirmation(std::function<void()> onDelete) {
    // The callback is moved into the factory because this function returns long before the Delete
    // button can be pressed.
    engine::detach(nullptr, engine::navigator().showBottomSheet([onDelete = std::move(onDelete)] {
        return new DeleteConformation(onDelete);
    })); // completes when the confirmation closes
}

} // namespace

SettingWidget::SettingWidget(Entry entry, Options options, QWidget* parent)
    : TapFrame(parent)
    , m_entry(entry)
    , m_options(std::move(options)) {
    setObjectName(QStringLiteral("settingEntry"));
    setAccessibleName(m_options.entryLabel);
    const double w = kitW();
    auto* row = new QHBoxLayout(this);
    const int inset = px(w / 30);
    row->setContentsMargins(inset, inset / 2, inset, inset / 2);
    row->setSpacing(px(w / 25));
    const int side = px(w / 14);
    QLabel* icon = card_parts::picture(m_options.entryIcon, {side, side}, QString(), this);
    icon->setObjectName(QStringLiteral("settingEntryIcon"));
    row->addWidget(icon);
    m_label = new QLabel(m_options.entryLabel, this);
    m_label->setObjectName(QStringLiteral("settingEntryLabel"));
    m_label->setAccessibleName(m_options.entryLabel);
    m_label->setFont(theme::font(w / 24, QFont::DemiBold));
    card_parts::setTextColour(m_label, entry == Entry::Delete ? theme::deleteRed : theme::darkGrey);
    row->addWidget(m_label, 1);
    setMinimumHeight(px(w / 7));
    connect(this, &TapFrame::tapped, this, &SettingWidget::tap);
}

void SettingWidget::setOwnTap(std::function<void()> tap) {
    m_ownTap = std::move(tap);
}

void SettingWidget::tap() {
    if (m_ownTap) {
        // Runs a copy, so the function stays alive even if it replaces m_ownTap or destroys this
        // entry while running.
        const std::function<void()> own = m_ownTap;
        own();
        return;
    }
    switch (m_entry) {
    case Entry::Edit:
        edit();
        return;
    case Entry::Visibility:
        // Needs both the controller and an item id. The sheet is not closed here, so its switch
        // can go on to show the new state.
        if (const auto tree = treeController(); tree && m_options.itemId)
            engine::detach(tree.get(), tree->changeStatus(*m_options.itemId, m_options.itemType));
        return;
    case Entry::Kind: {
        // Both values are taken before closeSheet, as m_options goes with the entry. Without a
        // kind the chooser closes and nothing opens.
        const std::optional<int> kind = m_options.elementKind;
        const qint64 lecture = m_options.lectureId.value_or(0);
        closeSheet(this);
        if (!kind)
            return;
        if (const auto& attach = kitPages().attachElementSheet)
            attach(*kind, lecture);
        else
            qInfo().noquote() << "no view for the new-element sheet";
        return;
    }
    case Entry::Delete:
        confirmDelete();
        return;
    }
}

void SettingWidget::edit() {
    // The sheet's own action: an item's form closes the sheet and opens it.
    if (const std::function<void()> action = m_options.editAction)
        action();
    const QString type = m_options.itemType;
    // An empty type counts as a file. A type outside the list, such as SubCourse, returns before
    // closeSheet and is left to editAction alone.
    const bool file = type == videoType || type == noteType || type == otherFileType || type.isEmpty();
    if (!file && type != quizType)
        return;
    // Read before the sheet closes: this entry goes with it.
    const int kind = m_options.elementKind.value_or(0);
    const qint64 lecture = m_options.lectureId.value_or(0);
    // Stays optional for the quiz editor, which gets an empty id when there is no item; the file
    // sheet gets 0 in that case.
    const std::optional<qint64> item = m_options.itemId;
    closeSheet(this);
    if (file) {
        if (const auto& update = kitPages().updateElementSheet)
            update(kind, lecture, item.value_or(0));
        else
            qInfo().noquote() << "no view for the edit-element sheet";
        return;
    }
    if (const auto& editor = kitPages().openQuizEditor)
        editor(item);
    else
        qInfo().noquote() << "no view for the quiz editor";
}

// The type decides what is closed and when. An active class keeps its sheet until Delete is
// pressed, a course, sub-course or quiz closes it before the confirmation opens, and other types
// leave it underneath. Without an item id no confirmation is shown.
void SettingWidget::confirmDelete() {
    if (!m_options.itemId)
        return;
    const qint64 id = *m_options.itemId;
    const QString type = m_options.itemType;
    const bool currentCourse = m_options.isCurrentCourse.value_or(false);
    if (type == CourseTeacherController::activeCourseType) {
        // Over the sheet; its Delete closes both.
        QPointer<SettingWidget> entry(this);
        // Holds a QPointer rather than `this`: it reads null if the entry is destroyed while the
        // confirmation is open, and closeSheet is then skipped.
        showConfirmation([id, entry] {
            if (const auto tree = treeController())
                engine::detach(tree.get(), tree->deleteActiveCourse(id));
            engine::navigator().back(); // the confirmation
            if (entry)
                closeSheet(entry);
        });
        return;
    }
    // Captures values and not `this`, because for some types the sheet is closed before the
    // confirmation even opens. The controller is looked up again when Delete is pressed.
    const auto remove = [currentCourse, id, type] {
        if (const auto tree = treeController())
            engine::detach(tree.get(), tree->deleteItem(currentCourse, id, type));
    };
    if (type == CourseTeacherController::courseType || type == CourseTeacherController::subCourseType ||
        type == quizType)
        closeSheet(this); // the sheet first, then the confirmation
    // Otherwise the sheet stays under the confirmation until the reply comes.
    showConfirmation(remove);
}

void SettingWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::shimmerBase, 1));
    painter.setBrush(Qt::white);
    // The half-pixel inset keeps the one-pixel border, which is centred on the path, inside the
    // widget; without it the outer half would be cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}
