/*
 * Builds a confirmation sheet from shared frame and button helpers, then wires its two buttons.
 * Both paths end in closeSheet, and only the confirm path calls the action given at construction.
 */
#include "widgets/delete_conformation.h"

#include "engine/navigation/navigator.h"
#include "utils/translation.h"
#include "widgets/confirm_sheet.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QVBoxLayout>

DeleteConformation::DeleteConformation(std::function<void()> deleteAction, QWidget* parent)
    : QWidget(parent) {
    const double w = kitW();
    QVBoxLayout* layout =
        confirmSheetFrame(this, Translation::translate(QStringLiteral("Delete")), w / 20, w / 30);
    const ConfirmButtons buttons =
        addConfirmButtons(layout, Translation::translate(QStringLiteral("Delete")), theme::deleteRed,
                          Translation::translate(QStringLiteral("cancel")), theme::deleteRed);
    m_delete = buttons.confirm;
    m_cancel = buttons.dismiss;

    connect(m_delete, &QAbstractButton::clicked, this, [this, action = std::move(deleteAction)] {
        // The local copy keeps the callable and its captures alive until the call returns, even if
        // the connection owning this lambda goes meanwhile. An empty action is skipped, since
        // calling an empty std::function throws.
        const auto run = action;
        if (run)
            run(); // not awaited: the sheet closes while the deletion runs
        closeSheet(this);
    });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { closeSheet(this); });
}
