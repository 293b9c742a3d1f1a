#pragma once

// Shared helpers of pages and widgets, over the engine's overlays and navigator. Controllers do not
// include this file: they call engine/overlay/overlays.h and the navigator themselves.

#include <QPixmap>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

class QWidget;

// The floating snack bar at the top: red (#F44336) for errors, green (#3BE038) otherwise, six
// seconds. An empty message shows nothing.
void showCustomSnackBar(const QString& message, bool isError = true);

// The full-screen busy overlay with the product's loading animation. Callers close it with
// engine::hideBusy(), in a final step that also runs when their request fails.
void BotToastOverride();
// The middle of the busy overlay: a box of the window's width / 1.5 by its height / 5 holding the
// loading animation.
QWidget* busyOverlayContent();
inline constexpr auto loadingAnimationPath = ":/assets/images/ZEPH loading.gif";

// Stops a hosted-video story for a non-subscriber: reports the stop (KitPages::reportStoryStopped),
// then shows the dialog that leads to the lecture or the course (KitPages::openCourseDetails), and
// runs `onClose` when the dialog closes. A report that did not reach the server shows no dialog.
[[nodiscard]] QCoro::Task<> showSubscribeDialog(qint64 classId, qint64 courseId,
                                                std::function<void()> onClose, qint64 storyId,
                                                qint64 subCourseId);
inline constexpr auto subscribeImagePath = ":/assets/images/subscribe_ic.png";

// `icon` mirrored left to right while the client is in Arabic (ar_KW), else unchanged.
QPixmap respectRtLWidget(const QPixmap& icon);

// The script that clicks the player's "Pause" control.
inline constexpr auto pauseVimeoScript =
    R"js((() => {document.querySelectorAll('[aria-label="Pause"]')[0].click();})())js";
