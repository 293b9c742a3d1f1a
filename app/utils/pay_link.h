#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The teacher's pay link: a share link on the dynamic-link host whose inner link leads to paying the
// teacher with user id `teacherId`. None until the id is known (a link without it would lead
// nowhere). `origin` is the dynamic-link host (scheme, host, port; any path is dropped), `appId`
// the mobile app identifier.
std::optional<QString> payLink(std::optional<qint64> teacherId, const QUrl& origin, const QString& appId);
// The same from the configured host and app identifier (constants/app_state.h).
std::optional<QString> payLink(std::optional<qint64> teacherId);

// The share link of the teacher's active class `classId`: the dynamic-link host directly followed
// by its query (no "/" before "?amv", unlike the pay link), whose inner link leads to the class.
QString activeClassLink(qint64 classId, const QUrl& origin, const QString& appId);
QString activeClassLink(qint64 classId);
