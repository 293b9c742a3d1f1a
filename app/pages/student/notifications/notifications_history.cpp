/*
 * Shows the notification history as a view of the controller's state. The constructor sets up the
 * app bar and a body that engine::rebuild fills through build; open then marks the controller as
 * loading, clears the counter and starts the request. The load hands nothing back to the page:
 * build reads the loading flag, the history and the error from the controller and picks
 * placeholders, an error, an empty state or the grouped list.
 */
#include "pages/student/notifications/notifications_history.h"

#include "Controller/notification_controller.h"
#include "constants/app_state.h"
#include "engine/async/detach.h"
#include "engine/observable/rebuild.h"
#include "engine/registry/registry.h"
#include "pages/student/notifications/notifications_loading.h"
#include "pages/student/notifications/notifications_widget.h"
#include "utils/translation.h"
#include "widgets/cus_appbar.h"
#include "widgets/kit_support.h"
#include "widgets/no_items_widget.h"
#include "widgets/theme.h"
#include "widgets/title_widget.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoro/QCoroTask>

namespace {

// Appends a header and one card per item to the column. The object name is made from the title as
// passed, so the two groups are headerNew and headerRecent.
void addGroup(QVBoxLayout* column, QWidget* parent, const QString& title,
              const QList<models::notification::NotificationData>& items) {
    auto* header = new TitleWidget(title, TitleWidget::Options{.fromCart = true, .fromHome = false}, parent);
    header->setObjectName(QStringLiteral("header") + title);
    column->addWidget(header);
    for (const auto& item : items) {
        // Absent fields become empty strings, so an incomplete item still gets its card.
        column->addWidget(new NotificationsWidget(item.date.value_or(QString()),
                                                  item.message.value_or(QString()),
                                                  item.from.value_or(QString()), parent));
        column->addSpacing(px(kitW() / 60));
    }
}

// What the page shows, a failure included, comes from the controller's state.
[[nodiscard]] QCoro::Task<> load(std::shared_ptr<NoificationController> controller) {
    // The coroutine holds its own shared_ptr to the controller, which keeps it alive until the
    // request ends, even if the page has gone by then.
    auto loading = controller->getNotifications();
    co_await loading;
}

} // namespace

// The controller is used without a null check, so it must be in the registry before the page is
// built.
NotificationsHistory::NotificationsHistory(bool isTeacher, QWidget* parent)
    : QWidget(parent)
    , m_isTeacher(isTeacher)
    , m_controller(engine::registry().find<NoificationController>()) {
    setLayoutDirection(kitDirection());
    setObjectName(QStringLiteral("NotificationsHistory"));
    setAccessibleName(Translation::translate(QStringLiteral("Notifications")));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::background);
    setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new CusAppbar(QStringLiteral("Notifications"),
                                    CusAppbar::Options{.fromHomeTeacher = m_isTeacher}, this));

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("notificationsBody"));
    layout->addWidget(body, 1);
    // Only the body is rebuilt; the app bar above it stays as it is.
    engine::rebuild(body, [this](QWidget* container) { build(container); });

    // Runs from the event loop once the constructor is done. With the page as context, the call is
    // dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] { open(); });
}

NotificationsHistory::~NotificationsHistory() = default;

void NotificationsHistory::open() {
    // Set before the request starts, so that build shows the placeholders and not a history the
    // controller may still hold from before.
    m_controller->isLoading = true;
    notificationCount = 0;
    engine::detach(this, load(m_controller)); // the body follows the controller's fields
}

void NotificationsHistory::build(QWidget* body) {
    // The container must already have a QVBoxLayout when it arrives here, as each branch below
    // adds to it.
    auto* layout = qobject_cast<QVBoxLayout*>(body->layout());
    const double w = kitW();
    // All three fields are read ahead of the first return, so a pass that ends at the placeholders
    // has still read the history and the error that the next one may depend on.
    const bool loading = m_controller->isLoading;
    const models::notification::Notification history = m_controller->notification;
    const QString error = m_controller->loadError;

    if (loading) {
        layout->addWidget(new NotificationsLoading(body));
        return;
    }
    // A list the answer leaves out is treated like an empty one.
    const QList<models::notification::NotificationData> fresh =
        history.newItems.value_or(QList<models::notification::NotificationData>{});
    const QList<models::notification::NotificationData> recent =
        history.recent.value_or(QList<models::notification::NotificationData>{});
    // The error matters only when both lists are empty; if there are notifications to list, they
    // are shown and the error is not.
    if (fresh.isEmpty() && recent.isEmpty()) {
        if (!error.isEmpty()) {
            // Nothing loaded yet: say why instead of claiming there is nothing.
            auto* message = new QLabel(Translation::translate(error), body);
            message->setObjectName(QStringLiteral("notificationsError"));
            message->setAccessibleName(message->text());
            message->setAlignment(Qt::AlignCenter);
            message->setWordWrap(true);
            message->setFont(theme::font(w / 24, QFont::DemiBold));
            message->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::error)));
            layout->addWidget(message, 1);
            return;
        }
        auto* empty = new NoItemsWidget(QStringLiteral("assets/images/noNotification.png"),
                                        Translation::translate(QStringLiteral("No Notifications Yet")),
                                        QString(), QString(), true, {}, body);
        empty->setObjectName(QStringLiteral("noNotifications"));
        layout->addWidget(empty, 1);
        return;
    }

    auto* scroll = new QScrollArea(body);
    scroll->setObjectName(QStringLiteral("notificationsList"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the column take the viewport's width, so the cards fit the page and scroll vertically.
    scroll->setWidgetResizable(true);
    auto* column = new QWidget(scroll);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(px(w / 25), px(w / 40), px(w / 25), px(w / 40));
    columnLayout->setSpacing(0);
    if (!fresh.isEmpty())
        addGroup(columnLayout, column, QStringLiteral("New"), fresh);
    // Added even when one group is absent, so a lone group also has this gap before or after it.
    columnLayout->addSpacing(px(w / 30));
    if (!recent.isEmpty())
        addGroup(columnLayout, column, QStringLiteral("Recent"), recent);
    // Takes up the spare height, which keeps a short list at the top with its cards unstretched.
    columnLayout->addStretch(1);
    scroll->setWidget(column);
    layout->addWidget(scroll, 1);
}
