#pragma once
// The closing message of a writer's run, as the screens show it.
#include "output/modOthers_S_Report.h"

#include <QStringList>

class QWidget;

// Information box for done (unless gblnNoMsg), no data and stop; warning for
// rows left out and write failures, and for any run that cut cells (even
// under gblnNoMsg); the standard error box for query failures.
void S_ReportOutput(QWidget* parent, const OutputResult& result);
// Asks before any existing file among lstFiles is replaced (Yes/No, No the
// default). True when none exists or the person answers Yes. With several
// targets every existing one is listed, however many.
bool F_ConfirmReplace(QWidget* parent, const QStringList& lstFiles);
