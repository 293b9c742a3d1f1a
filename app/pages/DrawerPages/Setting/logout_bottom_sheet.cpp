/*
 * Asks before signing out: the confirm button starts the controller's logOut() as a detached task
 * and does not close the sheet itself, while the other button closes the sheet and leaves the
 * session as it is.
 */
#include "pages/DrawerPages/Setting/logout_bottom_sheet.h"

#include "Controller/my_drawer_controller.h"
#include "engine/async/detach.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/confirm_sheet.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QVBoxLayout>

LogoutBottomSheet::LogoutBottomSheet(QWidget* parent)
    : QWidget(parent)
    , m_drawer(engine::registry().find<MyDrawerController>()) {
    setObjectName(QStringLiteral("LogoutBottomSheet"));
    setLayoutDirection(kitDirection());
    const double w = kitW();
    QVBoxLayout* column =
        confirmSheetFrame(this, Translation::translate(QStringLiteral("Logout")), w / 20, w / 40);
    addConfirmText(column, Translation::translate(QStringLiteral("Are You Sure You Want To Log Out")),
                   w / 28);
    // Both buttons come from the shared helper in the same colour, so the object names given below
    // are what tells them apart in a lookup.
    const ConfirmButtons buttons =
        addConfirmButtons(column, Translation::translate(QStringLiteral("OK")), theme::deleteRed,
                          Translation::translate(QStringLiteral("Dismmiss")), theme::deleteRed);
    m_ok = buttons.confirm;
    m_ok->setObjectName(QStringLiteral("logoutOk"));
    m_dismiss = buttons.dismiss;
    m_dismiss->setObjectName(QStringLiteral("logoutDismiss"));
    // The controller outlives the sheet, which the start page removes.
    connect(m_ok, &QAbstractButton::clicked, this,
            [drawer = m_drawer] { engine::detach(drawer.get(), drawer->logOut()); });
    // This handler needs the sheet, so it captures this; with the sheet as context, the connection
    // ends when the sheet is destroyed.
    connect(m_dismiss, &QAbstractButton::clicked, this, [this] { closeSheet(this); });
}
