/*
 * Every function here ignores its arguments. The two procedures change nothing, and each text
 * function returns an empty QString.
 */
#include "browser/frmMain_Model.h"

void S_EmptyObjectModel(bool) {}

void S_ReadObjectModel(const QString&, bool) {}

QString F_IndexColumnText(const QString&, bool) { return QString(); }

QString F_ConstraintColumnText(const QString&, const QString&, const QString&) { return QString(); }

QString F_CreateTableText(const QString&) { return QString(); }

QString F_CreateViewText(const QString&) { return QString(); }

QString F_StoredSourceText(const QString&, const QString&) { return QString(); }
