#pragma once

#include <QString>

struct NetFunctions;

// The VaskNet library's functions, loaded from App's own folder on first use (null, with one console
// line, when it cannot be loaded); later calls give the same answer without trying again.
const NetFunctions* netLibrary();

// Loads the library from `folder` instead, and netLibrary() answers with the outcome from then on.
// For tests: a folder without the library gives the program's failure path.
const NetFunctions* loadNetLibraryFrom(const QString& folder);
