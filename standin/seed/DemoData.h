#pragma once
// Deterministic rows of the demo tables, written straight into storage.
#include "catalog/Catalog.h"

namespace standin {

// Fills every demo table; the caller holds one transaction around it.
void loadDemoRows(Database& db);

}  // namespace standin
