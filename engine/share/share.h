#pragma once

#include <QRect>
#include <QString>

#include <functional>
#include <optional>

namespace engine {

// A local file handed to the share sheet: a PDF the application keeps in its cache folder.
struct SharedFile {
    QString path;
    // The name a saved copy is offered under, extension included.
    QString name;
};

// What is handed to the share sheet: the text (a link), the subject a mail or message takes it
// under, and on a large screen the rectangle (logical pixels) the sheet is anchored to. With a file
// the sheet offers the file instead of the text.
struct ShareRequest {
    QString text;
    QString subject;
    std::optional<QRect> anchor;
    std::optional<SharedFile> file;
    // Runs once the sheet handed the request on (the file saved or opened); never when the sheet
    // was dismissed or its step failed.
    std::function<void()> handedOn;
};

// Hands `request` to the share sheet the application installed. This platform has none of its
// own: without one the text goes to the clipboard and a console line says so; a file goes nowhere.
void share(const ShareRequest& request);

// The share sheet: the application's, or a recorder in tests; an empty one restores the clipboard.
void setShareBackend(std::function<void(const ShareRequest&)> backend);

} // namespace engine
