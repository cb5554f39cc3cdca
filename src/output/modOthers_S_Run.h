#pragma once
// What every row-by-row writer is handed and what it hands back. Writers
// show nothing: the caller reports the outcome (modOthers_S_Report.h).
#include "basics/TextEncoding.h"
#include "basics/modFailure.h"

#include <QString>
#include <QtGlobal>
#include <functional>

struct OutputRun {
    // Asked before every row; false stops the run. Screens let pending
    // events run here so that their Stop button is heard.
    std::function<bool()> F_Continue;
    // Whole percent done; only called when lngTotal is known.
    std::function<void(int)> S_Progress;
    qint64 lngTotal = 0;     // rows the query is expected to give, 0 unknown
    bool blnAppend = false;  // add to the file instead of replacing it
    // A query without rows still writes the file, with the heading alone
    // (the result says NoData all the same).
    bool blnEmptyFile = false;
    QString strConnect;     // "" means gstrConnect
    TextEncoding encoding;  // of the text files; the workbooks have their own
};

enum class OutputEnd {
    Written,      // every row written
    NoData,       // the query gave no row; nothing was touched (but see blnEmptyFile)
    Stopped,      // F_Continue said stop; what was written stays
    RowsLeftOut,  // the sheet was full; lngLeftOut rows were not written
    QueryFailed,  // failure: the database's error
    WriteFailed,  // failure: the file writer's (shown with clsText::F_FailureText)
};

struct OutputResult {
    OutputEnd end = OutputEnd::Written;
    qint64 lngRows = 0;
    qint64 lngLeftOut = 0;
    qint64 lngCellsCut = 0;  // sheet cells whose text was cut to what a cell holds
    MaybeFailure failure;    // set for QueryFailed and WriteFailed
    // QueryFailed after rows came (a link lost half-way): lngRows of them are
    // in the file, and none when the file was not made.
    bool blnCutShort = false;
    // Completed or stopped by the person: the run may go on to the next object.
    bool ok() const { return end == OutputEnd::Written || end == OutputEnd::Stopped || end == OutputEnd::NoData; }
};

// The percent of row k (from 0) of lngTotal rows, as the progress bar shows it.
int F_RowPercent(qint64 k, qint64 lngTotal);
