#pragma once
// Writers of system-table rows, shared by every DDL operation.
#include "catalog/Catalog.h"

#include <string>
#include <vector>

struct sqlite3;

namespace standin {

struct ObjectRow {
    std::string name;
    int32_t id = 0;
    std::string xtype;  // "U", "PK"...; padded to char(2) when written
    int16_t uid = 1;
    int32_t status = 0;
    int32_t parentObj = 0;
    std::string crdate;
};

struct IndexRow {
    int32_t tableId = 0;
    int16_t indid = 0;
    std::string name;
    int32_t status = 0;
    std::vector<std::pair<int16_t, bool>> keys;  // colid, descending
};

// sysobjects.type for an xtype: PK and UQ constraints are type 'K'.
std::string objectTypeOf(const std::string& xtype);
std::string padChar2(const std::string& code);
std::string nowDatetime();  // "YYYY-MM-DD HH:MM:SS.mmm", local time

void insertSysobject(sqlite3* db, const ObjectRow& row);
void insertSyscolumn(sqlite3* db, int32_t tableId, int16_t colid, const ColumnDef& col, int32_t cdefault,
                     int32_t domain);
void insertIndexRow(sqlite3* db, const IndexRow& row);
// The CREATE text in 4000-character chunks, colid 1..n.
void insertComments(sqlite3* db, int32_t id, const std::string& text);
void insertConstraintRow(sqlite3* db, int32_t constid, int32_t tableId, int16_t colid, int32_t status);
void insertShippedUsers(sqlite3* db, const std::string& crdate);
void insertUser(sqlite3* db, int16_t uid, const std::string& name, const std::vector<uint8_t>& sid,
                const std::string& crdate);

// Removes every row describing the object from the system tables.
void deleteObjectRows(sqlite3* db, int32_t id);

std::vector<std::string> splitChunks(const std::string& utf8, size_t unitsPerChunk);

}  // namespace standin
