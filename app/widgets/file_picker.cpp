/*
 * Asks for one file in a Qt-drawn dialog over the current page's window, suspending the caller
 * rather than blocking the event loop. The kind only decides the name filter; cancelling, a lost
 * dialog and a choice that is no regular file all end in the same empty result.
 */
#include "widgets/file_picker.h"

#include "engine/navigation/navigator.h"
#include "utils/translation.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#include <QCoro/QCoroSignal>

QCoro::Task<std::optional<PickedFile>> pickFileInDialog(PickKind kind) {
    QWidget* page = engine::navigator().currentPage();
    // Without a current page the dialog has no parent and opens as a window of its own.
    QPointer<QFileDialog> dialog = new QFileDialog(page ? page->window() : nullptr);
    dialog->setObjectName(QStringLiteral("filePicker"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    switch (kind) {
    case PickKind::Image:
        dialog->setNameFilter(QStringLiteral("%1 (*.png *.jpg *.jpeg *.webp *.gif *.bmp)")
                                  .arg(Translation::translate(QStringLiteral("Images"))));
        break;
    case PickKind::Video:
        dialog->setNameFilter(QStringLiteral("%1 (*.mp4 *.mov *.m4v *.webm *.mkv *.avi)")
                                  .arg(Translation::translate(QStringLiteral("Videos"))));
        break;
    case PickKind::AnyFile:
        break;
    }
    dialog->setWindowModality(Qt::WindowModal);
    auto finished = qCoro(dialog.data(), &QDialog::finished);
    dialog->open();
    // The finished signal carries the dialog's result code, so the wait itself tells accepted from
    // cancelled.
    const int result = co_await finished;
    if (!dialog)
        co_return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    dialog->deleteLater();
    if (result != QDialog::Accepted || chosen.isEmpty())
        co_return std::nullopt;
    const QFileInfo file(chosen.first());
    // A path that is a folder, or that no longer exists by now, is turned down before its size is
    // read.
    if (!file.isFile())
        co_return std::nullopt;
    co_return PickedFile{file.absoluteFilePath(), file.size()};
}
