#pragma once
// The SQL Server 2000 system tables each database carries, with their
// documented columns and types, and the small object ids SQL Server gives them.
#include "types/Types.h"

#include <string>
#include <vector>

struct sqlite3;

namespace standin {

struct SystemColumn {
    std::string name;
    ColumnType type;
    bool nullable = false;
};

struct SystemTable {
    std::string name;
    int32_t id = 0;
    std::vector<SystemColumn> columns;
};

const std::vector<SystemTable>& systemTables();

// Physical column declaration of a type in the storage encoding.
std::string physicalDeclaration(const ColumnType& type);

// Creates the system tables of a new database and describes them in themselves.
void createSystemTables(sqlite3* db, const std::string& crdate);

}  // namespace standin
