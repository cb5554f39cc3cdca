#pragma once
// What the two import benchmarks share: the copy of the order lines they
// import into, and the file they import, as the data writer lays it out.
#include "basics/Cp932.h"
#include "connection/AdoRecordset.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <optional>

namespace bench {

// %1: the copy's name.
inline const char* const kOrderLinesCopy =
    "CREATE TABLE dbo.%1 (受注番号 int NOT NULL, 行番号 smallint NOT NULL, 商品コード varchar(10) NOT NULL,"
    " 数量 int NOT NULL, 単価 decimal(10,2) NOT NULL, 値引率 real NOT NULL DEFAULT (0),"
    " PRIMARY KEY (受注番号, 行番号))";

inline QString csvField(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n')) return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// 受注明細 written to path as CSV; the number of rows, nothing when the file
// could not be written.
inline std::optional<int> writeOrderLines(const QString& connect, const QString& path) {
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT * FROM dbo.受注明細"), connect);
    QString text;
    int rows = 0;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext(), ++rows) {
        QStringList fields;
        for (int i = 0; i < rs.FieldCount(); ++i) fields << csvField(rs.Value(i).toString());
        text += fields.join(u',') + QStringLiteral("\r\n");
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(toCp932(text)) < 0) return std::nullopt;
    return rows;
}

}  // namespace bench
