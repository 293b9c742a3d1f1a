/*
 * Builds the form with which a teacher sends a notification to chosen groups. The page starts
 * loading the lists and keeps a body under the app bar that shows the load state first and the
 * form afterwards. Ticks, chosen recipients, title, text and the last failure all live in the
 * shared controller: the widgets watch it and write their changes back to it. Send goes through
 * only when both text fields pass their checks.
 */
#include "pages/teacher/notification_center.h"

#include "Controller/teacherController/notification_teacher_controller.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "pages/teacher/subCourse/teacher_form_fields.h"
#include "utils/translation.h"
#include "utils/validator.h"
#include "widgets/cards/card_parts.h"
#include "widgets/cus_appbar.h"
#include "widgets/failure_view.h"
#include "widgets/kit_support.h"
#include "widgets/loader.h"
#include "widgets/multi_select_sheet.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using notification_center::Group;
using notification_center::Recipient;
using teacher_form::Field;

namespace {

QString tr_(const char* key) {
    return Translation::translate(QString::fromLatin1(key));
}

struct GroupTexts {
    // Joined with a suffix and never translated: "Course" gives "CourseGroupBox" for the check box
    // and "CoursePicker" for the button. The other two are translation keys.
    const char* name; // object names
    const char* label;
    const char* placeholder;
};

// Student leaves the switch for the last return, so each path returns a value. There is no default
// case, which lets a compiler warn when a new group is left out.
GroupTexts textsOf(Group group) {
    switch (group) {
    case Group::Course:
        return {"Course", "Course", "Course Name"};
    case Group::SubCourse:
        return {"SubCourse", "Sub-Course", "SubCourse Name"};
    case Group::Lecture:
        return {"Lecture", "lectures", "Lecture Name"};
    case Group::Student:
        break;
    }
    return {"Student", "students", "Student Name"};
}

} // namespace

NotificationCenter::NotificationCenter(QWidget* parent)
    : QWidget(parent)
    , m_controller(engine::registry().find<NotificationTeacherController>()) {
    setObjectName(QStringLiteral("NotificationCenter"));
    setAccessibleName(tr_("Not.Center"));
    setLayoutDirection(kitDirection());
    card_parts::fill(this, theme::background);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(
        new CusAppbar(QStringLiteral("Not.Center"), CusAppbar::Options{.fromHomeTeacher = true}, this));
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("notificationCenterBody"));
    layout->addWidget(body, 1);
    load();
    // The rebuild is deferred because the retry action sits inside the body and may itself cause
    // the change that replaces it.
    engine::rebuildLater(body, [this](QWidget* container) { build(container); });
}

// Members are destroyed before QWidget's destructor deletes the children, so without this call the
// form's watchers would still exist when m_controller has let go of the controller.
NotificationCenter::~NotificationCenter() {
    engine::deleteChildren(this); // the links go before the controller they read
}

void NotificationCenter::load() {
    engine::detach(m_controller.get(), m_controller->getNotificationsList());
}

void NotificationCenter::build(QWidget* body) {
    auto* layout = qobject_cast<QVBoxLayout*>(body->layout());
    // This read is what ties the body to the load: when the state changes, the body is built
    // again.
    const engine::LoadState state = m_controller->listsLoad.state.value();
    // A true result means the loader or the failure has taken the body, so the form must not be
    // added. The first callback is the retry and runs the same load again.
    if (showLoadState(
            layout, state, QStringLiteral("notificationCenter"), [this] { load(); },
            [](QWidget* parent) { return static_cast<QWidget*>(new Loader(parent)); }))
        return;
    // The form reads ticks, names and texts while it is built. Tracked here, those reads would
    // make a tick or a keystroke replace the whole form under the user's hands; instead each
    // widget watches its own values.
    engine::untracked([&] { buildForm(body, layout); });
}

void NotificationCenter::buildForm(QWidget* body, QVBoxLayout* layout) {
    // The widgets' callbacks keep this bare reference. It stays valid for them because the
    // destructor deletes them while m_controller still holds the controller.
    NotificationTeacherController& c = *m_controller;
    QVBoxLayout* column = teacher_form::formColumn(body, layout);
    QWidget* form = column->parentWidget();
    const double w = kitW();

    auto* heading = new QLabel(tr_("Target group"), form);
    heading->setObjectName(QStringLiteral("targetGroupHeading"));
    heading->setAccessibleName(heading->text());
    heading->setFont(theme::font(w / 24, QFont::Bold));
    column->addWidget(heading);

    for (Group group : notification_center::groups) {
        const GroupTexts texts = textsOf(group);
        auto* box = new QCheckBox(tr_(texts.label), form);
        box->setObjectName(QLatin1String(texts.name) + QStringLiteral("GroupBox"));
        box->setAccessibleName(box->text());
        box->setFont(theme::font(w / 28));
        engine::watch(box, [box, &c, group] { box->setChecked(c.checked(group).value()); });
        // Qt emits clicked for a user's action but not for setChecked(), so the watcher above can
        // update the box without writing the value back in a loop.
        connect(box, &QAbstractButton::clicked, this, [&c, group](bool on) { c.setChecked(group, on); });
        column->addWidget(box);
    }

    // The sheet's callbacks share ownership of the controller, so they don't depend on the page
    // still being there when the user saves.
    const std::shared_ptr<NotificationTeacherController> controller = m_controller;
    for (Group group : notification_center::groups) {
        const GroupTexts texts = textsOf(group);
        auto* picker = new QPushButton(form);
        picker->setObjectName(QLatin1String(texts.name) + QStringLiteral("Picker"));
        picker->setFont(theme::font(w / 28));
        picker->setMinimumHeight(px(w / 10));
        picker->setStyleSheet(
            QStringLiteral("QPushButton { text-align: left; padding: 0 10px; background: white;"
                           " border: 1px solid #E0E0E0; border-radius: 8px; color: #333534; }"
                           "QPushButton:focus { border: 2px solid %1; }")
                .arg(theme::css(theme::primary)));
        // Each group has its picker from the start, and ticking the group only makes it visible.
        // With the placeholder "Course Name" and the summary "Algebra" the accessible name is
        // "Course Name: Algebra"; with no summary it is the placeholder alone.
        engine::watch(picker, [picker, &c, group, texts] {
            const QString summary = c.names(group).value();
            const QString placeholder = tr_(texts.placeholder);
            picker->setText(notification_center::pickerText(summary, placeholder));
            picker->setToolTip(summary);
            picker->setAccessibleName(summary.isEmpty() ? placeholder
                                                        : placeholder + QStringLiteral(": ") + summary);
            picker->setVisible(c.checked(group).value());
        });
        connect(picker, &QAbstractButton::clicked, this, [controller, group, texts] {
            const QList<Recipient> offered =
                notification_center::recipientsOf(controller->notificationTeacher.value(), group);
            const QList<qint64> chosen = controller->ids(group).value();
            QStringList labels;
            QList<int> ticked;
            // The sheet works with positions, the controller with ids. The size of labels before
            // the append is the position of the current recipient: with ids 7, 9 and 12 offered
            // and 12 chosen, ticked is [2]. A chosen id that is no longer offered gets no tick,
            // and so isn't among those saved.
            for (const Recipient& recipient : offered) {
                if (chosen.contains(recipient.id))
                    ticked.append(int(labels.size()));
                labels.append(recipient.name);
            }
            // Everything is captured by value, since the locals of this click handler are gone
            // once it returns.
            engine::detach(controller.get(), engine::navigator().showBottomSheet([=] {
                return new MultiSelectSheet(tr_(texts.placeholder), labels, ticked, tr_("Save"),
                                            [controller, group, offered](QList<int> picked) {
                                                // Positions turn back into recipients through the
                                                // same list the labels came from, so a reload while
                                                // the sheet is open can't shift them: [0, 2] of the
                                                // example above gives 7 and 12. Each position must
                                                // lie within that list.
                                                QList<Recipient> kept;
                                                for (int at : picked)
                                                    kept.append(offered.at(at));
                                                controller->choose(group, kept);
                                            });
            }));
        });
        column->addWidget(picker);
    }

    auto* title = new Field(QStringLiteral("notificationTitleField"), c.titleController, Field::Text, form);
    // The space at the end belongs to the translation key; the check below uses the same key.
    title->setLabel(tr_("Title "));
    title->setCheck([&c] { return Validator::validateValue(tr_("Title "), c.titleController.value()); });
    column->addWidget(title);
    auto* text = new Field(QStringLiteral("notificationBodyField"), c.bodyController, Field::Text, form);
    text->setLabel(tr_("Body "));
    text->setCheck([&c] { return Validator::validateValue(tr_("Body "), c.bodyController.value()); });
    column->addWidget(text);

    auto* failure = new QLabel(form);
    failure->setObjectName(QStringLiteral("notificationSendFailure"));
    failure->setWordWrap(true);
    failure->setFont(theme::font(w / 30));
    card_parts::setTextColour(failure, theme::error);
    // The label takes up room only while there is a failure to tell.
    engine::watch(failure, [failure, &c] {
        const QString why = Translation::translate(c.sendFailure.value());
        failure->setText(why);
        failure->setAccessibleName(why);
        failure->setVisible(!why.isEmpty());
    });
    column->addWidget(failure);

    auto* send = kitButton(tr_("Send"), theme::darkBlue, Qt::white, theme::darkBlue, kitH() / 16, w / 24,
                           px(w / 40), QFont::Bold, form);
    send->setObjectName(QStringLiteral("sendButton"));
    send->setAccessibleName(send->text());
    connect(send, &QAbstractButton::clicked, this, [this, title, text] {
        // Both checks run before either result is tested. Joined in one condition with &&, a bad
        // title would keep the text field from being checked.
        const bool titled = title->check();
        const bool written = text->check();
        if (!titled || !written) {
            teacher_form::showFirstError({title, text});
            return;
        }
        engine::detach(m_controller.get(), m_controller->createnotifications());
    });
    column->addSpacing(px(w / 30));
    column->addWidget(send);
    column->addStretch();
    teacher_form::followChecks(form, {title, text});
}
