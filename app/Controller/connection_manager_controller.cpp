/*
 * Translates the platform's network information into a connection type that the app can observe,
 * and warns the user when the connection is lost. PlatformConnectivity recomputes the whole state
 * on every change signal, and the controller receives it through its subscription. One explicit
 * check at start supplies the state that held before any signal came. Both ways end in
 * `_updateState`, the one place that sets the type.
 */
#include "Controller/connection_manager_controller.h"

#include "engine/overlay/overlays.h"
#include "utils/translation.h"

#include <QDebug>
#include <QNetworkInformation>

namespace {

class PlatformConnectivity final : public ConnectivitySource {
public:
    PlatformConnectivity() {
        // A backend that is already loaded is reused. If none can be loaded, no signal is
        // connected and `current` keeps answering Other, which counts as connected.
        if (!QNetworkInformation::instance())
            QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
        if (QNetworkInformation* info = QNetworkInformation::instance()) {
            connect(info, &QNetworkInformation::reachabilityChanged, this,
                    [this] { emit connectivityChanged(current()); });
            // Moving from Wi-Fi to mobile data may leave reachability unchanged, so the medium is
            // watched too. One change can fire both signals and report the same state twice.
            connect(info, &QNetworkInformation::transportMediumChanged, this,
                    [this] { emit connectivityChanged(current()); });
        }
    }

    QCoro::Task<std::optional<ConnectivityState>> checkConnectivity() override { co_return current(); }

private:
    static ConnectivityState current() {
        const QNetworkInformation* info = QNetworkInformation::instance();
        if (!info)
            return ConnectivityState::Other;
        // Tested before the medium, so a disconnected device is None whatever medium is named.
        // Unknown or merely local reachability still counts as connected.
        if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
            return ConnectivityState::None;
        switch (info->transportMedium()) {
        case QNetworkInformation::TransportMedium::WiFi:
            return ConnectivityState::Wifi;
        case QNetworkInformation::TransportMedium::Cellular:
            return ConnectivityState::Mobile;
        case QNetworkInformation::TransportMedium::Ethernet:
            return ConnectivityState::Ethernet;
        case QNetworkInformation::TransportMedium::Bluetooth:
            return ConnectivityState::Bluetooth;
        default:
            return ConnectivityState::Other;
        }
    }
};

} // namespace

std::shared_ptr<ConnectivitySource> platformConnectivity() {
    static const std::shared_ptr<ConnectivitySource> instance = std::make_shared<PlatformConnectivity>();
    return instance;
}

ConnectionManagerController::ConnectionManagerController(std::shared_ptr<ConnectivitySource> source)
    : m_source(std::move(source)) {}

// Covers a controller destroyed without onClose; disconnecting an empty handle does nothing.
ConnectionManagerController::~ConnectionManagerController() {
    QObject::disconnect(_streamSubscription);
}

void ConnectionManagerController::onInit() {
    engine::Controller::onInit();
    // A second onInit must not subscribe again, or each change would be handled twice. onClose
    // empties the handle so that a later onInit can reconnect.
    if (!_streamSubscription)
        _streamSubscription = connect(m_source.get(), &ConnectivitySource::connectivityChanged, this,
                                      &ConnectionManagerController::_updateState);
    getConnectivityType(); // not awaited: a request never waits for the check
}

QCoro::Task<> ConnectionManagerController::getConnectivityType() {
    auto self = shared_from_this();
    // Held locally so that the source outlives the await.
    const std::shared_ptr<ConnectivitySource> source = m_source;
    auto checking = source->checkConnectivity();
    const std::optional<ConnectivityState> state = co_await checking;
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
        // Only the step into noneType shows the message: None reported twice in a row warns once,
        // and again only after a connection in between.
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
    update();
}

void ConnectionManagerController::onClose() {
    QObject::disconnect(_streamSubscription);
    _streamSubscription = {};
}
