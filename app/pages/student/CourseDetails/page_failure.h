#pragma once

#include <QString>

#include <functional>

class QWidget;

// What a course, term or lecture page shows after its load failed: its back button, why (a
// translation key, or the server's own message) and a retry. The children are named
// `<prefix>Back`, `<prefix>Error` and `<prefix>Retry`, the view `<prefix>Failure`.
QWidget* pageFailureView(const QString& message, const QString& prefix, std::function<void()> onBack,
                         std::function<void()> onRetry, QWidget* parent);
