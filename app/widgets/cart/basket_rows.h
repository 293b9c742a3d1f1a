#pragma once

#include <QString>

class QCheckBox;
class QVBoxLayout;
class QWidget;

// The parts both baskets are made of.
namespace basket_rows {

// The white rounded card of a basket, with its column.
QVBoxLayout* card(QWidget* basket);
// The basket's title and the line under it.
void heading(QVBoxLayout* layout, const QString& title, const QString& line);
// One choice: its name, "+" and its price, a help icon that shows `help` under `name`, and a tick
// box named after the choice.
QCheckBox* choice(QVBoxLayout* layout, const QString& name, const QString& price, const QString& help,
                  bool ticked);

// basketOpen follows the basket shown last: a basket deleted after a newer one opened leaves it set.
void opened(const QWidget* basket);
void closed(const QWidget* basket);

} // namespace basket_rows
