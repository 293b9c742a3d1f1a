#pragma once

#include "engine/registry/controller.h"
#include "services/network_service/request_sender.h"

#include <QObject>

// Base of every controller that talks to the server: it owns the controller's one request sender,
// so that a reply that comes after the controller is gone reaches nothing of it.
class SendingController : public engine::Controller {
    Q_OBJECT
protected:
    RequestSender network{this};
};
