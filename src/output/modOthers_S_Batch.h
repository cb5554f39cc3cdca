#pragma once
// The batch output: design documents, all data or CREATE statements of many
// objects of one kind, one file per object in a folder or one file for all.
#include "output/modOthers_S_Run.h"

#include <QString>
#include <QStringList>
#include <functional>

// Kinds of the object combo (0 tables ... 7 triggers) and contents of the file combo.
enum BatchContent { DesignCsv = 0, DesignTxt = 1, DesignExcel = 2, DataExcel = 3, CreateSql = 4 };

struct BatchRequest {
    int intKind = 0;
    int intContent = DesignCsv;
    bool blnSepFile = true;
    bool blnNoSchema = false;
    QString strPath;                      // the folder (one file per object) or the file
    QStringList lstItems;                 // list texts of the chosen objects, in list order
    std::function<bool()> F_Continue;     // asked before every object
    std::function<void(int)> S_Progress;  // whole percent of objects done
};

struct BatchResult {
    int intDone = 0;
    bool blnStopped = false;
    QString strFailed;  // the object whose output failed, "" when none
    QString strReason;  // what stopped it: the first failure met, shown once in the closing text
};

QString F_BatchExtension(int intContent);  // ".csv", ".txt", ".xlsx", ".xlsx", ".sql"
// File, sheet and heading name of a list text: the index name for indexes,
// without its owner when asked.
QString F_BatchItemName(const QString& strItem, int intKind, bool blnNoSchema);
// "CREATE [UNIQUE ]INDEX [o].[i]" CR LF "ON [o].[t]([c1], [c2])" from an index list text.
QString F_CreateIndexText(const QString& strItem);
// The first name repeated once owners are left out, "" when none.
QString F_RepeatedName(const QStringList& lstItems, int intKind);
// Shows nothing: the first failure ends the run and comes back as strReason.
BatchResult F_RunBatch(const BatchRequest& request);
// The closing message, with the reason of a failure; blnQuiet: gblnNoMsg as
// it was before the run.
QString F_BatchClosingText(const BatchRequest& request, const BatchResult& result, bool blnQuiet);
