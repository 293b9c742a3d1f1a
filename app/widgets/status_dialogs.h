#pragma once

#include <QString>

class QWidget;

// The dialogs the REST client opens after a reply with status 430 (payment to complete at the
// administration), 431 (already joined), 432 (account blocked), or with the reply's message when the
// caller asked for it: a CustomDialog whose content is a JoinedActiveClassWidget with the text and
// "Done".

// The dialog for `status`, or null when that status has none. `message` is the reply's "message",
// shown for any other status.
QWidget* statusDialog(int status, const QString& message = {});
// The dialog that shows `message` (the 431 animation in its circle).
QWidget* messageDialog(const QString& message);
// Opens statusDialog(status, message) without waiting for it; false when the status has none.
bool showStatusDialog(int status, const QString& message = {});

// The bundled animation of the 431 and message dialogs.
inline constexpr auto statusAnimationAsset = "assets/images/status_check.svg";
