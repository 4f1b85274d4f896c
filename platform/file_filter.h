#pragma once

#include <QStringList>

namespace tavrin {

// Turns "description|pattern|description|pattern" into Qt name filters. A pattern may hold
// several masks separated by ";" (with or without spaces); the masks inside the description's
// own parentheses are rewritten with spaces, which is how Qt reads them.
QStringList toQtNameFilters(const QString& filterList);

// The masks of one pattern, "*.chr; *.cre" giving "*.chr" and "*.cre".
QStringList masksOf(const QString& pattern);

} // namespace tavrin
