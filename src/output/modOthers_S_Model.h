#pragma once
// The table model read afresh before an output made from it, so that a
// design document or a CREATE statement never comes from a definition read
// earlier (the object or the connection may have gone since).
#include <QString>

class QWidget;

// Reads strTable (owner.name) into the table model, and for a view
// (gblnIsTable false) with blnViewSource its stored text as well. False when
// the read failed; the failure has then been shown once.
bool F_ReloadTableModel(QWidget* parent, const QString& strTable, bool blnViewSource);
