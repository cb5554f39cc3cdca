#pragma once
// The identifier check shared by the dialogs that name tables, keys,
// columns, views and other objects.
#include "basics/modFailure.h"

#include <QString>

// Kinds of name: 0 table, 1 primary key, 2 column, 3 view, 4 object.
QString F_ObjectKindWord(int intKind);

// Nothing when the name is acceptable, else the refusal (number 0) whose
// description is the message shown. The caller has made sure the name is
// not empty.
MaybeFailure F_ObjectNameFailure(const QString& strName, int intKind);
