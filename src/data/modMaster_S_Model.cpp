// Placeholder definitions until the catalogue's table model is merged.
#include "data/modMaster_S_Model.h"

std::vector<typColumn> gColumns(1);
// Starts at -1, the value S_ClearTableInfo restores.
short gintColumnMax = -1;
QString gstrPKColumns;
QString gstrPKList;
bool gblnIsTable = true;

// Only gintColumnMax is reset; gColumns and the key texts keep their contents.
void S_ClearTableInfo() { gintColumnMax = -1; }
void S_GetConstraints(const QString&) {}
void S_GetReferences(const QString&) {}
void S_MakePKList() {}
void S_GetColumns(const QString&, bool&) {}
void S_MakePKColumns() {}
void S_ApplyConstraints() {}
void S_GetIdentity(const QString&) {}
void S_GetViewSource(const QString&) {}
