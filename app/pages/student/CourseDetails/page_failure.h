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
