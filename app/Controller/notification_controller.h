#pragma once

#include "Controller/sending_controller.h"
#include "models/notification.h"

#include <QProperty>
#include <QString>

#include <QCoro/QCoroTask>

// Loads the signed-in user's notification history ("new" and "recent").
class NoificationController : public SendingController {
    Q_OBJECT

public:
    NoificationController();
    ~NoificationController() override;

    // Neither list until the first load that the server accepts.
    QProperty<models::notification::Notification> notification;
    // True from the start and while a load runs.
    QProperty<bool> isLoading{true};
    // Why the last load got no reply (transport or a reply that could not be read); empty after a
    // load that got one.
    QProperty<QString> loadError;

    // Replaces the history when the server says "success"; a failure clears the loading flag and
    // sets loadError, and is logged.
    [[nodiscard]] QCoro::Task<> getNotifications();
};
