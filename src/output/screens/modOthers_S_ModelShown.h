#pragma once
// The table model read afresh, as the output screens run it.
#include <QString>
#include "basics/modIdentifiers.h"

class QWidget;

// F_ReadTableModel; false when the read failed, the failure then shown once.
bool F_ReloadTableModel(QWidget* parent, const ObjectName& table, bool blnViewSource);
