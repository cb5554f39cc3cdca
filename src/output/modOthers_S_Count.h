#pragma once
// The row count the progress bar of a table's output runs against.
#include "basics/modFailure.h"
#include "basics/modIdentifiers.h"

#include <QString>
#include <QtGlobal>

// The rows the table's output query gives for the WHERE text, counted on a
// connection of its own opened from the string; 0 when the count gives no row.
Outcome<qint64> F_CountOutputRows(const QString& strConnect, const ObjectName& table, const QString& strWhere);
