#pragma once

#include <QString>

#include <functional>

class QWidget;

// What every page shows where a load failed: why (a translation key, or the server's own message)
// and a retry. Given the page's `back` button, the view takes the whole page: the button at its top
// start corner, the text and the retry below. Without `onRetry` (nothing to load again) it shows why only.
// The children are named `<prefix>Error` and
// `<prefix>Retry`, the view `<prefix>Failure`.
QWidget* failureView(const QString& message, const QString& prefix, std::function<void()> onRetry,
                     QWidget* parent, QWidget* back = nullptr);
