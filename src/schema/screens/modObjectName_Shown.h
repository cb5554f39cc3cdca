#pragma once
// The identifier check as the naming dialogs run it.
#include "schema/modObjectName.h"

class QWidget;

// True when the name is acceptable; otherwise it has already shown why.
bool F_CheckObjectName(QWidget* parent, const QString& strName, int intKind);
