#pragma once

#include <QString>

#include <initializer_list>
#include <utility>

// Request paths are built here and nowhere else: a fixed route of the API, then every value that a
// user or the server gave, percent-encoded, so that no value can change the path or add items.
struct QueryItem {
    QString key;
    QString value;
};

// `value` with everything but the unreserved characters (A-Z a-z 0-9 - . _ ~) percent-encoded,
// from its UTF-8 bytes: "a b&c+d/é" becomes "a%20b%26c%2Bd%2F%C3%A9".
QString percentEncoded(const QString& value);

// `route` followed by "?" and the items joined by "&", each key and value percent-encoded; the route
// alone when there are none. withQuery("course/12", {{"device_number", n}}).
QString withQuery(const QString& route, std::initializer_list<QueryItem> items);

// A value as one path segment ("course/" + pathSegment(id)); a "/" in it stays inside the segment.
QString pathSegment(const QString& value);
