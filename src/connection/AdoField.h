#pragma once
// One column of a record set: its description and the value in the current
// row. A light view; it stays valid as long as its record set.
#include "connection/AdoTypeMap.h"

#include <QString>
#include <QVariant>

class AdoRecordset;

struct AdoFieldInfo {
    QString name;
    AdoTypeInfo type;
    long attributes = 0;
    int sqlType = 0;        // ODBC type, for binding NULLs of this column
    qint64 columnSize = 0;  // ODBC column size
    QString typeName;       // driver's type name
    bool autoIncrement = false;
};

class AdoField {
public:
    AdoField(AdoRecordset* owner, int index) : m_owner(owner), m_index(index) {}

    QString Name() const;
    int Type() const;
    qint64 DefinedSize() const;
    int Precision() const;
    int NumericScale() const;
    long Attributes() const;
    // NULL is an invalid QVariant; QVariant::toString() of it gives "".
    QVariant Value() const;
    // Only between AddNew and Update. Throws AdoError.
    void SetValue(const QVariant& value);
    int Index() const { return m_index; }

private:
    const AdoFieldInfo& info() const;
    AdoRecordset* m_owner;
    int m_index;
};
