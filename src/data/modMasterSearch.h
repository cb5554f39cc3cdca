#pragma once
// The data search's reads: the row count of a search and its list rows, each
// on a connection of its own opened from the string, so that they can run on
// a worker thread; the stop token, when given, lets the screen stop them.
#include "basics/modFailure.h"
#include "catalogue/modTableModel.h"

#include <QStringList>
#include <QVariantList>
#include <span>
#include <vector>

class AdoCancel;

struct ListedRow {
    QStringList cells;  // as the list shows them
    // The values as read: the record editor finds the row by them, not by
    // cell texts that need not give a float or a datetime back exactly.
    // Columns of unsupported types keep an invalid value.
    QVariantList values;
};

// The first value of the count query's first row; 0 when it gives no row.
Outcome<long> F_CountSearchRows(const QString& strCountSQL, const QString& strConnect, AdoCancel* cancel = nullptr);

// At most lngMaxRows rows of the list query (0 reads all), each with as many
// cells as both the query and the table model have columns.
Outcome<std::vector<ListedRow>> F_ReadListRows(const QString& strListSQL, const QString& strConnect,
                                               std::span<const typColumn> cols, qsizetype lngMaxRows,
                                               AdoCancel* cancel = nullptr);
