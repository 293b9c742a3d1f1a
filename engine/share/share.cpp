/*
 * Hands a share request to the installed callback, or puts its text on the clipboard when there is
 * none.
 */
#include "engine/share/share.h"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>

namespace engine {

namespace {

// Built on first use, so a backend can be installed even while other source files initialize their
// globals.
std::function<void(const ShareRequest&)>& backend() {
    static std::function<void(const ShareRequest&)> installed;
    return installed;
}

} // namespace

void share(const ShareRequest& request) {
    if (const auto& sheet = backend()) {
        sheet(request);
        return;
    }
    // Checked before the clipboard, so a request with a file leaves the clipboard's contents
    // alone.
    if (request.file) {
        qInfo().noquote() << "share: no share sheet installed; the file is not offered";
        return;
    }
    if (auto* clipboard = QGuiApplication::clipboard())
        clipboard->setText(request.text);
    qInfo().noquote() << "share: no share sheet installed; the text is on the clipboard";
}

void setShareBackend(std::function<void(const ShareRequest&)> sheet) {
    backend() = std::move(sheet);
}

} // namespace engine
