/*
 * Checks texts for phone, website, mail and position, and builds the URLs that open them. Each
 * builder works alone: it trims or filters its text, tests it, fills a QUrl part by part and gives
 * nothing when a test fails. isWebAddress is the last test for both web links, and mapLink takes
 * the Coordinates that coordinatesOf has checked against their ranges.
 */
#include "utils/contact_links.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace contact_links {

namespace {

std::optional<double> degreesOf(const QString& text, double limit) {
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    const QString value = text.trimmed();
    if (!decimal.match(value).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double degrees = value.toDouble(&ok);
    // The limits themselves are allowed: a latitude of 90 passes, 90.5 does not.
    if (!ok || degrees < -limit || degrees > limit)
        return std::nullopt;
    return degrees;
}

bool isWebAddress(const QUrl& url) {
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

} // namespace

std::optional<QUrl> whatsappLink(const QString& phone, const QString& host) {
    QString digits;
    for (const QChar c : phone)
        if (c.isDigit())
            digits.append(QChar(u'0' + c.digitValue()));
    if (digits.isEmpty())
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host);
    url.setPath(QStringLiteral("/send"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("phone"), digits);
    url.setQuery(query);
    if (!isWebAddress(url))
        return std::nullopt;
    return url;
}

std::optional<QUrl> websiteLink(const QString& website) {
    const QString value = website.trimmed();
    if (value.isEmpty())
        return std::nullopt;
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    const QString written = scheme.match(value).hasMatch() ? value : QStringLiteral("https://") + value;
    QUrl url(written, QUrl::StrictMode);
    url.setScheme(url.scheme().toLower());
    if (!isWebAddress(url))
        return std::nullopt;
    return url;
}

std::optional<QUrl> mailLink(const QString& email) {
    // Shutting out "?", "," and ";" keeps mail headers and further recipients out of the link. The
    // domain needs a dot with text after it, so "a@b" is refused.
    static const QRegularExpression plain(QStringLiteral(
        "^[^\\s@?#/:\\\\<>()\\[\\],;\"]+@[^\\s@?#/:\\\\<>()\\[\\],;\"]+\\.[^\\s@?#/:\\\\<>()\\[\\],;\".]+$"));
    const QString value = email.trimmed();
    if (!plain.match(value).hasMatch())
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(value);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<Coordinates> coordinatesOf(const QString& latitude, const QString& longitude) {
    const std::optional<double> lat = degreesOf(latitude, 90);
    const std::optional<double> lon = degreesOf(longitude, 180);
    if (!lat || !lon)
        return std::nullopt;
    return Coordinates{*lat, *lon};
}

QUrl mapLink(const Coordinates& place) {
    // Fixed notation keeps small values free of an exponent: 0.00001 becomes "0.000010".
    const QString lat = QString::number(place.latitude, 'f', 6);
    const QString lon = QString::number(place.longitude, 'f', 6);
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QStringLiteral("www.openstreetmap.org"));
    url.setPath(QStringLiteral("/"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("mlat"), lat);
    query.addQueryItem(QStringLiteral("mlon"), lon);
    url.setQuery(query);
    // The query places the marker, while the fragment sets zoom and centre, so the position is
    // written in both.
    url.setFragment(QStringLiteral("map=15/") + lat + u'/' + lon);
    return url;
}

} // namespace contact_links
