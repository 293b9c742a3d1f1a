#include "widgets/are_you_sure_exit_bottom_sheet.h"

#include "engine/store/key_value_store.h"
#include "services/local_storage_service.h"
#include "services/local_storge.h"
#include "services/service_locator.h"
#include "utils/translation.h"
#include "widgets/kit_pages.h"
#include "widgets/kit_support.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QVBoxLayout>

QCoro::Task<> quitApplication() {
    // Whatever is still waiting for the disk is written before the process ends.
    if (locator.isRegistered<LocalStorageService>()) {
        if (!co_await locator.get<LocalStorageService>()->flush())
            qInfo().noquote() << "the typed store could not be written before quitting";
    }
    if (engine::KeyValueStore* second = languageStore()) {
        if (!co_await second->flush())
            qInfo().noquote() << "the language store could not be written before quitting";
    }
    if (const auto& end = kitPages().endProcess)
        end(0);
    else
        QCoreApplication::exit(0);
}

AreYouSureExitBottomSheet::AreYouSureExitBottomSheet(QWidget* parent)
    : QWidget(parent) {
    const double w = kitW();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* sheet = new SheetFrame(30, px(w / 20), this);
    outer->addWidget(sheet);
    auto* layout = static_cast<QVBoxLayout*>(sheet->layout());

    auto* title = new QLabel(Translation::translate(QStringLiteral("Exit")), sheet);
    title->setAccessibleName(title->text());
    title->setFont(theme::font(w / 22, QFont::Bold));
    title->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::darkGrey)));
    layout->addWidget(title);
    layout->addSpacing(px(w / 20));

    auto* question =
        new QLabel(Translation::translate(QStringLiteral("Are you sure you want to exit?")), sheet);
    question->setAccessibleName(question->text());
    question->setWordWrap(true);
    question->setFont(theme::font(w / 22));
    question->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::subtleGrey)));
    layout->addWidget(question);
    layout->addSpacing(px(w / 20));

    m_yes = kitButton(Translation::translate(QStringLiteral("Yes")), theme::darkBlue, Qt::white, {}, w / 8,
                      w / 24, 10, QFont::Normal, sheet);
    layout->addWidget(m_yes);
    layout->addSpacing(px(w / 40));
    m_no = kitButton(Translation::translate(QStringLiteral("No")), Qt::white, theme::darkGrey,
                     theme::darkGrey, w / 8, w / 24, 10, QFont::Normal, sheet);
    layout->addWidget(m_no);

    connect(m_yes, &QAbstractButton::clicked, this, [] {
        quitApplication(); // not awaited: it ends the process
    });
    connect(m_no, &QAbstractButton::clicked, this, [this] { closeSheet(this); });
}
