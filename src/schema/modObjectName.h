#pragma once
// The identifier check shared by the dialogs that name tables, keys,
// columns, views and other objects.
#include <QString>

// Kinds of name: 0 table, 1 primary key, 2 column, 3 view, 4 object.
QString F_ObjectKindWord(int intKind);

// The message that refuses strName, or "" when the name is acceptable.
// The caller has made sure the name is not empty.
QString F_ObjectNameMessage(const QString& strName, int intKind);
