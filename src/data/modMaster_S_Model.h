#pragma once
// The shared table model as the data screens use it. Stand-in declarations
// until the catalogue's model is available; only the fields and globals the
// data screens read are declared.
#include <QString>
#include <vector>

struct typColumn {
    QString strName;
    bool blnPrimaryKey = false;
    bool blnNullable = false;
    short intAdoType = 0;
    long lngSize = 0;
    short intScale = 0;
    short intInputClass = 0;
    QString strDefault;
    bool blnIdentity = false;
    QString strReference;
    QString strUniqueNo;
    short intInputWidth = 0;
    QString strTypeNote;
    QString strComment;
};

extern std::vector<typColumn> gColumns;
extern short gintColumnMax;
extern QString gstrPKColumns;
extern QString gstrPKList;
extern bool gblnIsTable;

void S_ClearTableInfo();
void S_GetConstraints(const QString& strName);
void S_GetReferences(const QString& strName);
void S_MakePKList();
void S_GetColumns(const QString& strName, bool& blnCanNotUse);
void S_MakePKColumns();
void S_ApplyConstraints();
void S_GetIdentity(const QString& strName);
void S_GetViewSource(const QString& strName);
