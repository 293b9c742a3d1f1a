/*
 * Builds request paths, passing keys and values through one percent-encoding helper.
 */
#include "services/network_service/api_path.h"

#include <QUrl>

QString percentEncoded(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString withQuery(const QString& route, std::initializer_list<QueryItem> items) {
    QString path = route;
    QChar separator = u'?';
    for (const QueryItem& item : items) {
        // Route "r" with items a=1 and b=2 gives "r?a=1&b=2"; the separator changes after the
        // first item.
        path += separator + percentEncoded(item.key) + u'=' + percentEncoded(item.value);
        separator = u'&';
    }
    return path;
}

QString pathSegment(const QString& value) {
    return percentEncoded(value);
}
