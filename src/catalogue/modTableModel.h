#pragma once
// The current table or view: its columns, its constraints and two prepared
// key lists. Only one object is described at a time; every read empties it
// first. Users iterate from 0 to gintColumnMax / gintConstraintMax only.
#include <QString>
#include <QStringList>
#include <vector>

struct typColumn {
    QString strName;
    bool blnPrimaryKey = false;
    bool blnNullable = false;
    short intAdoType = 0;
    long lngSize = 0;  // characters or bytes, or the precision, as the type table says
    short intScale = 0;
    short intInputClass = 0;  // 0 unsupported, 1 text, 2 date/time, 3 numeric
    QString strDefault;       // the DEFAULT expression as the server stores it
    bool blnIdentity = false;
    QString strReference;  // referenced table of a foreign-key column
    QString strUniqueNo;   // "1", "2"... for columns of UNIQUE constraints
    short intInputWidth = 0;
    QString strTypeNote;  // name, two U+3000, type description
    QString strComment;
    QString strServerType;  // the type as the server declares it ("smallmoney"); "" when not read
};

struct typConstraint {
    QString strName;
    QString strKind;         // "P", "R", "C", "U"; "" for a trigger or anything else
    QString strColumns;      // names joined by ", " in key order, to show
    QString strRefTarget;    // "R": TABLE(COL1, COL2), to show
    QStringList columns;     // the key's names as the server holds them; statements use these
    QString strRefTable;     // "R": the referenced table's name
    QStringList refColumns;  // "R": its columns in key order
    QString strDeleteRule;   // "R": "CASCADE" or ""
    QString strUpdateRule;   // "R": "CASCADE" or ""
    QString strCheckText;    // "C": the condition as the server stores it, "([A] > 0)"
};

extern std::vector<typColumn> gColumns;
extern short gintColumnMax;  // -1 when empty or the column read failed
extern std::vector<typConstraint> gConstraints;
extern short gintConstraintMax;  // -1 when none
extern QString gstrPKList;       // ...A...B..., "......" without a key
extern QString gstrPKColumns;    // [A], [B] in column order, each through F_AddBracket
extern QString gstrTableComment;
extern QString gstrViewSource;
extern bool gblnIsTable;  // set by the caller before it reads

// The key's columns, both as the list statements use and as the text shown.
void S_SetConstraintColumns(typConstraint& constraint, const QStringList& columns);
// The referenced table and columns of a foreign key, as list and as text.
void S_SetReferenceTarget(typConstraint& constraint, const QString& strTable, const QStringList& columns);

// Step 1: empties the model (both arrays keep one empty element).
void S_ClearTableInfo();
// Step 4: gstrPKList from the first "P" constraint.
void S_MakePKList();
// Step 6: gstrPKColumns from the key columns in column order.
void S_MakePKColumns();
// Step 7: strReference and strUniqueNo of the columns from the constraints.
void S_ApplyConstraints();
