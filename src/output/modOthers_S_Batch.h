#pragma once
// The batch output: design documents, all data or CREATE statements of many
// objects of one kind, one file per object in a folder or one file for all.
#include "basics/TextEncoding.h"
#include "basics/modFailure.h"
#include "catalogue/modDBInfo_S.h"
#include "output/modOthers_S_Run.h"

#include <QList>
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
    QList<ListObject> lstObjects;         // the chosen objects, in list order
    QList<int> lstKinds;                  // the kind of each item where they differ; empty: intKind
    std::function<bool()> F_Continue;     // asked before every object
    std::function<void(int)> S_Progress;  // whole percent of objects done
    TextEncoding encoding;                // of the text files
};

struct BatchResult {
    int intDone = 0;
    bool blnStopped = false;
    QString strFailed;               // the object whose output failed, "" when none
    MaybeFailure reason;             // what stopped it: the first failure met, shown once in the closing text
    bool blnReasonNumbered = false;  // the catalogue's failure shows its number; a writer's as clsText shows it
    QStringList lstEmpty;            // all data: the objects without rows (their sheets hold the heading only)
    qint64 lngCellsCut = 0;          // all data: sheet cells cut to what a cell holds
};

QString F_BatchExtension(int intContent);  // ".csv", ".txt", ".xlsx", ".xlsx", ".sql"
// File, sheet and heading name of an object: owner.name, or the name alone
// when asked.
QString F_BatchItemName(const ListObject& item, bool blnNoSchema);
// The CREATE INDEX text of an index ("" for a heap), from the server's key.
QString F_CreateIndexText(const ListObject& index);
// The kind of item intIndex of the request.
int F_BatchItemKind(const BatchRequest& request, int intIndex);
// The first name repeated once owners are left out, "" when none.
QString F_RepeatedName(const QList<ListObject>& lstObjects);
// The files a run writes: one per object in the folder, each named by
// F_FileNamePart, or the one file. Refused when two objects would share a
// file or a name would lead out of the folder.
Outcome<QStringList> F_BatchTargetFiles(const BatchRequest& request);
// Shows nothing: the first failure ends the run and comes back as reason; a
// refusal of F_BatchTargetFiles ends it before anything is written.
BatchResult F_RunBatch(const BatchRequest& request);
// The closing message, with the reason of a failure; blnQuiet: gblnNoMsg as
// it was before the run, which silences the completion but not the objects
// without rows or the cells cut.
QString F_BatchClosingText(const BatchRequest& request, const BatchResult& result, bool blnQuiet);
