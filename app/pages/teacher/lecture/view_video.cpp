/*
 * Shows one network video as a pushed page: the factory given to the navigator builds the player,
 * and the coroutine resumes when the page has closed.
 */
#include "pages/teacher/lecture/view_video.h"

#include "engine/navigation/navigator.h"

ViewVideo::ViewVideo(QString address, QString title, bool flag, QWidget* parent)
    : DefaultPlayer(std::move(address), QString(), QStringLiteral("00:00:00"), false, {}, parent) {
    Q_UNUSED(flag);
    setObjectName(QStringLiteral("ViewVideo"));
    // A mouse has no back key: the arrow leaves the page.
    addAppBar(title);
}

QCoro::Task<> ViewVideo::open(QString address, QString title, bool flag) {
    // The strings move into the factory, so it doesn't depend on the coroutine's parameters.
    auto push = engine::navigator().push<ViewVideo>([address = std::move(address), title = std::move(title),
                                                     flag] { return new ViewVideo(address, title, flag); });
    const QVariant closed = co_await push;
    Q_UNUSED(closed);
}
