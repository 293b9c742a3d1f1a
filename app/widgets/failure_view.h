#pragma once

#include <QString>

#include <Qt>

#include <functional>

class QBoxLayout;
class QWidget;

namespace engine {
struct LoadState;
}

// What every page shows where a load failed: why (a translation key, or the server's own message)
// and a retry. Given the page's `back` button, the view takes the whole page: the button at its top
// start corner, the text and the retry below. Without `onRetry` (nothing to load again) it shows why only.
// The children are named `<prefix>Error` and
// `<prefix>Retry`, the view `<prefix>Failure`.
QWidget* failureView(const QString& message, const QString& prefix, std::function<void()> onRetry,
                     QWidget* parent, QWidget* back = nullptr);

// A page's body while its load has not come in: the failure view with its retry in `column` when
// the load failed, else, while it runs, the page's `placeholder`. True when it showed one of them
// (the page then shows nothing else); false once the load is in. The retry runs only while
// `column`'s widget is there.
bool showLoadState(QBoxLayout* column, const engine::LoadState& state, const QString& prefix,
                   std::function<void()> retry, const std::function<QWidget*(QWidget* parent)>& placeholder,
                   Qt::Alignment placeholderAlignment = {});
