#pragma once

#include <QString>

#include <functional>

class QGridLayout;
class QWidget;

// The back button of the course, term and lecture pages, named `name`.
QWidget* pageBackButton(const QString& name, std::function<void()> onBack, QWidget* parent);
// That button at the top start corner of a header whose `grid` fills `ground`.
void addHeaderBackButton(QGridLayout* grid, QWidget* ground, const QString& name,
                         std::function<void()> onBack);

// What a course, term or lecture page shows after its load failed: its back button, why (a
// translation key, or the server's own message) and a retry. The children are named
// `<prefix>Back`, `<prefix>Error` and `<prefix>Retry`, the view `<prefix>Failure`.
QWidget* pageFailureView(const QString& message, const QString& prefix, std::function<void()> onBack,
                         std::function<void()> onRetry, QWidget* parent);
