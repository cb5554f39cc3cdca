/*
 * Turns an open record set into the console's result, and that result into CSV. F_GetSQLResult
 * opens the query with room for one row past kResultRowLimit, then F_BuildSQLResult collects the
 * header, each row's values and the tab-separated text side by side. F_ResultCsv rebuilds the same
 * rows from header and rows, not from the text.
 */
#include "console/modExeSQL_Result.h"

#include "connection/AdoError.h"
#include "connection/AdoRecordset.h"
#include "connection/AdoValueText.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

SqlQueryResult F_BuildSQLResult(AdoRecordset& rs, bool blnHeader) {
    SqlQueryResult result;
    if (blnHeader) {
        for (int i = 0; i < rs.FieldCount(); ++i) result.header << rs.FieldInfo(i).name;
        result.strText = result.header.join(u'\t') + kCrLf;
    }
    // Both BOF and EOF means no rows; the header alone is returned.
    if (rs.IsBOF() && rs.IsEOF()) return result;
    rs.MoveFirst();
    while (!rs.IsEOF()) {
        // Checked before a row is read, so with a limit of 1000 the 1001st row only sets
        // blnOverLimit and is left unread.
        if (result.rows.size() == kResultRowLimit) {
            result.blnOverLimit = true;
            break;
        }
        QStringList values;
        for (int i = 0; i < rs.FieldCount(); ++i) values << F_ValueText(rs.Value(i));
        // The clip-string form of the row (ends in CR), then the line end.
        result.strText += rs.GetString() + kCrLf;
        result.rows << values;
    }
    return result;
}

SqlQueryResult F_GetSQLResult(const QString& strSQL, bool blnHeader, const QString& strConnect, AdoCancel* cancel) {
    AdoRecordset rs;
    rs.SetCancel(cancel);
    // One row past the limit tells whether more were there.
    rs.SetMaxRecords(kResultRowLimit + 1);
    rs.Open(strSQL, strConnect);
    // No fields means the statement gave back no record set, which is reported as an error.
    if (rs.FieldCount() == 0)
        throw AdoError(AdoErrorNumber::NotAllowed,
                       QStringLiteral("オブジェクトが閉じている場合は、操作は許可されません。"));
    SqlQueryResult result = F_BuildSQLResult(rs, blnHeader);
    rs.Close();
    return result;
}

QString F_CsvField(const QString& strValue) {
    static const QString special = QStringLiteral(",\"\r\n");
    bool quote = false;
    for (QChar c : strValue) quote = quote || special.contains(c);
    // Example: a"b becomes "a""b" and a,b becomes "a,b"; text without those characters is returned
    // unchanged.
    if (!quote) return strValue;
    QString doubled = strValue;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

QString F_ResultCsv(const SqlQueryResult& result) {
    QStringList lines;
    auto line = [](const QStringList& values) {
        QStringList fields;
        for (const QString& v : values) fields << F_CsvField(v);
        return fields.join(u',');
    };
    // The header line is written only when one was asked for.
    if (!result.header.isEmpty()) lines << line(result.header);
    for (const QStringList& row : result.rows) lines << line(row);
    return lines.join(kCrLf);
}
