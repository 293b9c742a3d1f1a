#pragma once

#include "engine/registry/controller.h"

#include <QMetaObject>
#include <QObject>
#include <QProperty>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

// The states the platform reports for the network connection.
enum class ConnectivityState { Bluetooth, Wifi, Ethernet, Mobile, None, Vpn, Other };

// Where the connectivity monitor learns the connection's state: the platform, or a test's stand-in.
class ConnectivitySource : public QObject {
    Q_OBJECT

public:
    // The current state; nothing when the platform answers with an error.
    [[nodiscard]] virtual QCoro::Task<std::optional<ConnectivityState>> checkConnectivity() = 0;

signals:
    void connectivityChanged(ConnectivityState state);
};

// The platform's connectivity (QNetworkInformation, in the network library), one instance for the
// process. Without a loaded backend, or without the library, the state is Other: connected, medium
// unknown.
std::shared_ptr<ConnectivitySource> platformConnectivity();

// Watches the connection and says once, in the red snack bar, when it is lost. The REST client asks
// it to re-check at the start of every request.
class ConnectionManagerController : public engine::Controller {
    Q_OBJECT

public:
    // 5 not yet known, 1 Wi-Fi, 2 mobile network, 3 connected by another medium (wired, VPN,
    // Bluetooth or unknown), 0 no connection.
    static constexpr int unknownType = 5;
    static constexpr int wifiType = 1;
    static constexpr int mobileType = 2;
    static constexpr int otherMediumType = 3;
    static constexpr int noneType = 0;

    explicit ConnectionManagerController(std::shared_ptr<ConnectivitySource> source = platformConnectivity());
    ~ConnectionManagerController() override;

    QProperty<int> connectionType{unknownType};

    // Start or re-check: the first call also subscribes to changes; every call starts a check
    // without waiting for it.
    void onInit() override;
    // Asks the source once and classifies its answer; an error leaves the state as it was.
    [[nodiscard]] QCoro::Task<> getConnectivityType();
    void _updateState(ConnectivityState state);

protected:
    void onClose() override;

private:
    std::shared_ptr<ConnectivitySource> m_source;
    QMetaObject::Connection _streamSubscription;
};
