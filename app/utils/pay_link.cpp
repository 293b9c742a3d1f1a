/*
 * Builds share links that carry a second link in their query. Both kinds cut the origin down to
 * scheme, host and port, and the short overloads supply the configured origin and app identifier.
 */
#include "utils/pay_link.h"

#include "constants/app_state.h"

namespace {

QString encoded(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

std::optional<QString> payLink(std::optional<qint64> teacherId, const QUrl& origin, const QString& appId) {
    if (!teacherId || *teacherId <= 0 || !origin.isValid() || origin.host().isEmpty())
        return std::nullopt;
    const QString host =
        origin.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
            .toString(QUrl::FullyEncoded);
    // The inner link is encoded whole up to its id, as the mobile apps read it.
    const QString inner = host + QStringLiteral("/PayToTeacher?id=");
    // Encoding the inner link keeps its "?" and "=" from being read as part of the outer query.
    // The id is only digits and is appended as it is, so id 7 ends the link in "%3D7".
    return host + QStringLiteral("/?amv=0&apn=com.marlo.kelvo&ibi=") + encoded(appId) +
           QStringLiteral("&link=") + encoded(inner) + QString::number(*teacherId);
}

std::optional<QString> payLink(std::optional<qint64> teacherId) {
    return payLink(teacherId, dynamicLinkOrigin, mobileAppIdentifier);
}

// Unlike payLink, this tests neither the id nor the origin, so the caller must pass valid ones.
QString activeClassLink(qint64 classId, const QUrl& origin, const QString& appId) {
    const QString host =
        origin.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
            .toString(QUrl::FullyEncoded);
    return host + QStringLiteral("?amv=0&apn=com.marlo.kelvo&ibi=") + encoded(appId) +
           QStringLiteral("&link=") + encoded(host + QStringLiteral("/ActiveClass?id=")) +
           QString::number(classId);
}

QString activeClassLink(qint64 classId) {
    return activeClassLink(classId, dynamicLinkOrigin, mobileAppIdentifier);
}
