/*
 * Takes the user through account deletion as a chain of sheets: a first question, then a final
 * confirmation or a refusal. The first sheet has the controller ask the server, and confirm()
 * later reads the check's state and canDelete to pick the next sheet, which opens on top. The
 * outcome is kept in the controller, so the sheets pass nothing to each other. The deletion is
 * started by the "Yes" button of the final sheet, while the refusal closes itself and the first
 * sheet through the navigator.
 */
#include "pages/DrawerPages/Setting/delete_account_bottom_sheet.h"

#include "Controller/my_drawer_controller.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "engine/observable/observable.h"
#include "engine/registry/registry.h"
#include "utils/translation.h"
#include "widgets/confirm_sheet.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The navigator receives a factory and not a finished widget, so Sheet must be constructible
// without arguments. The task is detached with no owner, so it is not tied to the sheet that
// opened the new one.
template <class Sheet> void openOver() {
    engine::detach(nullptr,
                   engine::navigator().showBottomSheet([] { return new Sheet; })); // ends when it closes
}

} // namespace

DeleteAccountBottomSheet::DeleteAccountBottomSheet(QWidget* parent)
    : QWidget(parent)
    , m_drawer(engine::registry().find<MyDrawerController>()) {
    setObjectName(QStringLiteral("DeleteAccountBottomSheet"));
    setLayoutDirection(kitDirection());
    const double w = kitW();
    QVBoxLayout* column =
        confirmSheetFrame(this, Translation::translate(QStringLiteral("Delete My account")), w / 20, w / 40);
    addConfirmText(
        column, Translation::translate(QStringLiteral("Are You Sure You Want delete your account")), w / 28);
    QWidget* sheet = column->parentWidget();
    m_failure = new QLabel(sheet);
    m_failure->setObjectName(QStringLiteral("deleteCheckError"));
    m_failure->setWordWrap(true);
    m_failure->setFont(theme::font(w / 30));
    m_failure->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::error)));
    column->addWidget(m_failure);
    m_retry = kitButton(Translation::translate(QStringLiteral("Retry")), Qt::white, theme::darkBlue,
                        theme::darkBlue, w / 11, w / 28, 10, QFont::Normal, sheet);
    m_retry->setObjectName(QStringLiteral("deleteCheckRetry"));
    column->addWidget(m_retry);
    column->addSpacing(px(w / 40));
    const ConfirmButtons buttons =
        addConfirmButtons(column, Translation::translate(QStringLiteral("OK")), theme::deleteRed,
                          Translation::translate(QStringLiteral("Dismiss")), theme::deleteRed);
    m_ok = buttons.confirm;
    m_ok->setObjectName(QStringLiteral("deleteOk"));
    m_dismiss = buttons.dismiss;
    m_dismiss->setObjectName(QStringLiteral("deleteDismiss"));
    // The button stays enabled while the check is running; confirm() is what drops a click that
    // comes too early.
    connect(m_ok, &QAbstractButton::clicked, this, [this] { confirm(); });
    connect(m_dismiss, &QAbstractButton::clicked, this, [this] { closeSheet(this); });
    // The handler holds its own shared pointer to the controller and starts the same check as the
    // one made on opening, so its result arrives through the same state and the watch below shows
    // it.
    connect(m_retry, &QAbstractButton::clicked, this,
            [drawer = m_drawer] { engine::detach(drawer.get(), drawer->checkIfAccountCanBeDelete()); });
    // Why the check failed, while it has.
    engine::watch(m_failure, [this] {
        // The failed state alone decides what shows. Any other state empties the text and hides
        // both the label and Retry, so they disappear as soon as a new check leaves the failed
        // state.
        const engine::LoadState state = m_drawer->deleteCheck.state.value();
        const QString why = state.isFailed() ? Translation::translate(state.failure) : QString();
        m_failure->setText(why);
        m_failure->setAccessibleName(why);
        m_failure->setVisible(state.isFailed());
        m_retry->setVisible(state.isFailed());
    });
    // Once the sheet is up, the server is asked.
    QTimer::singleShot(
        0, this, [drawer = m_drawer] { engine::detach(drawer.get(), drawer->checkIfAccountCanBeDelete()); });
}

// The watch on m_failure reads m_drawer and m_retry. Deleting the children here ends it while
// those members are still valid, which QWidget's destructor would be too late for.
DeleteAccountBottomSheet::~DeleteAccountBottomSheet() {
    engine::deleteChildren(this);
}

// The state is tested before canDelete, because the flag is an answer only once a check has
// loaded. Loaded with true opens the final confirmation, loaded with false opens the refusal, and
// loading or failed opens nothing. This sheet is left open beneath the new one.
void DeleteAccountBottomSheet::confirm() {
    const engine::LoadState state = m_drawer->deleteCheck.state.value();
    // Nothing before the answer, nor after a check that did not come through.
    if (!state.isLoaded())
        return;
    if (m_drawer->canDelete.value())
        openOver<DeleteAccountBottomSheetConf>();
    else
        openOver<CannotDeleteAccountBottomSheet>();
}

// This sheet registers no watch and its handlers read none of its members later, so it needs no
// destructor of its own, unlike the first sheet.
DeleteAccountBottomSheetConf::DeleteAccountBottomSheetConf(QWidget* parent)
    : QWidget(parent)
    , m_drawer(engine::registry().find<MyDrawerController>()) {
    setObjectName(QStringLiteral("DeleteAccountBottomSheetConf"));
    setLayoutDirection(kitDirection());
    const double w = kitW();
    QVBoxLayout* column = confirmSheetFrame(
        this, Translation::translate(QStringLiteral("Are You Sure delete Your account")), w / 20, w / 40);
    addConfirmText(
        column,
        Translation::translate(QStringLiteral(
            "If you delete your account, you will lose your courses and all your information forever")),
        w / 28);
    const ConfirmButtons buttons =
        addConfirmButtons(column, Translation::translate(QStringLiteral("Yes")), theme::deleteRed,
                          Translation::translate(QStringLiteral("Dismiss")), theme::deleteRed);
    m_yes = buttons.confirm;
    m_yes->setObjectName(QStringLiteral("deleteYes"));
    m_dismiss = buttons.dismiss;
    m_dismiss->setObjectName(QStringLiteral("deleteConfDismiss"));
    // Only the controller is captured, and the task is detached with it, so the deletion does not
    // depend on this sheet staying open. The handler does not close the sheet itself.
    connect(m_yes, &QAbstractButton::clicked, this,
            [drawer = m_drawer] { engine::detach(drawer.get(), drawer->deleteMyAccount()); });
    connect(m_dismiss, &QAbstractButton::clicked, this, [this] { closeSheet(this); });
}

CannotDeleteAccountBottomSheet::CannotDeleteAccountBottomSheet(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("CannotDeleteAccountBottomSheet"));
    setLayoutDirection(kitDirection());
    const double w = kitW();
    SheetFrame* sheet = fillWithSheet(this, 30, px(w / 20));
    // The cast is unchecked: it relies on fillWithSheet() having installed a QVBoxLayout on the
    // frame. If that helper changes its layout type, this line must change too.
    auto* column = static_cast<QVBoxLayout*>(sheet->layout());
    auto* picture = new QLabel(sheet);
    const int side = px(w / 4);
    picture->setPixmap(assetPixmap(QStringLiteral("assets/images/delete_account.svg"), QSize(side, side),
                                   false, devicePixelRatioF()));
    picture->setAccessibleName(Translation::translate(QStringLiteral("You cannot delete your account")));
    column->addWidget(picture, 0, Qt::AlignHCenter);
    column->addSpacing(px(w / 30));
    // The heading repeats the picture's accessible name, so both must be changed together to stay
    // alike.
    const QString heading = Translation::translate(QStringLiteral("You cannot delete your account"));
    auto* title = new QLabel(heading, sheet);
    title->setAccessibleName(heading);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(theme::font(w / 20, QFont::Bold));
    column->addWidget(title);
    column->addSpacing(px(w / 40));
    const QString why = Translation::translate(
        QStringLiteral("You cannot delete your account until you have completed the payments due"));
    auto* text = new QLabel(why, sheet);
    text->setAccessibleName(why);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setFont(theme::font(w / 28));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::subtleGrey)));
    column->addWidget(text);
    column->addSpacing(px(w / 20));
    m_ok = kitButton(Translation::translate(QStringLiteral("OK")), Qt::white, theme::deleteRed,
                     theme::deleteRed, w / 8, w / 24, 10, QFont::Normal, sheet);
    m_ok->setObjectName(QStringLiteral("cannotDeleteOk"));
    column->addWidget(m_ok);
    // This sheet and the deletion sheet beneath it.
    connect(m_ok, &QAbstractButton::clicked, this, [] {
        // The handler captures nothing and works through the navigator alone, because the first
        // back() closes the sheet that owns this button.
        engine::Navigator& navigator = engine::navigator();
        navigator.back();
        // Read after the first back(), so it is what lay beneath the refusal. With no overlay left
        // it is null, and the ordinary page underneath is not popped as well.
        QWidget* top = navigator.isOverlayOpen() ? navigator.currentPage() : nullptr;
        // The current page may be the deletion sheet itself or a widget that contains it, so both
        // are tested. From settings, deletion sheet, refusal, the first back() uncovers the
        // deletion sheet and the second returns to settings. Any other overlay found here stays
        // open.
        if (top &&
            (qobject_cast<DeleteAccountBottomSheet*>(top) || top->findChild<DeleteAccountBottomSheet*>()))
            navigator.back();
    });
}
