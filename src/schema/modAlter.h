#pragma once
// The table alteration screen's logic: its nine-column rows, the ALTER TABLE
// texts, the constraint list lines and the order in which marked changes run.
#include "basics/modFailure.h"
#include "basics/modIdentifiers.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

// Mark, name, type, size, key, NULL, default, UNIQUE, reference.
using typAlterRow = std::array<QString, 9>;
inline const QString kMarkAdd = QStringLiteral("追加");
inline const QString kMarkDrop = QStringLiteral("削除");

// One row per column of the loaded table model.
std::vector<typAlterRow> F_AlterRows();
// A column definition line as a row marked "追加"; false unless six fields.
bool F_AlterRowFromLine(const QString& strLine, typAlterRow& row);
// True when a row other than intExcept has the name (trimmed, any case).
bool F_HasAlterName(const std::vector<typAlterRow>& rows, const QString& strName, int intExcept = -1);
// The six column definition fields of a row joined by TAB.
QString F_AlterRowLine(const typAlterRow& row);

// One line per constraint of the model: kind, TAB, the name filled to 30
// bytes, TAB, the columns.
std::vector<QString> F_ConstraintLines();

QString F_DropColumnSQL(const ObjectName& table, const QString& strColumn);
QString F_AddColumnSQL(const ObjectName& table, const typAlterRow& row);
QString F_DropConstraintSQL(const ObjectName& table, const QString& strConstraint, bool blnCascade);

// Nothing when the marks may be applied, else the refusal (number 0).
MaybeFailure F_CheckAlterMarks(const std::vector<typAlterRow>& rows);

// Runs the drops from the last row up, stopping at the first failure, then
// the additions from the first row down, stopping at theirs. A dropped row
// is removed, an added row loses its mark. True only when every statement
// run succeeded, so that a failed drop is never followed by a completion notice.
bool F_ApplyAlterMarks(std::vector<typAlterRow>& rows, const ObjectName& table,
                       const std::function<bool(const QString&)>& run);

inline const QString kAlterPlace = QStringLiteral("テーブル定義変更画面");
inline const QString kAlterTemplatePK = QStringLiteral("ADD CONSTRAINT PK_制約名称 PRIMARY KEY (カラム名)");
inline const QString kAlterTemplateFK =
    QStringLiteral("ADD CONSTRAINT FK_制約名称 FOREIGN KEY (カラム名) REFERENCES テーブル名(カラム名)");
inline const QString kAlterTemplateUQ = QStringLiteral("ADD CONSTRAINT UQ_制約名称 UNIQUE (カラム名)");
inline const QString kAlterTemplateCK = QStringLiteral("ADD CONSTRAINT CK_制約名称 CHECK (カラム名 > 0)");
