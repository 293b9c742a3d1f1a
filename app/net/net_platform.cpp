/*
 * Reports what the platform knows of the connection, through Qt's single QNetworkInformation
 * instance, and recognises hosts that mean this machine. The backend has to be loaded first: until
 * then the medium reads as Other and a watch connects nothing.
 */
#include "net/net_managers.h"
#include "net/net_parts.h"

#include <QHostAddress>
#include <QNetworkInformation>

void netLoadConnectivity() {
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
}

NetMedium netConnectivity() {
    const QNetworkInformation* info = QNetworkInformation::instance();
    if (!info)
        return NetMedium::Other;
    // Checked before the medium, so a backend that reports Disconnected while still naming WiFi
    // gives Disconnected.
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
        return NetMedium::Disconnected;
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::WiFi:
        return NetMedium::Wifi;
    case QNetworkInformation::TransportMedium::Cellular:
        return NetMedium::Cellular;
    case QNetworkInformation::TransportMedium::Ethernet:
        return NetMedium::Ethernet;
    case QNetworkInformation::TransportMedium::Bluetooth:
        return NetMedium::Bluetooth;
    default:
        return NetMedium::Other;
    }
}

void netWatchConnectivity(std::function<void()> changed) {
    QNetworkInformation* info = QNetworkInformation::instance();
    // The watchers' context goes down with the managers: the backend may outlive App's objects.
    QObject* context = connectivityWatchers();
    if (!info || !context)
        return;
    QObject::connect(info, &QNetworkInformation::reachabilityChanged, context, [changed] { changed(); });
    QObject::connect(info, &QNetworkInformation::transportMediumChanged, context, [changed] { changed(); });
}

bool netIsLoopbackHost(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
