#include "widgets/delete_conformation.h"

#include "engine/navigation/navigator.h"
#include "utils/translation.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>

DeleteConformation::DeleteConformation(std::function<void()> deleteAction, QWidget* parent)
    : QWidget(parent) {
    const double w = kitW();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* sheet = new SheetFrame(30, px(w / 20), this);
    outer->addWidget(sheet);
    auto* layout = static_cast<QVBoxLayout*>(sheet->layout());

    auto* title = new QLabel(Translation::translate(QStringLiteral("Delete")), sheet);
    title->setAccessibleName(title->text());
    title->setFont(theme::font(w / 20, QFont::Bold));
    title->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::darkGrey)));
    layout->addWidget(title);
    layout->addSpacing(px(w / 30));

    m_delete = kitButton(Translation::translate(QStringLiteral("Delete")), theme::deleteRed, Qt::white, {},
                         w / 8, w / 24, 10, QFont::Normal, sheet);
    layout->addWidget(m_delete);
    layout->addSpacing(px(w / 40));
    m_cancel = kitButton(Translation::translate(QStringLiteral("cancel")), Qt::white, theme::deleteRed,
                         theme::deleteRed, w / 8, w / 24, 10, QFont::Normal, sheet);
    layout->addWidget(m_cancel);

    connect(m_delete, &QAbstractButton::clicked, this, [this, action = std::move(deleteAction)] {
        const auto run = action;
        if (run)
            run(); // not awaited: the sheet closes while the deletion runs
        closeSheet(this);
    });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { closeSheet(this); });
}
