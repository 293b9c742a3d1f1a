/*
 * Builds a sheet of two gender rows in the constructor and marks the one that matches the profile
 * controller's value at that moment. A tap writes the row's number to the controller, then closes
 * the sheet through the navigator with the same number as its result. The rows carry object names
 * built from their numbers, which is how they are found again later.
 */
#include "widgets/select_gender.h"

#include "Controller/profile_controller.h"
#include "engine/navigation/navigator.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SelectGender::SelectGender(QWidget* parent)
    : QWidget(parent)
    , m_controller(engine::registry().find<ProfileController>()) {
    setObjectName(QStringLiteral("SelectGender"));
    setLayoutDirection(kitDirection());
    const double w = kitW();
    const QString title = Translation::translate(QStringLiteral("Select Your Gender"));
    setAccessibleName(title);
    SheetFrame* frame = fillWithSheet(this, px(w / 20), px(w / 20));
    auto* column = static_cast<QVBoxLayout*>(frame->layout());
    column->setSpacing(px(w / 30));
    auto* heading = new QLabel(title, frame);
    heading->setAccessibleName(title);
    heading->setFont(theme::font(w / 22, QFont::Bold));
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    // Read once: a value other than 1 or 2 leaves both rows unmarked, and a later change of the
    // controller's gender does not move the mark.
    const int current = m_controller->gender.value();
    for (const auto& [gender, key] : {std::pair{1, "Male"}, std::pair{2, "Female"}}) {
        const QString text = Translation::translate(QLatin1String(key));
        auto* row = new QPushButton(
            (current == gender ? QStringLiteral("◉  ") : QStringLiteral("○  ")) + text, frame);
        row->setObjectName(QStringLiteral("gender%1").arg(gender));
        row->setAccessibleName(text);
        row->setCheckable(true);
        row->setChecked(current == gender);
        row->setFlat(true);
        row->setCursor(Qt::PointingHandCursor);
        row->setFont(theme::font(w / 24, current == gender ? QFont::Bold : QFont::Normal));
        row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; color: %1; }")
                               .arg(theme::css(current == gender ? theme::darkGrey : theme::subtleGrey)));
        // The lambda holds its own controller pointer and number, so it needs no member of the
        // sheet while back() closes it.
        connect(row, &QPushButton::clicked, this, [controller = m_controller, gender] {
            controller->gender = gender;
            engine::navigator().back(gender);
        });
        column->addWidget(row);
    }
    column->addStretch(1);
}

SelectGender::~SelectGender() = default;

// Searches by object name: row(2) looks for "gender2", and a number without a row, such as 0,
// gives null.
QAbstractButton* SelectGender::row(int gender) const {
    return findChild<QAbstractButton*>(QStringLiteral("gender%1").arg(gender));
}
