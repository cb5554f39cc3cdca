#pragma once
// The table creation wizard's logic: its column rows, the checks of the
// table and key names, the CREATE TABLE text of its own layout, and the
// rows of a cloned table.
#include "dictionary/modDictionary.h"

#include <QString>
#include <QStringList>
#include <vector>

// A column definition line as a wizard row: fields 0, 1, 2 and 4 trimmed,
// the marks normalised. False unless the line has exactly six fields.
bool F_RowFromLine(const QString& strLine, typDicRow& row);
// True when a row other than intExcept has the name (trimmed, any case).
bool F_HasColumnName(const std::vector<typDicRow>& rows, const QString& strName, int intExcept = -1);
inline const QString kDuplicateColumnMessage = QStringLiteral("既に同名のカラムが設定されています！");

// Checks 1 and 2 of a table (kind 0) or key (kind 1) name; nothing when the
// name may go on to the identifier check, else the refusal (number 0).
MaybeFailure F_CheckNameLength(const QString& strName, int intKind);

struct typCreateTBL {
    QString strTable;
    std::vector<typDicRow> rows;
    bool blnPK = false;
    QString strPKName;
    QStringList pkColumns;
    QString strAddWhere;
};
// The CREATE TABLE text; no semicolon and no final line end.
QString F_CreateTBLText(const typCreateTBL& table);
// Nothing when every row may go into a statement, else the first refusal.
MaybeFailure F_CheckCreateRows(const std::vector<typDicRow>& rows);

// One row per column of the loaded table model.
std::vector<typDicRow> F_CloneRows();

// The templates the clickable labels put into the extra SQL.
inline const QString kTemplateFK =
    QStringLiteral("CONSTRAINT FK_制約名称 FOREIGN KEY (カラム名) REFERENCES テーブル名(カラム名)");
inline const QString kTemplateUQ = QStringLiteral("CONSTRAINT UQ_制約名称 UNIQUE (カラム名)");
inline const QString kTemplateCK = QStringLiteral("CONSTRAINT CK_制約名称 CHECK (カラム名 > 0)");
