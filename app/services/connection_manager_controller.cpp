/*
 * Turns the connectivity the network library reports into the integer codes of connectionType and
 * shows a snack bar when the connection goes. Two paths end in _updateState: the source's change
 * signal, subscribed in onInit, and the single check that every onInit starts. The source is
 * shared by the whole process, so the controller has to drop its own subscription, on close or on
 * destruction.
 */
#include "services/connection_manager_controller.h"

#include "engine/async/detach.h"
#include "engine/overlay/overlays.h"
#include "net/net_face.h"
#include "utils/translation.h"

#include <QDebug>
#include <QPointer>

namespace {

ConnectivityState stateOf(NetMedium medium) {
    switch (medium) {
    case NetMedium::Disconnected:
        return ConnectivityState::None;
    case NetMedium::Wifi:
        return ConnectivityState::Wifi;
    case NetMedium::Cellular:
        return ConnectivityState::Mobile;
    case NetMedium::Ethernet:
        return ConnectivityState::Ethernet;
    case NetMedium::Bluetooth:
        return ConnectivityState::Bluetooth;
    case NetMedium::Other:
        break;
    }
    return ConnectivityState::Other;
}

// The platform's connectivity as the network library reports it; Other without the library.
class PlatformConnectivity final : public ConnectivitySource {
public:
    PlatformConnectivity()
        : m_net(netLibrary()) {
        // Without the library nothing is watched, so connectivityChanged never fires and checks
        // keep answering Other.
        if (!m_net)
            return;
        m_net->loadConnectivity();
        // The library's backend may outlive this source: the callback checks that it is still here.
        m_net->watchConnectivity([self = QPointer<PlatformConnectivity>(this)] {
            if (self)
                emit self->connectivityChanged(self->current());
        });
    }

    QCoro::Task<std::optional<ConnectivityState>> checkConnectivity() override { co_return current(); }

private:
    ConnectivityState current() const {
        return m_net ? stateOf(m_net->connectivity()) : ConnectivityState::Other;
    }

    const NetFunctions* m_net;
};

} // namespace

std::shared_ptr<ConnectivitySource> platformConnectivity() {
    // Created on the first call and kept until the process ends, so all callers share one watch on
    // the library.
    static const std::shared_ptr<ConnectivitySource> instance = std::make_shared<PlatformConnectivity>();
    return instance;
}

ConnectionManagerController::ConnectionManagerController(std::shared_ptr<ConnectivitySource> source)
    : m_source(std::move(source)) {}

ConnectionManagerController::~ConnectionManagerController() {
    QObject::disconnect(_streamSubscription);
}

void ConnectionManagerController::onInit() {
    engine::Controller::onInit();
    // onInit runs again for each re-check. Without this test every run would add a connection, and
    // one change would then call _updateState several times.
    if (!_streamSubscription)
        _streamSubscription = connect(m_source.get(), &ConnectivitySource::connectivityChanged, this,
                                      &ConnectionManagerController::_updateState);
    engine::detach(this, getConnectivityType()); // a request never waits for the check
}

QCoro::Task<> ConnectionManagerController::getConnectivityType() {
    // Holds the controller, and the next line the source, until the awaited check has returned.
    auto self = shared_from_this();
    const std::shared_ptr<ConnectivitySource> source = m_source;
    auto checking = source->checkConnectivity();
    const std::optional<ConnectivityState> state = co_await checking;
    // The controller may have been closed during the await; a late answer must not change the
    // state or show a snack bar.
    if (!state || isClosed())
        co_return;
    _updateState(*state);
}

void ConnectionManagerController::_updateState(ConnectivityState state) {
    switch (state) {
    case ConnectivityState::Wifi:
        connectionType = wifiType;
        break;
    case ConnectivityState::Mobile:
        connectionType = mobileType;
        break;
    case ConnectivityState::None:
        // Compared before the assignment, so repeated None reports show one bar. Going 5, 0, 0
        // shows it once; 0, 1, 0 shows it again at the last step.
        if (connectionType.value() != noneType) {
            connectionType = noneType;
            engine::showSnackBar(Translation::translate(QStringLiteral("check your internet connection")),
                                 true);
        }
        break;
    case ConnectivityState::Bluetooth:
    case ConnectivityState::Ethernet:
    case ConnectivityState::Vpn:
    case ConnectivityState::Other:
        // Connected as well: the overlays of requests that are running stay open.
        connectionType = otherMediumType;
        break;
    }
    qDebug().noquote() << QStringLiteral("connectionType :") + QString::number(connectionType.value());
}

void ConnectionManagerController::onClose() {
    QObject::disconnect(_streamSubscription);
    // An empty handle lets a later onInit subscribe again.
    _streamSubscription = {};
}
