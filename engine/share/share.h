#pragma once

#include <QRect>
#include <QString>

#include <functional>
#include <optional>

namespace engine {

// What is handed to the share sheet: the text (a link), the subject a mail or message takes it
// under, and on a large screen the rectangle (logical pixels) the sheet is anchored to.
struct ShareRequest {
    QString text;
    QString subject;
    std::optional<QRect> anchor;
};

// Hands `request` to the share sheet the application installed. This platform has none of its
// own: without one the text goes to the clipboard and a console line says so.
void share(const ShareRequest& request);

// The share sheet: the application's, or a recorder in tests; an empty one restores the clipboard.
void setShareBackend(std::function<void(const ShareRequest&)> backend);

} // namespace engine
