#pragma once
// What the two import benchmarks share: the copy of the order lines they
// import into, and the CSV field as the data writer writes it.
#include <QString>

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

}  // namespace bench
