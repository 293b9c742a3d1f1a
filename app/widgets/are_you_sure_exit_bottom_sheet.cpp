#include "widgets/are_you_sure_exit_bottom_sheet.h"

#include "Controller/main_controller.h"
#include "engine/async/detach.h"
#include "engine/navigation/navigator.h"
#include "utils/translation.h"
#include "widgets/confirm_sheet.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

[[nodiscard]] QCoro::Task<> quitApplication() {
    // A request still on its way (an order) must not go on to open its page while the process ends.
    auto preparing = MainController::prepareToQuit();
    co_await preparing;
    if (const auto& end = kitPages().endProcess)
        end(0);
    else
        QCoreApplication::exit(0);
}

QCoro::Task<> showExitSheet() {
    // The sheet on the screen now; one closed a moment ago is hidden, waiting to be deleted.
    static QPointer<AreYouSureExitBottomSheet> shown;
    if (shown && shown->isVisibleTo(shown->window()))
        co_return;
    auto sheet = engine::navigator().showBottomSheet([] {
        shown = new AreYouSureExitBottomSheet();
        return shown.data();
    });
    co_await sheet;
}

AreYouSureExitBottomSheet::AreYouSureExitBottomSheet(QWidget* parent)
    : QWidget(parent) {
    const double w = kitW();
    QVBoxLayout* layout =
        confirmSheetFrame(this, Translation::translate(QStringLiteral("Exit")), w / 22, w / 20);
    addConfirmText(layout, Translation::translate(QStringLiteral("Are you sure you want to exit?")), w / 22);
    const ConfirmButtons buttons =
        addConfirmButtons(layout, Translation::translate(QStringLiteral("Yes")), theme::darkBlue,
                          Translation::translate(QStringLiteral("No")), theme::darkGrey);
    m_yes = buttons.confirm;
    m_no = buttons.dismiss;
    // Return on the open sheet answers "Yes".
    if (auto* yes = qobject_cast<QPushButton*>(m_yes))
        yes->setDefault(true);

    connect(m_yes, &QAbstractButton::clicked, this, [] {
        engine::detach(nullptr, quitApplication()); // it ends the process
    });
    connect(m_no, &QAbstractButton::clicked, this, [this] { closeSheet(this); });
}
