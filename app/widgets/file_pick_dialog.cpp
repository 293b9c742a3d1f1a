/*
 * Lets the user choose one existing file and hands back its absolute path and size as a coroutine
 * result. filtersOf turns the wanted kind into the dialog's name filters; pickWithFileDialog opens
 * the dialog, suspends until it finishes, then reads the choice and disposes of the dialog.
 */
#include "widgets/file_pick_dialog.h"

#include "engine/host/host.h"
#include "utils/translation.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include <QCoro/QCoroSignal>

namespace {

QStringList filtersOf(PickKind kind) {
    switch (kind) {
    case PickKind::Video:
        return {Translation::translate(QStringLiteral("Video")) +
                QStringLiteral(" (*.mov *.MOV *.mp4 *.MP4 *.mpeg *.MPEG *.mpg *.MPG *.avi *.AVI)")};
    case PickKind::Image:
        return {Translation::translate(QStringLiteral("Gallery")) +
                QStringLiteral(" (*.jpg *.JPG *.jpeg *.JPEG *.png *.PNG *.bmp *.BMP *.gif *.GIF)")};
    case PickKind::AnyFile:
        break;
    }
    // An empty list means no restriction: the caller then sets no filter and the dialog keeps its
    // default.
    return {};
}

} // namespace

QCoro::Task<std::optional<PickedFile>> pickWithFileDialog(PickKind kind) {
    QWidget* window = engine::host() ? engine::host()->window() : nullptr;
    QPointer<QFileDialog> dialog = new QFileDialog(window);
    // The dialog must survive its own closing, because its selection and result are read after the
    // wait; it is deleted explicitly further down.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
    const QStringList filters = filtersOf(kind);
    if (!filters.isEmpty())
        dialog->setNameFilters(filters);
    dialog->open();
    auto finishing = qCoro(dialog.data(), &QDialog::finished);
    co_await finishing;
    // The parent window owns the dialog and may have deleted it during the wait. The QPointer is
    // then null and there is no choice to read.
    if (!dialog)
        co_return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    const bool accepted = dialog->result() == QDialog::Accepted;
    dialog->deleteLater();
    if (!accepted || chosen.isEmpty())
        co_return std::nullopt;
    const QFileInfo file(chosen.first());
    co_return PickedFile{file.absoluteFilePath(), file.size()};
}
