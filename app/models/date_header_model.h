#pragma once

#include <QList>

namespace models {

// Opens one day's group in a list of items of one record type.
template <class T> struct DateHeader { QList<T> items; };

} // namespace models
