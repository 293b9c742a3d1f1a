#pragma once

#include "models/read_rules.h"

#include <QList>
#include <QString>

#include <optional>

// Rules that a few records add to the common ones; built on ObjectReader, so failures name their path
// the same way.
namespace models {

// The member's text form parsed as a finite decimal number ("7.500", 12, 1.5e3). A missing member's
// text form is "null", which is no number, so the read fails.
double realFromTextForm(const ObjectReader& r, const QString& key);
// 0 for a missing or null member, else realFromTextForm.
double realFromTextFormOrZero(const ObjectReader& r, const QString& key);
// The text form of any value, or nothing for a missing or null member.
std::optional<QString> textFormOrNull(const ObjectReader& r, const QString& key);
// An integer that must be there.
qint64 integerRequired(const ObjectReader& r, const QString& key);
// Any values of an array, held unconverted in order; an empty list for a missing or null member.
QList<JsonValue> valueListOrEmpty(const ObjectReader& r, const QString& key);
// A text that must be there.
QString textRequired(const ObjectReader& r, const QString& key);
// The day of a date-time as "yyyy-MM-dd", for writers that keep the date alone.
QString dateText(const QDateTime& d);

} // namespace models
