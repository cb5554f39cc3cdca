#pragma once
// The outcome of a query run on the SQL console: the text shown (tab
// separated rows, at most 1000) and the values behind it for the CSV file.
#include <QList>
#include <QString>
#include <QStringList>

class AdoCancel;
class AdoRecordset;

inline constexpr int kResultRowLimit = 1000;

struct SqlQueryResult {
    QStringList header;  // empty unless the header line was asked for
    QList<QStringList> rows;
    bool blnOverLimit = false;  // more rows than the limit were there
    // Header line (names joined by TAB, CR LF), then per row its values
    // joined by TAB, CR, CR LF. "" for no header and no row.
    QString strText;
};

// Reads an open record set from its first row: at most kResultRowLimit rows;
// blnOverLimit when another row follows them.
SqlQueryResult F_BuildSQLResult(AdoRecordset& rs, bool blnHeader);

// Opens the query on a connection of its own and reads it. Throws AdoError;
// the cancel token, when given, can stop it from another thread.
SqlQueryResult F_GetSQLResult(const QString& strSQL, bool blnHeader, const QString& strConnect,
                              AdoCancel* cancel = nullptr);

// The rows as CSV: fields holding a comma, a double quote or a line break in
// double quotes with quotes doubled, rows joined by CR LF (none after the last).
QString F_ResultCsv(const SqlQueryResult& result);
QString F_CsvField(const QString& strValue);
