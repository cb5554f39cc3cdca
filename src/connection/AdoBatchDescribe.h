#pragma once
// The columns of every result of a batch of queries, read in one round trip:
// a catalogue walk over many tables asks for all their empty results at once
// instead of one query each.
#include "connection/AdoField.h"

#include <QString>
#include <vector>

// One entry per result with columns, in order; statements that return no
// result set (counts) are skipped and rows are not read. Throws AdoError.
std::vector<std::vector<AdoFieldInfo>> F_DescribeBatchResults(const QString& sql, const QString& connectString);
