#pragma once

#include "engine/registry/controller.h"
#include "services/network_service/request_sender.h"

#include <QObject>
#include <QProperty>
#include <QString>

namespace engine {
class LoadStep;
}

// Base of every controller that talks to the server: it owns the controller's one request sender,
// so that a reply that comes after the controller is gone reaches nothing of it.
class SendingController : public engine::Controller {
    Q_OBJECT
protected:
    RequestSender network{this};

    // GET `path` as one run of `step`: the reply's "data", read as a T, goes into `field` when the
    // server took the request and no later run of the step overtook it. A lost connection, a refusal
    // or a record that does not read fails the run with why; nothing is raised. Defined in
    // Controller/record_load.h.
    template <class T>
    [[nodiscard]] QCoro::Task<bool> loadRecord(engine::LoadStep& step, QString path, QProperty<T>& field);
};
