#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The addresses the contact page opens, built from the server's texts. Each gives nothing for a text
// that makes no usable address, so that a row never opens something the server did not mean.
namespace contact_links {

// The messaging service's click-to-chat host.
inline constexpr auto whatsappHost = "api.whatsapp.com";

// https://<host>/send?phone=<digits>: the number's digits alone (digits of any script written as
// 0-9), whatever blanks, brackets, "+" or "-" it was written with; nothing without a digit.
std::optional<QUrl> whatsappLink(const QString& phone,
                                 const QString& host = QString::fromLatin1(whatsappHost));

// The website as an https address: a value that names its scheme already keeps it; only http and
// https addresses with a host are given.
std::optional<QUrl> websiteLink(const QString& website);

// "mailto:" and the address, for one plain address (a local part, "@", a domain; no blanks, no query).
std::optional<QUrl> mailLink(const QString& email);

struct Coordinates {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const Coordinates&) const = default;
};

// Decimal degrees written as a plain decimal number each ("29.3759", "-47.98", "+48"): no exponent,
// no comma, no blanks inside, no brackets; a latitude within ±90 and a longitude within ±180.
std::optional<Coordinates> coordinatesOf(const QString& latitude, const QString& longitude);

// The map service's page of the place, marked and at street zoom, for the desktop's browser.
QUrl mapLink(const Coordinates& place);

} // namespace contact_links
