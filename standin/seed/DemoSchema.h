#pragma once
// Table definitions and module texts of the demo database.
#include "catalog/Catalog.h"

#include <string>
#include <vector>

namespace standin {

std::vector<TableDef> demoTables();
struct DemoIndex {
    std::string table;  // owned by dbo
    IndexDef def;
};
std::vector<DemoIndex> demoIndexes();

struct DemoModule {
    std::string kind;  // "V", "P", "FN", "TR"
    std::string owner, name;
    std::string text;
    std::string parentTable;         // triggers
    std::vector<ColumnDef> columns;  // views
};
std::vector<DemoModule> demoModules();

}  // namespace standin
