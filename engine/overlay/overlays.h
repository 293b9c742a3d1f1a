#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace engine {

// Overlays over the host's main window, callable from controllers (this header needs no widgets).

// The floating snack bar at the top: red for errors, green otherwise, shown for six seconds. A new
// one replaces the one showing; an empty message shows nothing.
void showSnackBar(const QString& message, bool isError = true);
// The message of the snack bar showing now, or an empty text.
QString currentSnackBar();

// A short note near the bottom of the window.
void showToast(const QString& message);

// The full-screen busy overlay. While it shows it swallows every click and key meant for the
// window, so a second click cannot send a request twice; a dialog or sheet opened above it (the
// exit sheet of a close request) takes its own. hideBusy() closes it however often it was shown.
void showBusy();
void hideBusy();
bool isBusy();
// What the overlay shows in its middle (the product's loading animation); built at each showing.
void setBusyContent(std::function<QWidget*()> content);

// Closes snack bar, toast and busy overlay (tests start clean).
void resetOverlays();

} // namespace engine
