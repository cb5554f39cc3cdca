#pragma once
// The table model read afresh before an output made from it, so that a
// design document or a CREATE statement never comes from a definition read
// earlier (the object or the connection may have gone since).
#include "basics/modFailure.h"
#include "basics/modIdentifiers.h"

#include <QString>

// Reads the table into the table model, and for a view
// (gblnIsTable false) with blnViewSource its stored text as well. A lost
// connection would fail every step of the read: one query goes first, and its
// failure comes back as the one failure. Otherwise true when the model is
// whole, false when a later step failed (that step has told its notice).
Outcome<bool> F_ReadTableModel(const ObjectName& table, bool blnViewSource);
