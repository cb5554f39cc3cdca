#pragma once
// What the record editor asks of the search screen that opened it: the list
// follows each insert, update and delete, and the screen shows itself again.
// A row comes with its cell texts and the values the list keeps to find it by.
#include <QString>
#include <QVariant>

class MasterListSink {
public:
    virtual ~MasterListSink() = default;
    virtual void S_EditDataADD(const QString& strData, const QVariantList& values) = 0;
    virtual void S_EditDataUPD(const QString& strData, const QVariantList& values) = 0;
    virtual void S_EditDataDEL() = 0;
    virtual void S_LockModeButton() = 0;
    virtual void S_ShowSearch() = 0;
};
