#pragma once

#include <QString>

class QCheckBox;
class QVBoxLayout;
class QWidget;

// The parts both baskets are made of.
namespace basket_rows {

// The white rounded card of a basket, with its column.
QVBoxLayout* card(QWidget* basket);
// The basket's title with a close icon at the other end of its line, and the line under it.
void heading(QWidget* basket, QVBoxLayout* layout, const QString& title, const QString& line);
// One choice: its name, its price text, a help icon that shows `help` (HTML) on a sheet, and a tick
// box named after the choice. Without `choosable` the box's place stays empty and null is returned.
QCheckBox* choice(QVBoxLayout* layout, const QString& name, const QString& price, const QString& help,
                  bool ticked, bool choosable = true);

// basketOpen follows the basket shown last: a basket deleted after a newer one opened leaves it set.
void opened(const QWidget* basket);
void closed(const QWidget* basket);

} // namespace basket_rows
